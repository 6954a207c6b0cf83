/*
 * Starts programs through start_child with inherited streams and turns each failure into a
 * readable message. start_program hands the child to leave_to_run at once, while run_program waits
 * up to a limit and then judges how the child ended.
 */
#include "platform/run_program.h"

#include <sys/wait.h>

#include "platform/child_process.h"

namespace glidemark::platform {
namespace {

// An empty argv is refused here, before start_child, so argv[0] is always there for the messages
// below.
std::expected<Child, std::string> start(const std::vector<std::string>& argv) {
  if (argv.empty()) return std::unexpected(std::string("no program to start"));
  auto child = start_child(argv, ChildStreams::kInherited);
  if (!child)
    return std::unexpected("cannot start " + argv[0] + ": " + os_error_text(child.error()));
  return std::move(*child);
}

}  // namespace

std::expected<void, std::string> start_program(const std::vector<std::string>& argv) {
  auto child = start(argv);
  if (!child) return std::unexpected(child.error());
  leave_to_run(std::move(*child));
  return {};
}

std::expected<void, std::string> run_program(const std::vector<std::string>& argv,
                                             std::chrono::milliseconds limit) {
  auto child = start(argv);
  if (!child) return std::unexpected(child.error());
  const auto ended = wait_child_for(child->pid, limit);
  if (!ended) return std::unexpected("cannot wait for " + argv[0] + ": " + os_error_text(ended.error()));
  // A child still running at the limit is not killed: it is handed to leave_to_run, and the
  // message gives the limit, e.g. "did not finish within 100 ms".
  if (!*ended) {
    leave_to_run(std::move(*child));
    return std::unexpected(argv[0] + " did not finish within " + std::to_string(limit.count()) +
                           " ms");
  }
  // Only a normal exit with status 0 succeeds; any other status or a signal is described by
  // child_end_text.
  if (WIFEXITED(**ended) && WEXITSTATUS(**ended) == 0) return {};
  return std::unexpected(argv[0] + " " + child_end_text(**ended));
}

}  // namespace glidemark::platform
