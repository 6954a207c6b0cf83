// The shell action: runs a command through the user's shell ($SHELL, or /bin/sh when SHELL is
// unset or not valid UTF-8) as `SHELL -lc COMMAND`, checks once after 250 ms whether it failed,
// and answers the first line of its standard error if it did. Blocks the calling action thread
// for at least 250 ms; any thread may call.
#pragma once

#include <chrono>
#include <string>

#include "actions/action_outcome.h"

namespace glidemark::actions {

// The timing of the one check: how long after the start it looks, and for how long at most it
// then reads the standard error of a failed command. Tests lengthen the delay so that short
// commands are sure to have ended on a loaded machine.
struct ShellCheck {
  std::chrono::milliseconds delay{250};
  std::chrono::milliseconds error_read_limit{500};
};

// Success: "Command sent" when the command is still running at the check, or has exited with
// status 0. Failures: "This gesture has no command set." (a command of white space only);
// "Couldn't start {program}: {system error} (os error {n})"; for a command that ended any other
// way, the first non-blank line of its standard error, trimmed, or "The command failed.".
//
// The answered line is cut after 200 characters, at a character boundary, and then ends in
// "…".
//
// The command runs exactly as stored, not trimmed. Its standard output is never read. The
// standard error of a failed command is read until every writer has closed it, but for at most
// `check.error_read_limit` and 1 MiB, so that a background process the command left holding the
// pipe cannot stall the action. Whatever the outcome, the command and anything it left running keep
// both pipes for as long as they run: what they write later is read and dropped in the background,
// never met with a broken pipe, and a command still running at the check is reaped once it ends.
[[nodiscard]] ActionOutcome run_shell_command(const std::string& command, ShellCheck check = {});

}  // namespace glidemark::actions
