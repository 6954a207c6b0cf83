#include "platform/testing/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace glidemark::platform::testing {
namespace {

constexpr int kStartTimeoutMs = 10'000;

void stop(pid_t pid) {
  kill(pid, SIGTERM);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// Reads the display number Xvfb writes, up to its line feed.
std::string read_display_number(int fd) {
  std::string number;
  while (true) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, kStartTimeoutMs) <= 0) return {};
    char c = 0;
    ssize_t got = read(fd, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || c == '\n') return number;
    number.push_back(c);
  }
}

}  // namespace

XvfbServer::XvfbServer(pid_t pid, std::string display_name)
    : pid_(pid), display_name_(std::move(display_name)) {}

XvfbServer::~XvfbServer() { stop(pid_); }

std::expected<std::unique_ptr<XvfbServer>, std::string> XvfbServer::start() {
  int fds[2];
  if (pipe(fds) != 0) return std::unexpected(std::string("pipe: ") + std::strerror(errno));
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  const std::string write_fd = std::to_string(fds[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<const char*> argv = {"Xvfb",       "-displayfd", write_fd.c_str(), "-nolisten",
                                   "tcp",        "-noreset",   "-screen",        "0",
                                   "640x480x24", nullptr};
  pid_t pid = 0;
  int spawned =
      posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv.data()), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return std::unexpected(std::string("cannot run Xvfb: ") + std::strerror(spawned));
  }
  std::string number = read_display_number(fds[0]);
  close(fds[0]);
  if (number.empty()) {
    stop(pid);
    return std::unexpected("Xvfb reported no display within ten seconds");
  }
  return std::unique_ptr<XvfbServer>(new XvfbServer(pid, ":" + number));
}

}  // namespace glidemark::platform::testing
