#include "platform/run_program.h"

#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "platform/child_process.h"

namespace glidemark::platform {
namespace {

// How often a running program is looked at; short next to the limits callers give.
constexpr std::chrono::milliseconds kPollInterval{10};

std::expected<pid_t, std::string> start(const std::vector<std::string>& argv) {
  if (argv.empty()) return std::unexpected(std::string("no program to start"));
  auto child = start_child(argv, ChildStreams::kInherited);
  if (!child)
    return std::unexpected("cannot start " + argv[0] + ": " + os_error_text(child.error()));
  return child->pid;
}

}  // namespace

std::expected<void, std::string> start_program(const std::vector<std::string>& argv) {
  auto pid = start(argv);
  if (!pid) return std::unexpected(pid.error());
  reap_in_background(*pid);
  return {};
}

std::expected<void, std::string> run_program(const std::vector<std::string>& argv,
                                             std::chrono::milliseconds limit) {
  auto pid = start(argv);
  if (!pid) return std::unexpected(pid.error());
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    int status = 0;
    const pid_t ended = waitpid(*pid, &status, WNOHANG);
    if (ended < 0 && errno == EINTR) continue;
    if (ended < 0)
      return std::unexpected("cannot wait for " + argv[0] + ": " + os_error_text(errno));
    if (ended == *pid) {
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
      if (WIFEXITED(status)) {
        return std::unexpected(argv[0] + " exited with status " +
                               std::to_string(WEXITSTATUS(status)));
      }
      return std::unexpected(argv[0] + " was ended by signal " + std::to_string(WTERMSIG(status)));
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      reap_in_background(*pid);
      return std::unexpected(argv[0] + " did not finish within " + std::to_string(limit.count()) +
                             " ms");
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

}  // namespace glidemark::platform
