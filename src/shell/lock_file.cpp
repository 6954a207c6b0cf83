/*
 * Takes an exclusive flock without waiting, on a file opened (or created with mode 0600) for the
 * process. On success the descriptor is left open, so the lock lasts until the process ends.
 */
#include "shell/lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace glidemark::shell {

std::expected<bool, std::string> hold_lock_file(const std::filesystem::path& path) {
  // O_CLOEXEC keeps the descriptor, and with it the lock, out of programs this process executes.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return std::unexpected(path.string() + ": " + std::strerror(errno));
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    // Held until the process ends: the descriptor is never closed.
    return true;
  }
  // errno is saved before close, which may overwrite it.
  const int cause = errno;
  ::close(fd);
  // Under LOCK_NB, EWOULDBLOCK is flock's answer when another open file description holds the
  // lock.
  if (cause == EWOULDBLOCK) return false;
  return std::unexpected(path.string() + ": " + std::strerror(cause));
}

}  // namespace glidemark::shell
