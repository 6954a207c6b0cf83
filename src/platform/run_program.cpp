#include "platform/run_program.h"

#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "platform/child_process.h"

namespace glidemark::platform {
namespace {

// How often a running program is looked at; short next to the limits callers give.
constexpr std::chrono::milliseconds kPollInterval{10};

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
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    int status = 0;
    const pid_t ended = waitpid(child->pid, &status, WNOHANG);
    if (ended < 0 && errno == EINTR) continue;
    if (ended < 0)
      return std::unexpected("cannot wait for " + argv[0] + ": " + os_error_text(errno));
    if (ended == child->pid) {
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
      if (WIFEXITED(status)) {
        return std::unexpected(argv[0] + " exited with status " +
                               std::to_string(WEXITSTATUS(status)));
      }
      return std::unexpected(argv[0] + " was ended by signal " + std::to_string(WTERMSIG(status)));
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      leave_to_run(std::move(*child));
      return std::unexpected(argv[0] + " did not finish within " + std::to_string(limit.count()) +
                             " ms");
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

}  // namespace glidemark::platform
