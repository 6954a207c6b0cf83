/*
 * Starts Xvfb through ReportingServer with -displayfd, so the reported line is the display number,
 * and puts ":" in front of it to form the display name. A failed start passes its reason through
 * unchanged.
 */
#include "platform/testing/xvfb_server.h"

namespace glidemark::platform::testing {

XvfbServer::XvfbServer(std::unique_ptr<ReportingServer> server)
    : server_(std::move(server)), display_name_(":" + server_->line()) {}

std::expected<std::unique_ptr<XvfbServer>, std::string> XvfbServer::start() {
  auto server = ReportingServer::start(
      {"Xvfb", "-displayfd", "{fd}", "-nolisten", "tcp", "-noreset", "-screen", "0", "640x480x24"});
  if (!server) return std::unexpected(server.error());
  return std::unique_ptr<XvfbServer>(new XvfbServer(std::move(*server)));
}

}  // namespace glidemark::platform::testing
