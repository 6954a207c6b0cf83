// A lock file held for the rest of the process's life (flock): the claim of one running copy
// per data folder, where the session bus cannot give one. The kernel lets go of it when the
// process ends, however it ends; programs the process starts do not inherit it. Any thread.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace glidemark::shell {

// Takes the lock of `path` (created, readable and writable by the user alone, when missing)
// without waiting. True: this process holds it from now on. False: another process holds it.
// Failure: the path, ": " and the system's message.
[[nodiscard]] std::expected<bool, std::string> hold_lock_file(const std::filesystem::path& path);

}  // namespace glidemark::shell
