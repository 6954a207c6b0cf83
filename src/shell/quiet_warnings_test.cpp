/*
 * Tests run_without_warning by capturing standard error: an accepted default-domain warning is
 * dropped only while the call runs, while other texts, levels and domains still reach the default
 * handler.
 */
#include "shell/quiet_warnings.h"

#include <glib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace glidemark::shell {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Logs in the default domain, the one the filter watches; "%s" keeps the text from being read as a
// format.
void warn(const char* text) { g_log(nullptr, G_LOG_LEVEL_WARNING, "%s", text); }

// What the default handler writes to standard error while `call` runs.
template <typename Call>
std::string written(Call call) {
  ::testing::internal::CaptureStderr();
  call();
  return ::testing::internal::GetCapturedStderr();
}

TEST(RunWithoutWarning, DropsOnlyTheExpectedWarningAndOnlyDuringTheCall) {
  // Accepts only the first warning's text, so the second warning must still be written.
  const auto expected = [](std::string_view text) { return text.starts_with("Binding '"); };
  const std::string during = written([&] {
    run_without_warning(expected, [] {
      warn("Binding '<Alt>space' failed!");
      warn("something else went wrong");
    });
  });
  EXPECT_THAT(during, Not(HasSubstr("Binding '<Alt>space' failed!")));
  EXPECT_THAT(during, HasSubstr("something else went wrong"));

  // The filter goes with the call: the same warning afterwards is written.
  EXPECT_THAT(written([] { warn("Binding '<Alt>space' failed!"); }),
              HasSubstr("Binding '<Alt>space' failed!"));
}

TEST(RunWithoutWarning, LeavesMessagesOfOtherLevelsAndDomainsAlone) {
  // Accepts every text, so anything written below got past the handler only by its level or its
  // domain.
  const auto everything = [](std::string_view) { return true; };
  const std::string during = written([&] {
    run_without_warning(everything, [] {
      g_log(nullptr, G_LOG_LEVEL_CRITICAL, "%s", "a critical of the default domain");
      g_log("Other", G_LOG_LEVEL_WARNING, "%s", "a warning of another domain");
    });
  });
  EXPECT_THAT(during, HasSubstr("a critical of the default domain"));
  EXPECT_THAT(during, HasSubstr("a warning of another domain"));
}

}  // namespace
}  // namespace glidemark::shell
