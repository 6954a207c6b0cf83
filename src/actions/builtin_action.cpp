/*
 * Performs a built-in function named by an exact, case-sensitive string, in one of three ways. The
 * first is a table of system-key names posted through post_system_key. The second is a table of
 * desktop controls handed to host.desktop.perform. The third is the sleep_display program started
 * through platform::start_program. Each table is searched linearly, and success answers
 * builtin_name of the name; failures pass on the lower layer's error text, except for the display
 * sleep, which has its own sentence.
 */
#include "actions/builtin_action.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "actions/key_chords.h"
#include "platform/run_program.h"
#include "recognizer/builtin_names.h"

namespace glidemark::actions {
namespace {

// Each name maps to a key-type constant that is passed unchanged as post_system_key's key_type.
constexpr std::pair<std::string_view, int> kSystemKeyActions[] = {
    {"volume_up", kSystemKeySoundUp},
    {"volume_down", kSystemKeySoundDown},
    {"brightness_up", kSystemKeyBrightnessUp},
    {"brightness_down", kSystemKeyBrightnessDown},
    {"mute", kSystemKeyMute},
    {"media_play_pause", kSystemKeyPlay},
    {"media_next", kSystemKeyNext},
    {"media_previous", kSystemKeyPrevious},
};

// Two names differ from their controls: mission_control maps to kShowAllWindows and app_windows to
// kShowAppWindows.
constexpr std::pair<std::string_view, platform::DesktopControl> kDesktopActions[] = {
    {"app_windows", platform::DesktopControl::kShowAppWindows},
    {"lock_screen", platform::DesktopControl::kLockScreen},
    {"show_desktop", platform::DesktopControl::kShowDesktop},
    {"mission_control", platform::DesktopControl::kShowAllWindows},
    {"screenshot_region", platform::DesktopControl::kScreenshotRegion},
};

}  // namespace

ActionOutcome run_builtin(const std::string& function, const ActionHost& host) {
  if (auto it =
          std::ranges::find(kSystemKeyActions, function, &std::pair<std::string_view, int>::first);
      it != std::end(kSystemKeyActions)) {
    // Posts a down and an up event; the error is the sentence of the first post that fails.
    auto posted = post_system_key(it->second, host.keyboard);
    if (!posted) return std::unexpected(posted.error());
    return recognizer::builtin_name(function);
  }
  if (auto it = std::ranges::find(kDesktopActions, function,
                                  &std::pair<std::string_view, platform::DesktopControl>::first);
      it != std::end(kDesktopActions)) {
    auto performed = host.desktop.perform(it->second);
    if (!performed) return std::unexpected(performed.error());
    return recognizer::builtin_name(function);
  }
  if (function == "sleep_display") {
    // This only reports whether the program could be started; the program is not waited for, and
    // its exit status is not read.
    if (!platform::start_program(host.display_sleep)) {
      return std::unexpected("Couldn't put the display to sleep.");
    }
    return recognizer::builtin_name(function);
  }
  // Because matching is exact, "Volume_Up" also ends here.
  return std::unexpected("Don't know the system action \"" + function + "\".");
}

}  // namespace glidemark::actions
