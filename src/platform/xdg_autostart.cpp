#include "platform/xdg_autostart.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>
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

// Whether `text` is valid UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool is_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next >> 6) != 0x2) return false;
      code = (code << 6) | (next & 0x3F);
    }
    constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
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

std::expected<std::string, std::string> XdgAutostart::entry_text(
    const std::filesystem::path& executable) {
  const std::string path = executable.string();
  // A desktop entry is UTF-8 text without control characters: a line break would end the Exec
  // line and start a key of the path's choosing.
  const bool has_control = std::ranges::any_of(path, [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
  if (has_control) {
    return std::unexpected(
        "the program's path holds a line break or another control character, which a login "
        "entry cannot carry");
  }
  if (!is_utf8(path)) {
    return std::unexpected(
        "the program's path is not UTF-8 text, which a login entry cannot carry");
  }
  // GLib looks the Exec line's first word up as a file before it expands "%%": a path with a
  // "%" is therefore started by sh, which GLib finds and which gets the expanded path as its $0
  // (env would take a path that also holds "=" for a variable to set).
  const std::string command =
      path.find('%') == std::string::npos
          ? exec_argument(path) + " --autostart"
          : "sh -c " + exec_argument("exec \"$0\" --autostart") + " " + exec_argument(path);
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Glidemark\n"
         "Comment=Draw on your trackpad. Run anything.\n"
         "Exec=" +
         command +
         "\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

std::expected<void, std::string> XdgAutostart::enable() {
  auto text = entry_text(executable_);
  if (!text) return std::unexpected(text.error());
  auto path = entry_path();
  if (!path) return std::unexpected(path.error());
  std::error_code error;
  std::filesystem::create_directories(path->parent_path(), error);
  if (error) return std::unexpected(path->parent_path().string() + ": " + error.message());

  auto temporary = *path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << *text;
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
