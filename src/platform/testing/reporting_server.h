// A server program that a test starts for itself (a private X server, a private message bus):
// started with a pipe on which it reports one line once it accepts clients (its display, its
// address), waited for at most ten seconds, and stopped again (SIGTERM, then reaped) on
// destruction. Its own output goes to /dev/null. For one test thread at a time.
#pragma once

#include <sys/types.h>

#include <expected>
#include <memory>
#include <string>
#include <vector>

namespace glidemark::platform::testing {

class ReportingServer {
 public:
  // Starts `argv` (argv[0] looked up in PATH) with every "{fd}" in its arguments replaced by
  // the number of the pipe's write end. Fails, with the reason, when it cannot be started or
  // reports no line within ten seconds.
  [[nodiscard]] static std::expected<std::unique_ptr<ReportingServer>, std::string> start(
      std::vector<std::string> argv);

  ~ReportingServer();
  ReportingServer(const ReportingServer&) = delete;
  ReportingServer& operator=(const ReportingServer&) = delete;

  // The line it reported, without its line feed.
  const std::string& line() const { return line_; }

 private:
  ReportingServer(pid_t pid, std::string line);

  const pid_t pid_;
  const std::string line_;
};

}  // namespace glidemark::platform::testing
