/*
 * Checks run_program and start_program against real child processes. Each case pairs an argv and a
 * limit with the exact outcome expected: exit 0, another status, a signal, a missing binary, a
 * timeout or an empty argv.
 */
#include "platform/run_program.h"

#include <gtest/gtest.h>

namespace glidemark::platform {
namespace {

using std::chrono::milliseconds;

// Long enough for a program that ends at once even on a loaded machine.
constexpr milliseconds kAmple{10'000};

TEST(RunProgram, SucceedsOnlyOnExitStatusZeroAndSaysWhyNot) {
  struct Case {
    std::vector<std::string> argv;
    milliseconds limit;
    std::expected<void, std::string> outcome;
  };
  // Messages name argv[0] as given, so "sh" found through PATH still reads "sh". In the timeout
  // case exec turns the shell into a two-second sleep, which is still running at 100 ms.
  const Case cases[] = {
      {{"/bin/sh", "-c", "exit 0"}, kAmple, {}},
      {{"sh", "-c", "exit 3"}, kAmple, std::unexpected(std::string("sh exited with status 3"))},
      {{"/bin/sh", "-c", "kill -9 $$"},
       kAmple,
       std::unexpected(std::string("/bin/sh was ended by signal 9"))},
      {{"/nonexistent/loginctl"},
       kAmple,
       std::unexpected(std::string(
           "cannot start /nonexistent/loginctl: No such file or directory (os error 2)"))},
      {{"/bin/sh", "-c", "exec sleep 2"},
       milliseconds(100),
       std::unexpected(std::string("/bin/sh did not finish within 100 ms"))},
      {{}, kAmple, std::unexpected(std::string("no program to start"))},
  };
  for (const auto& c : cases) {
    // Each case is traced by its last argument, or by a blank for the empty argv.
    SCOPED_TRACE(c.argv.empty() ? "" : c.argv.back());
    EXPECT_EQ(run_program(c.argv, c.limit), c.outcome);
  }
}

// Only failing to start counts; status 5 from a started program still succeeds.
TEST(StartProgram, FailsOnlyWhenItCannotStart) {
  // What the program does once it runs is not looked at.
  EXPECT_TRUE(start_program({"/bin/sh", "-c", "exit 5"}).has_value());
  EXPECT_EQ(start_program({"/nonexistent/xdg-open", "x"}),
            std::unexpected(std::string(
                "cannot start /nonexistent/xdg-open: No such file or directory (os error 2)")));
}

}  // namespace
}  // namespace glidemark::platform
