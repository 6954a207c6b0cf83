#include "actions/shell_action.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "actions/testing/shown_outcome.h"
#include "actions/testing/written_file.h"

namespace glidemark::actions {
namespace {

namespace fs = std::filesystem;
using testing::shown;
using testing::written_file;

// A check late enough that a command meant to end before it has ended, however loaded the
// machine is.
constexpr ShellCheck kPatientCheck{.delay = std::chrono::seconds(2)};

// Runs every case at once, each with the patient check, and compares what each answered.
template <typename Case, std::size_t N>
void expect_outcomes_after_a_patient_check(const Case (&cases)[N]) {
  std::vector<std::future<std::string>> answers;
  for (const auto& c : cases) {
    std::string command = c.command;
    answers.push_back(std::async(std::launch::async, [command] {
      return shown(run_shell_command(command, kPatientCheck));
    }));
  }
  for (std::size_t i = 0; i < N; ++i)
    EXPECT_EQ(answers[i].get(), cases[i].outcome) << cases[i].command;
}

// Runs each test in a scratch directory with SHELL set to a /bin/sh that skips the login
// profile: a machine's profile can take longer than the 250 ms check, and then a command that
// fails at once would count as still running. SHELL is put back afterwards.
class ShellAction : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* shell = std::getenv("SHELL")) saved_shell_ = shell;
    dir_ = fs::temp_directory_path() / ("glidemark-shell-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    const fs::path shell = write_shell("sh-without-profile", "exec /bin/sh -c \"$2\"\n");
    setenv("SHELL", shell.c_str(), 1);
  }
  void TearDown() override {
    if (saved_shell_) {
      setenv("SHELL", saved_shell_->c_str(), 1);
    } else {
      unsetenv("SHELL");
    }
    fs::remove_all(dir_);
  }

  fs::path write_shell(const std::string& name, const std::string& body) {
    const fs::path shell = dir_ / name;
    std::ofstream(shell) << "#!/bin/sh\n" << body;
    fs::permissions(shell, fs::perms::owner_all);
    return shell;
  }

  std::optional<std::string> saved_shell_;
  fs::path dir_;
};

TEST_F(ShellAction, OutcomeOfCommandsThatEndBeforeTheCheck) {
  struct Case {
    const char* command;
    const char* outcome;
  };
  const Case cases[] = {
      {"   ", "error: This gesture has no command set."},
      {" \t\n", "error: This gesture has no command set."},
      {"exit 0", "ok: Command sent"},
      {"echo to the output; exit 0", "ok: Command sent"},
      {"exit 3", "error: The command failed."},
      {"echo only output; exit 2", "error: The command failed."},
      {"printf '\\n\\n  first line  \\nsecond line\\n' >&2; exit 1", "error: first line"},
      {"printf 'windows\\r\\nnext' >&2; exit 1", "error: windows"},
      {"printf ' \\n \\n' >&2; exit 1", "error: The command failed."},
      {"printf '\\377oops' >&2; exit 1", "error: \uFFFDoops"},
      {"echo killed >&2; kill -9 $$", "error: killed"},
      {"kill -9 $$", "error: The command failed."},
  };
  expect_outcomes_after_a_patient_check(cases);
}

TEST_F(ShellAction, StillRunningAtTheCheckIsSent) {
  EXPECT_EQ(shown(run_shell_command("sleep 1; echo too late >&2; exit 1")), "ok: Command sent");
}

TEST_F(ShellAction, CutsALongErrorLineAtACharacterBoundary) {
  struct Case {
    std::string command;
    std::string outcome;
  };
  // The shell's own printf, so that the command fails well before the check.
  const auto fails_with = [](const std::string& line) {
    return "printf '%s\\n' '" + line + "' >&2; exit 1";
  };
  const std::string x200(200, 'x');
  std::string e200;
  for (int i = 0; i < 200; ++i) e200 += "\u00e9";
  const Case cases[] = {
      {fails_with(x200), "error: " + x200},
      {fails_with(x200 + "y"), "error: " + x200 + "\u2026"},
      {fails_with(e200 + "\u00e9\u00e9"), "error: " + e200 + "\u2026"},
      // A background writer of 2 MB on one line: read up to the byte limit, then cut.
      {"(head -c 2000000 /dev/zero | tr '\\0' x >&2) & exit 1", "error: " + x200 + "\u2026"},
  };
  expect_outcomes_after_a_patient_check(cases);
}

// A command, or what it leaves running, goes on writing to its standard output and error after
// the check; each renames a file of its own into place when it got to its end. The cases run at
// once. A case that must have ended by the check has the patient check, and what it leaves
// running writes only after that check and the read of its error (3 s).
TEST_F(ShellAction, LaterOutputNeverMeetsABrokenPipe) {
  struct Case {
    const char* name;
    std::string command;
    ShellCheck check;
    const char* outcome;
  };
  const auto finish = [this](const std::string& name) {
    const std::string part = (dir_ / (name + ".part")).string();
    return "echo finished > '" + part + "'; mv '" + part + "' '" + (dir_ / name).string() + "'";
  };
  const Case cases[] = {
      {"prints", "sleep 0.5; echo progress; " + finish("prints"), {}, "ok: Command sent"},
      {"warns", "sleep 0.5; echo progress >&2; " + finish("warns"), {}, "ok: Command sent"},
      {"writes-megabytes",
       "sleep 0.5; head -c 3000000 /dev/zero && head -c 3000000 /dev/zero >&2 && " +
           finish("writes-megabytes"),
       {}, "ok: Command sent"},
      {"exited-left-a-writer", "(sleep 3; echo progress; " + finish("exited-left-a-writer") +
                                   ") & exit 0",
       kPatientCheck, "ok: Command sent"},
      {"failed-left-a-writer",
       "(sleep 3; echo later >&2; echo later; " + finish("failed-left-a-writer") +
           ") & echo oops >&2; exit 1",
       kPatientCheck, "error: oops"},
  };
  std::vector<std::future<std::string>> answers;
  for (const auto& c : cases) {
    answers.push_back(std::async(std::launch::async, [&c] {
      return shown(run_shell_command(c.command, c.check));
    }));
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(answers[i].get(), cases[i].outcome);
    EXPECT_EQ(written_file(dir_ / cases[i].name), "finished");
  }
}

TEST_F(ShellAction, RunsShellWithLcAndTheCommandUntrimmed) {
  const fs::path shell = write_shell("echo-args", "printf '%s|[%s]' \"$1\" \"$2\" >&2\nexit 1\n");
  setenv("SHELL", shell.c_str(), 1);
  EXPECT_EQ(shown(run_shell_command("  echo kept  ")), "error: -lc|[  echo kept  ]");
}

TEST_F(ShellAction, FallsBackToBinShWhenShellIsUnsetOrNotText) {
  // The real login shell: its outcome depends on how long the profile takes, so the command
  // tells its $0 through a file.
  const fs::path out = dir_ / "shell-name";
  const std::string command = "echo \"$0\" > '" + out.string() + ".part'; mv '" + out.string() +
                              ".part' '" + out.string() + "'";
  unsetenv("SHELL");
  EXPECT_EQ(shown(run_shell_command(command)), "ok: Command sent");
  EXPECT_EQ(written_file(out), "/bin/sh");
  fs::remove(out);
  setenv("SHELL", "/bin/\xff", 1);
  EXPECT_EQ(shown(run_shell_command(command)), "ok: Command sent");
  EXPECT_EQ(written_file(out), "/bin/sh");
}

TEST_F(ShellAction, ReportsAShellThatCannotStart) {
  setenv("SHELL", "/nonexistent/shell", 1);
  EXPECT_EQ(shown(run_shell_command("true")),
            "error: Couldn't start /nonexistent/shell: No such file or directory (os error 2)");
}

TEST_F(ShellAction, DoesNotWaitForABackgroundProcessHoldingStandardError) {
  // The subshell keeps the command's standard error open for two seconds after it exits.
  const fs::path done = dir_ / "done";
  const std::string command = "(sleep 8; touch '" + done.string() + "') & echo oops >&2; exit 1";
  EXPECT_EQ(shown(run_shell_command(command, kPatientCheck)), "error: oops");
  EXPECT_FALSE(fs::exists(done)) << "the action waited for the background process";
}

// The children of this process, living or zombie, from /proc.
std::vector<pid_t> children() {
  std::vector<pid_t> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string text;
    if (!std::getline(stat, text)) continue;
    auto close = text.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    long parent = 0;
    if (std::sscanf(text.c_str() + close + 1, " %c %ld", &state, &parent) == 2 &&
        parent == getpid()) {
      found.push_back(static_cast<pid_t>(std::stol(entry.path().filename().string())));
    }
  }
  return found;
}

TEST_F(ShellAction, ReapsACommandThatEndsAfterTheCheck) {
  EXPECT_EQ(shown(run_shell_command("sleep 0.3")), "ok: Command sent");
  // The command ends about 50 ms after the check; it must not stay behind as a zombie.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!children().empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(children().empty());
}

}  // namespace
}  // namespace glidemark::actions
