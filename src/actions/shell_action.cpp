/*
 * Runs a gesture's command through the user's shell as `-lc`, sleeps for the check's delay, then
 * polls the child once without blocking. A child that is still running, or that has exited with
 * status 0, counts as sent. Any other end answers the first line of its standard error. Every path
 * that starts a child passes it, with its pipes, to leave_to_run.
 */
#include "actions/shell_action.h"

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

#include "actions/error_stream.h"
#include "actions/unicode_text.h"
#include "platform/child_process.h"

namespace glidemark::actions {
namespace {

using platform::ChildStreams;
using platform::ChildWaited;
using platform::leave_to_run;
using platform::os_error_text;
using platform::start_child;

std::string shell_program() {
  const char* shell = std::getenv("SHELL");
  // An invalid SHELL also falls back, so the program name in the "Couldn't start" message is valid
  // text.
  if (shell == nullptr || !is_valid_utf8(shell)) return "/bin/sh";
  return shell;
}

}  // namespace

ActionOutcome run_shell_command(const std::string& command, ShellCheck check) {
  if (trim_white_space(command).empty()) return std::unexpected("This gesture has no command set.");
  const std::string program = shell_program();
  auto child = start_child({program, "-lc", command}, ChildStreams::kPipedOutputAndError);
  if (!child)
    return std::unexpected("Couldn't start " + program + ": " + os_error_text(child.error()));

  std::this_thread::sleep_for(check.delay);
  int status = 0;
  // WNOHANG makes waitpid return 0 while the child runs and -1 on error, and both take the sent
  // branch. Status is filled only when checked > 0; otherwise it keeps its initial 0.
  const pid_t checked = waitpid(child->pid, &status, WNOHANG);
  // Whatever comes next, the child, or what it left running, may go on writing: its pipes go to
  // the reaper, which drains them, instead of closing under it.
  if (checked <= 0 || status == 0) {
    leave_to_run(std::move(*child), checked > 0 ? ChildWaited::kYes : ChildWaited::kNo);
    return "Command sent";
  }
  // The error pipe must be read before the move below hands the child, and its error stream, away.
  std::string line = first_error_line(read_error_stream(child->error.get(), check.error_read_limit));
  leave_to_run(std::move(*child), ChildWaited::kYes);
  if (line.empty()) return std::unexpected("The command failed.");
  return std::unexpected(std::move(line));
}

}  // namespace glidemark::actions
