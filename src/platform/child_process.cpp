#include "platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/thread_name.h"

extern char** environ;

namespace glidemark::platform {
namespace {

using platform::UniqueFd;

// Frees the spawn attributes and file actions whatever way start_child leaves.
struct SpawnSetup {
  SpawnSetup() {
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_init(&file_actions);
  }
  ~SpawnSetup() {
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&file_actions);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  posix_spawnattr_t attributes;
  posix_spawn_file_actions_t file_actions;
};

std::expected<std::pair<UniqueFd, UniqueFd>, int> make_pipe() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return std::unexpected(errno);
  return std::pair{UniqueFd(ends[0]), UniqueFd(ends[1])};
}

// Reads and drops what is there on `pipe`; closes it at end of file or on an error.
void drop_available(UniqueFd& pipe) {
  char buffer[16384];
  const ssize_t got = read(pipe.get(), buffer, sizeof buffer);
  if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) pipe.reset();
}

// Runs on the child's glidemark-reap thread until both pipes are closed and the child is
// waited for. A pidfd tells when the child ends, so a background process that still holds the
// pipes does not keep it a zombie; without one (an old kernel) the child is waited for once the
// pipes are closed.
void drain_and_reap(Child& child, bool waited) {
  UniqueFd ended;
  // Through syscall(): Debian 12's <sys/pidfd.h> declares pidfd_open without C linkage.
  if (!waited) ended = UniqueFd(static_cast<int>(syscall(SYS_pidfd_open, child.pid, 0)));
  while (true) {
    UniqueFd* watched[3];
    pollfd ready[3];
    nfds_t count = 0;
    for (UniqueFd* fd : {&child.output, &child.error, &ended}) {
      if (!*fd) continue;
      watched[count] = fd;
      ready[count++] = pollfd{fd->get(), POLLIN, 0};
    }
    if (count == 0) break;
    if (poll(ready, count, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (nfds_t i = 0; i < count; ++i) {
      if (ready[i].revents == 0) continue;
      if (watched[i] != &ended) {
        drop_available(*watched[i]);
      } else if (const pid_t reaped = waitpid(child.pid, nullptr, WNOHANG);
                 reaped > 0 || (reaped < 0 && errno != EINTR)) {
        waited = true;
        ended.reset();
      }
    }
  }
  while (!waited && waitpid(child.pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

std::expected<Child, int> start_child(const std::vector<std::string>& argv, ChildStreams streams) {
  SpawnSetup setup;
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&setup.attributes, &signals);
  sigaddset(&signals, SIGPIPE);
  posix_spawnattr_setsigdefault(&setup.attributes, &signals);
  posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  Child child;
  // The write ends close in this process when this function returns; the child keeps its dups.
  UniqueFd output_write;
  UniqueFd error_write;
  if (streams == ChildStreams::kPipedOutputAndError) {
    auto output = make_pipe();
    if (!output) return std::unexpected(output.error());
    auto error = make_pipe();
    if (!error) return std::unexpected(error.error());
    child.output = std::move(output->first);
    output_write = std::move(output->second);
    child.error = std::move(error->first);
    error_write = std::move(error->second);
    posix_spawn_file_actions_adddup2(&setup.file_actions, output_write.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&setup.file_actions, error_write.get(), STDERR_FILENO);
  }

  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const int spawned = posix_spawnp(&child.pid, args[0], &setup.file_actions, &setup.attributes,
                                   args.data(), environ);
  if (spawned != 0) return std::unexpected(spawned);
  return child;
}

void leave_to_run(Child child, ChildWaited waited) {
  try {
    std::thread([child = std::move(child), waited]() mutable {
      platform::set_current_thread_name("glidemark-reap");
      drain_and_reap(child, waited == ChildWaited::kYes);
    }).detach();
  } catch (const std::system_error&) {
    // Without a thread the pipes close here, and a child that ends stays a zombie; that costs
    // the child's later output and a process-table entry, not the action.
  }
}

std::expected<std::optional<int>, int> wait_child_for(pid_t pid,
                                                      std::chrono::milliseconds limit) {
  constexpr std::chrono::milliseconds kPollInterval{10};
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    int status = 0;
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended < 0 && errno == EINTR) continue;
    if (ended < 0) return std::unexpected(errno);
    if (ended == pid) return status;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(kPollInterval);
  }
}

std::string child_end_text(int status) {
  if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
  return "was ended by signal " + std::to_string(WTERMSIG(status));
}

std::string os_error_text(int error) {
  char buffer[256];
  const char* text = strerror_r(error, buffer, sizeof buffer);
  return std::string(text) + " (os error " + std::to_string(error) + ")";
}

}  // namespace glidemark::platform
