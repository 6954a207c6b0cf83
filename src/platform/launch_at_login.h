// Launch at login: whether the desktop starts the program (with "--autostart") when the user
// logs in. The Linux implementation is an XDG autostart entry (xdg_autostart.h); tests use the
// recording fake of testing/recording_app_handle.h. Any thread may call.
#pragma once

#include <expected>
#include <string>

namespace glidemark::platform {

class LaunchAtLogin {
 public:
  virtual ~LaunchAtLogin() = default;

  // Failures carry the system's own message.
  virtual std::expected<void, std::string> enable() = 0;
  virtual std::expected<void, std::string> disable() = 0;
  [[nodiscard]] virtual std::expected<bool, std::string> is_enabled() const = 0;
};

}  // namespace glidemark::platform
