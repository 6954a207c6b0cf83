// Test helper: waits for a file that a child process renames into place once it is complete,
// and answers its first line (empty when it never appears). The 30 seconds are a guard against
// a child that never gets there, long enough for any loaded machine.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace glidemark::actions::testing {

inline std::string written_file(const std::filesystem::path& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::string text;
  std::getline(std::ifstream(path), text);
  return text;
}

}  // namespace glidemark::actions::testing
