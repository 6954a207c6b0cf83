/*
 * Tests open_external and its opener failure through the fixture's call. The fixture's application
 * records each opener call as "open <url>" and can be told to fail them, so the test can check
 * both which links reach the opener and in what exact form, and that an opener failure becomes the
 * fixed sentence.
 */
#include "app/commands/links_windows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/testing/command_fixture.h"

namespace glidemark::app::commands {
namespace {

using testing::CommandTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LinkCommands : public CommandTest {
 protected:
  testing::Called open(const std::string& url) {
    return call("open_external", nlohmann::json{{"url", url}}.dump());
  }
};

TEST_F(LinkCommands, OpenExternalOpensOnlyTheLinksAPageMayOpen) {
  // A bare scheme, an empty string and a leading space are refused too, so the scheme must begin
  // the link exactly.
  for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "/etc/passwd",
                          "./run.sh", "data:text/html,<p>x</p>", "vscode://file/x", "ftp://x/",
                          "", "https", " https://example.com/"}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(open(url).error(), "This page may only open http, https, mailto and tel links.");
  }
  // Refused links never reach the opener.
  EXPECT_THAT(app_->calls(), IsEmpty());

  for (const char* url : {"https://example.com/", "HTTP://example.com/", "mailto:a@example.com",
                          "tel:+1555"}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(open(url).json(), "null");
  }
  // Accepted links reach the opener unchanged and in order; the upper-case "HTTP" shows the scheme
  // test ignores case.
  EXPECT_THAT(app_->calls(), ElementsAre("open https://example.com/", "open HTTP://example.com/",
                                         "open mailto:a@example.com", "open tel:+1555"));
}

TEST_F(LinkCommands, AnOpenerFailureIsTheOneSentence) {
  // Making the opener fail yields the fixed sentence rather than the opener's own message.
  app_->fail_calls("open");
  EXPECT_EQ(open("https://example.com/").error(), "Couldn't open that link.");
}

}  // namespace
}  // namespace glidemark::app::commands
