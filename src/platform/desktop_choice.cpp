/*
 * Answers which overview mechanism and region-capture command a desktop has, from a fixed table of
 * known desktops. desktop_names splits the XDG_CURRENT_DESKTOP value. current_desktop walks those
 * names in order and returns the first table entry matching one of them case-insensitively.
 * overview_way and region_capture_command then read that entry's fields, and no match gives
 * nothing.
 */
#include "platform/desktop_choice.h"

#include <algorithm>
#include <cctype>

#include "platform/keyboard.h"

namespace glidemark::platform {
namespace {

constexpr std::uint16_t kKeyCodeDown = 125;  // kVK_DownArrow

// One row of the table; an empty optional means this desktop offers no way for that overview.
struct KnownDesktop {
  const char* name;  // as XDG_CURRENT_DESKTOP names it
  std::optional<OverviewWay> all_windows;
  std::optional<OverviewWay> app_windows;
  std::vector<std::string> region_capture;  // empty: none known
};

// A function-local static is built once, on first call, with thread-safe initialisation, and it
// lives for the whole process, so the pointers current_desktop returns stay valid.
const std::vector<KnownDesktop>& known_desktops() {
  static const std::vector<KnownDesktop> desktops = {
      // GNOME Shell has no overview of one application's windows.
      {"GNOME", GnomeShellOverview{}, std::nullopt, {"gnome-screenshot", "--area"}},
      // KWin's Present Windows: the current desktop's windows, and the front window's class.
      {"KDE", KWinShortcut{"Expose"}, KWinShortcut{"ExposeClass"}, {"spectacle", "--region"}},
      // Cinnamon's window selection screen, on its default shortcut.
      {"X-Cinnamon",
       DefaultShortcut{kKeyCodeDown, kFlagControl | kFlagAlternate},
       std::nullopt,
       {"gnome-screenshot", "--area"}},
      {"Budgie", std::nullopt, std::nullopt, {"gnome-screenshot", "--area"}},
      {"Unity", std::nullopt, std::nullopt, {"gnome-screenshot", "--area"}},
      {"XFCE", std::nullopt, std::nullopt, {"xfce4-screenshooter", "--region"}},
      {"MATE", std::nullopt, std::nullopt, {"mate-screenshot", "--area"}},
      {"LXQt", std::nullopt, std::nullopt, {"screengrab", "--region"}},
  };
  return desktops;
}

bool same_name(std::string_view a, std::string_view b) {
  // ranges::equal also compares lengths, so "GNOME" and "GNOMES" differ. Bytes pass through
  // unsigned char before tolower, which needs non-negative values.
  return std::ranges::equal(
      a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

const KnownDesktop* current_desktop(std::string_view xdg_current_desktop) {
  // The outer loop runs over the names, so the list's order decides, not the table's.
  // "Budgie:GNOME" picks Budgie, whose entry has no overview, even though GNOME is known too.
  for (const auto& name : desktop_names(xdg_current_desktop)) {
    auto it = std::ranges::find_if(known_desktops(), [&](const KnownDesktop& desktop) {
      return same_name(desktop.name, name);
    });
    if (it != known_desktops().end()) return &*it;
  }
  return nullptr;
}

}  // namespace

std::vector<std::string> desktop_names(std::string_view xdg_current_desktop) {
  std::vector<std::string> names;
  // Example ":KDE::": the colon at 0 gives an empty name, which is skipped. "KDE::" gives "KDE".
  // The remaining ":" gives another empty name, and then the view is empty, so the result is
  // {"KDE"}.
  while (!xdg_current_desktop.empty()) {
    const std::size_t colon = xdg_current_desktop.find(':');
    const std::string_view name = xdg_current_desktop.substr(0, colon);
    if (!name.empty()) names.emplace_back(name);
    // Without a colon, substr took the rest of the view, so the loop stops; otherwise the name and
    // its colon are dropped.
    if (colon == std::string_view::npos) break;
    xdg_current_desktop.remove_prefix(colon + 1);
  }
  return names;
}

std::optional<OverviewWay> overview_way(std::string_view xdg_current_desktop, Overview overview) {
  const KnownDesktop* desktop = current_desktop(xdg_current_desktop);
  if (desktop == nullptr) return std::nullopt;
  return overview == Overview::kAllWindows ? desktop->all_windows : desktop->app_windows;
}

std::optional<std::vector<std::string>> region_capture_command(
    std::string_view xdg_current_desktop) {
  const KnownDesktop* desktop = current_desktop(xdg_current_desktop);
  // A known desktop with an empty command list is treated like an unknown one.
  if (desktop == nullptr || desktop->region_capture.empty()) return std::nullopt;
  return desktop->region_capture;
}

}  // namespace glidemark::platform
