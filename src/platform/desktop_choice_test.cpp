/*
 * Checks how desktop_names splits a list, and the three answers each desktop gives for a set of
 * XDG_CURRENT_DESKTOP values, through the public functions only.
 */
#include "platform/desktop_choice.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"

namespace glidemark::platform {
namespace {

using Command = std::optional<std::vector<std::string>>;

TEST(DesktopNames, SplitsTheListAndDropsEmptyEntries) {
  EXPECT_EQ(desktop_names("ubuntu:GNOME"), (std::vector<std::string>{"ubuntu", "GNOME"}));
  // Leading, doubled and trailing colons each give an empty entry, and all of them are dropped.
  EXPECT_EQ(desktop_names(":KDE::"), (std::vector<std::string>{"KDE"}));
  EXPECT_TRUE(desktop_names("").empty());
}

TEST(DesktopChoice, EachDesktopHasItsOwnWaysOrNone) {
  // Built the same way as the Cinnamon table entry; variant equality compares the held value, so a
  // wrong key or flag fails, not just a wrong alternative.
  const DefaultShortcut cinnamon_scale{125, kFlagControl | kFlagAlternate};  // ctrl+alt+down
  const Command gnome_screenshot = std::vector<std::string>{"gnome-screenshot", "--area"};
  struct Case {
    const char* desktop;
    std::optional<OverviewWay> all_windows;
    std::optional<OverviewWay> app_windows;
    Command region_capture;
  };
  // Lowercase "gnome" checks the case-insensitive match. "Hyprland" and the empty value check that
  // an unknown desktop and an empty list give nothing for every question.
  const Case cases[] = {
      {"GNOME", GnomeShellOverview{}, std::nullopt, gnome_screenshot},
      {"ubuntu:GNOME", GnomeShellOverview{}, std::nullopt, gnome_screenshot},
      {"gnome", GnomeShellOverview{}, std::nullopt, gnome_screenshot},
      {"KDE", KWinShortcut{"Expose"}, KWinShortcut{"ExposeClass"},
       std::vector<std::string>{"spectacle", "--region"}},
      {"X-Cinnamon", cinnamon_scale, std::nullopt, gnome_screenshot},
      // Budgie names GNOME after itself, but has no GNOME Shell: the first known name decides.
      {"Budgie:GNOME", std::nullopt, std::nullopt, gnome_screenshot},
      {"Unity", std::nullopt, std::nullopt, gnome_screenshot},
      {"XFCE", std::nullopt, std::nullopt,
       std::vector<std::string>{"xfce4-screenshooter", "--region"}},
      {"MATE", std::nullopt, std::nullopt, std::vector<std::string>{"mate-screenshot", "--area"}},
      {"LXQt", std::nullopt, std::nullopt, std::vector<std::string>{"screengrab", "--region"}},
      {"Hyprland", std::nullopt, std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    // One loop runs every case, so each failure is labelled with the desktop value it came from.
    SCOPED_TRACE(c.desktop);
    EXPECT_EQ(overview_way(c.desktop, Overview::kAllWindows), c.all_windows);
    EXPECT_EQ(overview_way(c.desktop, Overview::kAppWindows), c.app_windows);
    EXPECT_EQ(region_capture_command(c.desktop), c.region_capture);
  }
}

}  // namespace
}  // namespace glidemark::platform
