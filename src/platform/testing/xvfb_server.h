// A private virtual X display for tests: starts Xvfb on a display number that is free (Xvfb
// picks it and reports it through -displayfd), waits until it accepts clients, and stops it
// again on destruction. For one test thread at a time.
#pragma once

#include <sys/types.h>

#include <expected>
#include <memory>
#include <string>

namespace glidemark::platform::testing {

class XvfbServer {
 public:
  // Fails, with the reason, when Xvfb cannot be started or does not report a display within
  // ten seconds.
  [[nodiscard]] static std::expected<std::unique_ptr<XvfbServer>, std::string> start();

  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // ":N", for XOpenDisplay.
  const std::string& display_name() const { return display_name_; }

 private:
  XvfbServer(pid_t pid, std::string display_name);

  const pid_t pid_;
  const std::string display_name_;
};

}  // namespace glidemark::platform::testing
