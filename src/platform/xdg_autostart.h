// Launch at login on a Linux desktop: an XDG autostart entry "glidemark.desktop" in
// $XDG_CONFIG_HOME/autostart (~/.config/autostart when XDG_CONFIG_HOME is unset or not an
// absolute path), whose Exec line starts the program with "--autostart". Enabling writes the
// entry (replacing it in one rename, so a crash never leaves half a file), and refuses a program
// path that the entry cannot carry safely; disabling removes it.
// Any thread may call; the environment is read on each call.
#pragma once

#include <filesystem>
#include <string>

#include "platform/launch_at_login.h"

namespace glidemark::platform {

class XdgAutostart final : public LaunchAtLogin {
 public:
  // `executable` is the absolute path of the program the entry starts.
  explicit XdgAutostart(std::filesystem::path executable);

  std::expected<void, std::string> enable() override;
  std::expected<void, std::string> disable() override;
  std::expected<bool, std::string> is_enabled() const override;

  // Where the entry lives now. Failure: neither XDG_CONFIG_HOME nor HOME names a folder.
  [[nodiscard]] static std::expected<std::filesystem::path, std::string> entry_path();

  // The entry's text for `executable`: the path quoted and escaped as desktop entries require,
  // started through sh when it holds a "%" (so that GLib launches it too, and no path is read
  // as anything but the program). Failure, the end of
  // a sentence for the user: a path with a control character, or one that is not UTF-8, which
  // no desktop entry can carry.
  [[nodiscard]] static std::expected<std::string, std::string> entry_text(
      const std::filesystem::path& executable);

 private:
  // Set once at construction.
  const std::filesystem::path executable_;
};

}  // namespace glidemark::platform
