// Starting the programs that actions and the desktop controls run, and leaving them to run on
// their own.
//
// Children get an empty signal mask and the default SIGPIPE action, whatever this process set
// for itself; standard input is inherited. Pipe ends kept by this process are close-on-exec,
// so two actions starting children at once never leak pipes into each other's children.
// Any thread may call.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "platform/unique_fd.h"

namespace glidemark::platform {

enum class ChildStreams {
  kInherited,            // standard output and error are this process's own
  kPipedOutputAndError,  // each goes to a new pipe whose read end the caller gets
};

struct Child {
  pid_t pid = -1;
  platform::UniqueFd output;  // read ends, empty for inherited streams
  platform::UniqueFd error;
};

// Starts `argv` (argv[0] is looked up in PATH when it holds no "/"). Fails with the errno of
// whatever went wrong, the program's exec included.
[[nodiscard]] std::expected<Child, int> start_child(const std::vector<std::string>& argv,
                                                    ChildStreams streams);

// Whether the caller has already collected the child's exit status with waitpid.
enum class ChildWaited { kNo, kYes };

// Leaves the child to run on its own, without the caller waiting: a detached thread of its own
// ("glidemark-reap") reads and drops whatever still arrives on the child's pipes until every
// writer has closed them, so the child, and anything it left running, can write as much as it
// likes for as long as it runs and never meets a broken pipe; and, unless `waited` says it is
// done, it waits for the child as soon as it ends, so that it does not linger as a zombie.
// Nothing is reported. Should no thread start, the pipes close at once and the child stays a
// zombie when it ends.
void leave_to_run(Child child, ChildWaited waited = ChildWaited::kNo);

// How a child ended, as waitpid's status, once it has ended within `limit` (checked every
// 10 ms); nothing when it is still running then. Fails with the errno of waitpid. The child
// is reaped when it has ended; otherwise it is the caller's still (leave_to_run).
[[nodiscard]] std::expected<std::optional<int>, int> wait_child_for(pid_t pid,
                                                                    std::chrono::milliseconds limit);

// "exited with status 3" or "was ended by signal 9", for a waitpid status of a child that ended
// any other way than with status 0.
[[nodiscard]] std::string child_end_text(int status);

// The system's text for an errno: "No such file or directory (os error 2)".
[[nodiscard]] std::string os_error_text(int error);

}  // namespace glidemark::platform
