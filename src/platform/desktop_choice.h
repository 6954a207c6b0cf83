// Which mechanism carries a window overview or a region screenshot on the current desktop,
// chosen from the desktop's names as XDG_CURRENT_DESKTOP lists them ("ubuntu:GNOME"). The
// names are looked at in their order and compared without regard to case; the first one that
// is a known desktop decides, and a list without one has no mechanism. Pure functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace glidemark::platform {

// GNOME Shell's overview, through its "OverviewActive" property on the session bus.
struct GnomeShellOverview {
  friend bool operator==(const GnomeShellOverview&, const GnomeShellOverview&) = default;
};

// A shortcut of KWin's, invoked by its name through the global-shortcut service.
struct KWinShortcut {
  std::string name;
  friend bool operator==(const KWinShortcut&, const KWinShortcut&) = default;
};

// The desktop's default keyboard shortcut, in the keyboard's values (keyboard.h).
struct DefaultShortcut {
  std::uint16_t key_code = 0;
  std::uint64_t flags = 0;
  friend bool operator==(const DefaultShortcut&, const DefaultShortcut&) = default;
};

using OverviewWay = std::variant<GnomeShellOverview, KWinShortcut, DefaultShortcut>;

enum class Overview { kAllWindows, kAppWindows };

// The entries of an XDG_CURRENT_DESKTOP value, empty ones left out.
[[nodiscard]] std::vector<std::string> desktop_names(std::string_view xdg_current_desktop);

// How `overview` is shown on the desktop `xdg_current_desktop`; nothing when it has no way.
[[nodiscard]] std::optional<OverviewWay> overview_way(std::string_view xdg_current_desktop,
                                                      Overview overview);

// The desktop's own program for capturing a region the user picks, with its arguments;
// nothing when the desktop has none that is known.
[[nodiscard]] std::optional<std::vector<std::string>> region_capture_command(
    std::string_view xdg_current_desktop);

}  // namespace glidemark::platform
