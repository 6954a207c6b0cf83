#include "actions/open_action.h"

#include <gtest/gtest.h>

#include <chrono>

#include "actions/testing/shown_outcome.h"

namespace glidemark::actions {
namespace {

using std::chrono::milliseconds;
using testing::shown;

TEST(OpenerArgument, NoTargetReachesTheOpenerAsAnOption) {
  struct Case {
    const char* target;
    const char* argument;
  };
  const Case cases[] = {
      {"https://example.com/a?b=c", "https://example.com/a?b=c"},
      {"mailto:someone@example.com", "mailto:someone@example.com"},
      {"file:///tmp/x", "file:///tmp/x"},
      {"/home/me/My Notes.txt", "file:///home/me/My%20Notes.txt"},
      {"/tmp/-h", "file:///tmp/-h"},
      {"/tmp/50%;#?\xC3\xA9", "file:///tmp/50%25%3B%23%3F%C3%A9"},
      {"-h", "./-h"},
      {"--help", "./--help"},
      {"-x:y", "./-x:y"},
      {"notes.txt", "./notes.txt"},
      {"Documents/a:b", "./Documents/a:b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(opener_argument(c.target), c.argument);
  }
}

TEST(OpenTarget, AnswersWhatTheOpenerDid) {
  struct Case {
    const char* name;
    const char* script;  // the stand-in opener, with the target as $1
    const char* outcome;
  };
  const Case cases[] = {
      {"opened", "exit 0", "ok: Opened /tmp/x"},
      {"still at work after the limit", "sleep 5", "ok: Opened /tmp/x"},
      {"failed with a message",
       "printf '\\n  opener: file %s does not exist  \\nmore\\n' \"$1\" >&2; exit 2",
       "error: Couldn't open /tmp/x: opener: file file:///tmp/x does not exist."},
      {"failed with a sentence", "echo 'No handler.' >&2; exit 3",
       "error: Couldn't open /tmp/x: No handler."},
      {"failed silently", "exit 4", "error: Couldn't open /tmp/x: /bin/sh exited with status 4."},
      {"ended by a signal", "kill -9 $$", "error: Couldn't open /tmp/x: /bin/sh was ended by signal 9."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Long enough for any opener that ends to be seen ending, but for the one that does not.
    const milliseconds limit = c.script == std::string("sleep 5") ? milliseconds(300) : milliseconds(30000);
    EXPECT_EQ(shown(open_target("/tmp/x", {"/bin/sh", "-c", c.script, "opener"}, limit)), c.outcome);
  }
  EXPECT_EQ(shown(open_target(" \t ", {"/bin/sh", "-c", "exit 0"})),
            "error: This gesture has nothing to open.");
  EXPECT_EQ(shown(open_target("https://example.com", {"/nonexistent/xdg-open"})),
            "error: Couldn't open https://example.com. Check that it still exists.");
}

// The desktop's own opener, with targets it cannot open: a missing file, and targets that
// would be options. It fails on its own; the long limit only keeps a loaded machine from
// reading a slow failure as an opener still at work.
TEST(OpenTarget, TheDesktopsOpenerReportsWhatItCannotOpen) {
  for (const char* target : {"/no/such/file", "-h", "--help"}) {
    SCOPED_TRACE(target);
    const std::string outcome = shown(open_target(target, {"xdg-open"}, std::chrono::seconds(60)));
    if (outcome == std::string("error: Couldn't open ") + target + ". Check that it still exists.") {
      GTEST_SKIP() << "no xdg-open here";
    }
    EXPECT_TRUE(outcome.starts_with(std::string("error: Couldn't open ") + target + ": xdg-open"))
        << outcome;
    EXPECT_NE(outcome.find("does not exist"), std::string::npos) << outcome;
  }
}

}  // namespace
}  // namespace glidemark::actions
