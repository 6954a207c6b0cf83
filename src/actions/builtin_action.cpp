#include "actions/builtin_action.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "actions/child_process.h"
#include "actions/key_chords.h"

namespace glidemark::actions {
namespace {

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

const std::pair<std::string_view, std::vector<std::string>> kChordActions[] = {
    {"app_windows", {"ctrl", "down"}},
    {"lock_screen", {"ctrl", "cmd", "q"}},
    {"show_desktop", {"fn", "f11"}},
    {"mission_control", {"ctrl", "up"}},
    {"screenshot_region", {"cmd", "shift", "4"}},
};

std::string spoken_name(std::string name) {
  std::ranges::replace(name, '_', ' ');
  return name;
}

}  // namespace

ActionOutcome run_builtin(const std::string& function, const ActionHost& host) {
  if (auto it =
          std::ranges::find(kSystemKeyActions, function, &std::pair<std::string_view, int>::first);
      it != std::end(kSystemKeyActions)) {
    auto posted = post_system_key(it->second, host.keyboard);
    if (!posted) return std::unexpected(posted.error());
    return spoken_name(function);
  }
  if (auto it = std::ranges::find(kChordActions, function,
                                  &std::pair<std::string_view, std::vector<std::string>>::first);
      it != std::end(kChordActions)) {
    return send_key_chord(it->second, host.keyboard);
  }
  if (function == "sleep_display") {
    auto child = start_child(host.display_sleep, ChildStreams::kInherited);
    if (!child) return std::unexpected("Couldn't put the display to sleep.");
    leave_to_run(std::move(*child));
    return spoken_name(function);
  }
  return std::unexpected("Don't know the system action \"" + function + "\".");
}

}  // namespace glidemark::actions
