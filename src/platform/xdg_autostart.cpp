#include "platform/xdg_autostart.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/xdg_dirs.h"

namespace glidemark::platform {

namespace {

constexpr const char* kEntryName = "glidemark.desktop";

// One argument of an Exec line: always in double quotes, with the characters that are special
// inside them escaped by a backslash, and "%" doubled since field codes begin with it. The
// whole value is then a desktop-entry string, whose own escape doubles every backslash.
std::string exec_argument(const std::string& argument) {
  std::string quoted = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  std::string escaped;
  for (char c : quoted) {
    if (c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

}  // namespace

XdgAutostart::XdgAutostart(std::filesystem::path executable) : executable_(std::move(executable)) {}

std::expected<std::filesystem::path, std::string> XdgAutostart::entry_path() {
  auto config_home = xdg_config_home();
  if (config_home.empty()) {
    return std::unexpected(
        "no folder for autostart entries: neither XDG_CONFIG_HOME nor HOME is set");
  }
  return config_home / "autostart" / kEntryName;
}

std::string XdgAutostart::entry_text(const std::filesystem::path& executable) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Glidemark\n"
         "Comment=Draw on your trackpad. Run anything.\n"
         "Exec=" +
         exec_argument(executable.string()) +
         " --autostart\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

std::expected<void, std::string> XdgAutostart::enable() {
  auto path = entry_path();
  if (!path) return std::unexpected(path.error());
  std::error_code error;
  std::filesystem::create_directories(path->parent_path(), error);
  if (error) return std::unexpected(path->parent_path().string() + ": " + error.message());

  auto temporary = *path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << entry_text(executable_);
    out.close();
    if (!out) {
      std::filesystem::remove(temporary, error);
      return std::unexpected(temporary.string() + ": the entry could not be written");
    }
  }
  std::filesystem::rename(temporary, *path, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return std::unexpected(path->string() + ": " + error.message());
  }
  return {};
}

std::expected<void, std::string> XdgAutostart::disable() {
  auto path = entry_path();
  if (!path) return std::unexpected(path.error());
  std::error_code error;
  std::filesystem::remove(*path, error);
  if (error) return std::unexpected(path->string() + ": " + error.message());
  return {};
}

std::expected<bool, std::string> XdgAutostart::is_enabled() const {
  auto path = entry_path();
  if (!path) return std::unexpected(path.error());
  std::error_code error;
  bool exists = std::filesystem::exists(*path, error);
  if (error) return std::unexpected(path->string() + ": " + error.message());
  return exists;
}

}  // namespace glidemark::platform
