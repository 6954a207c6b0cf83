// A private virtual X display for tests: starts Xvfb on a display number that is free (Xvfb
// picks it and reports it through -displayfd), waits until it accepts clients, and stops it
// again on destruction. For one test thread at a time.
#pragma once

#include <expected>
#include <memory>
#include <string>

#include "platform/testing/reporting_server.h"

namespace glidemark::platform::testing {

class XvfbServer {
 public:
  // Fails, with the reason, when Xvfb cannot be started or does not report a display within
  // ten seconds.
  [[nodiscard]] static std::expected<std::unique_ptr<XvfbServer>, std::string> start();

  // ":N", for XOpenDisplay.
  const std::string& display_name() const { return display_name_; }

 private:
  explicit XvfbServer(std::unique_ptr<ReportingServer> server);

  const std::unique_ptr<ReportingServer> server_;
  const std::string display_name_;
};

}  // namespace glidemark::platform::testing
