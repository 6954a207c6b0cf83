/*
 * Starts a dbus-daemon for a test. It makes a unique temporary directory and writes a session-bus
 * configuration there that listens in that directory and allows any send, eavesdropping and name
 * ownership. It then launches the daemon through ReportingServer, whose reported line becomes the
 * bus address. The directory lasts as long as the PrivateBus.
 */
#include "platform/testing/private_bus.h"

#include <stdlib.h>

#include <fstream>

namespace glidemark::platform::testing {

PrivateBus::PrivateBus(std::filesystem::path directory, std::unique_ptr<ReportingServer> server)
    : directory_(std::move(directory)), server_(std::move(server)) {}

PrivateBus::~PrivateBus() {
  server_.reset();  // the daemon stops before its directory goes
  std::error_code ignored;
  // Errors are ignored, as a destructor has no caller to report them to.
  std::filesystem::remove_all(directory_, ignored);
}

std::expected<std::unique_ptr<PrivateBus>, std::string> PrivateBus::start() {
  // mkdtemp fills in the six X's in place, which is why the pattern is a mutable std::string
  // passed through data().
  std::string pattern = (std::filesystem::temp_directory_path() / "glidemark-bus-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    return std::unexpected(std::string("cannot make a directory for the bus"));
  }
  const std::filesystem::path directory = pattern;
  const auto config = directory / "bus.conf";
  std::ofstream(config)
      << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
         "<busconfig>\n"
         "  <type>session</type>\n"
         "  <listen>unix:dir="
      << directory.string()
      << "</listen>\n"
         "  <auth>EXTERNAL</auth>\n"
         "  <policy context=\"default\">\n"
         "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
         "    <allow eavesdrop=\"true\"/>\n"
         "    <allow own=\"*\"/>\n"
         "  </policy>\n"
         "</busconfig>\n";
  // --nofork keeps the daemon in the foreground as the process ReportingServer started, and
  // --print-address has it write the address that address() later returns as the server's line.
  auto server = ReportingServer::start(
      {"dbus-daemon", "--config-file=" + config.string(), "--nofork", "--print-address={fd}"});
  if (!server) {
    std::error_code ignored;
    // Removed here because no PrivateBus exists yet whose destructor would remove it.
    std::filesystem::remove_all(directory, ignored);
    return std::unexpected(server.error());
  }
  return std::unique_ptr<PrivateBus>(new PrivateBus(directory, std::move(*server)));
}

}  // namespace glidemark::platform::testing
