/*
 * Starts a program that is given the number of a pipe's write end in its arguments, then waits on
 * the read end for one reported line. The pid and that line are kept in a ReportingServer, whose
 * destruction terminates and reaps the process. A start that reports nothing stops the child
 * before it fails.
 */
#include "platform/testing/reporting_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace glidemark::platform::testing {
namespace {

constexpr int kStartTimeoutMs = 10'000;

void stop(pid_t pid) {
  kill(pid, SIGTERM);
  int status = 0;
  // Retries only when a signal interrupts waitpid, so the child is always reaped rather than left
  // behind.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// Reads up to the line feed; empty when nothing complete comes in time.
std::string read_line(int fd) {
  std::string line;
  while (true) {
    pollfd ready{fd, POLLIN, 0};
    // The timeout covers each byte, not the whole line.
    if (poll(&ready, 1, kStartTimeoutMs) <= 0) return {};
    char c = 0;
    ssize_t got = read(fd, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return {};
    if (c == '\n') return line;
    line.push_back(c);
  }
}

}  // namespace

ReportingServer::ReportingServer(pid_t pid, std::string line) : pid_(pid), line_(std::move(line)) {}

ReportingServer::~ReportingServer() { stop(pid_); }

std::expected<std::unique_ptr<ReportingServer>, std::string> ReportingServer::start(
    std::vector<std::string> argv) {
  int fds[2];
  if (pipe(fds) != 0) return std::unexpected(std::string("pipe: ") + std::strerror(errno));
  // The read end is close-on-exec, so the child inherits only the write end. The parent then
  // closes its own write copy, so a child that exits silently gives end of file instead of a wait.
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  const std::string write_fd = std::to_string(fds[1]);
  for (auto& arg : argv) {
    for (std::size_t at; (at = arg.find("{fd}")) != std::string::npos;) {
      arg.replace(at, 4, write_fd);
    }
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's stdout and stderr go to /dev/null, which leaves the pipe as its only channel back.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (auto& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return std::unexpected("cannot run " + argv[0] + ": " + std::strerror(spawned));
  }
  std::string line = read_line(fds[0]);
  close(fds[0]);
  if (line.empty()) {
    stop(pid);
    return std::unexpected(argv[0] + " reported nothing within ten seconds");
  }
  return std::unique_ptr<ReportingServer>(new ReportingServer(pid, std::move(line)));
}

}  // namespace glidemark::platform::testing
