#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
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

void reap_in_background(pid_t pid) {
  try {
    std::thread([pid] {
      platform::set_current_thread_name("glidemark-reap");
      while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // Without a thread the child stays a zombie once it ends; that costs a process-table entry,
    // not the action.
  }
}

std::string os_error_text(int error) {
  char buffer[256];
  const char* text = strerror_r(error, buffer, sizeof buffer);
  return std::string(text) + " (os error " + std::to_string(error) + ")";
}

}  // namespace glidemark::platform
