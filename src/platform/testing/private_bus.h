// A private D-Bus message bus for tests: a dbus-daemon of its own, listening in a temporary
// directory, with a configuration that lets every client own any name and starts no service
// (a name nobody owns answers at once that it is unknown). Stopped, and its directory removed,
// on destruction. For one test thread at a time.
#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/testing/reporting_server.h"

namespace glidemark::platform::testing {

class PrivateBus {
 public:
  // Fails, with the reason, when dbus-daemon cannot be started or reports no address within
  // ten seconds.
  [[nodiscard]] static std::expected<std::unique_ptr<PrivateBus>, std::string> start();

  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  // Its D-Bus address, for g_dbus_connection_new_for_address.
  const std::string& address() const { return server_->line(); }

 private:
  PrivateBus(std::filesystem::path directory, std::unique_ptr<ReportingServer> server);

  const std::filesystem::path directory_;
  std::unique_ptr<ReportingServer> server_;
};

}  // namespace glidemark::platform::testing
