#include "app/hotkey.h"

#include <optional>
#include <string_view>
#include <vector>

#include "actions/key_names.h"
#include "app/app_state.h"
#include "app/command_host.h"
#include "app/gesture_pause.h"
#include "platform/keyboard.h"
#include "recognizer/json_text.h"
#include "recognizer/key_labels.h"

namespace glidemark::app {

namespace {

std::string ascii_lower(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

// The modifiers a global shortcut can carry; the fn flag has no system-wide counterpart.
std::optional<std::uint64_t> shortcut_modifier(std::string_view lowered) {
  auto flag = actions::modifier_flag_for_name(lowered);
  if (!flag || *flag == platform::kFlagSecondaryFn) return std::nullopt;
  return flag;
}

// The function keys ("f1" to "f12"), the only keys a global shortcut may take without Ctrl, Alt
// or Super: no application types them.
bool is_function_key(std::string_view lowered) {
  return lowered.size() >= 2 && lowered.front() == 'f' &&
         lowered.find_first_not_of("0123456789", 1) == std::string_view::npos;
}

constexpr std::uint64_t kTakingModifiers =
    platform::kFlagControl | platform::kFlagAlternate | platform::kFlagCommand;

// The shortcut as a key recorder names a chord: the modifiers in the order cmd, ctrl, alt,
// shift, then the key as the text names it, in lower case; a JSON array.
std::string recorded_keys_json(const platform::Shortcut& shortcut, const std::string& text) {
  recognizer::Json keys = recognizer::Json::array();
  const std::pair<std::uint64_t, const char*> modifiers[] = {{platform::kFlagCommand, "cmd"},
                                                             {platform::kFlagControl, "ctrl"},
                                                             {platform::kFlagAlternate, "alt"},
                                                             {platform::kFlagShift, "shift"}};
  for (const auto& [flag, name] : modifiers) {
    if (shortcut.flags & flag) keys.push_back(name);
  }
  keys.push_back(ascii_lower(std::string_view(text).substr(text.rfind('+') + 1)));
  return keys.dump();
}

}  // namespace

std::expected<platform::Shortcut, std::string> parse_hotkey(const std::string& text) {
  auto refuse = [&] {
    return std::unexpected("\"" + text + "\" isn't a shortcut Glidemark understands.");
  };
  platform::Shortcut shortcut;
  std::string_view rest = text;
  while (true) {
    auto plus = rest.find('+');
    std::string token = ascii_lower(rest.substr(0, plus));
    if (plus == std::string_view::npos) {
      auto key = actions::key_code_for_name(token);
      if (!key) return refuse();
      if ((shortcut.flags & kTakingModifiers) == 0 && !is_function_key(token)) {
        return std::unexpected("\"" + text +
                               "\" needs Ctrl, Alt or Super: on its own it would take that key "
                               "from every application.");
      }
      shortcut.key_code = *key;
      return shortcut;
    }
    auto flag = shortcut_modifier(token);
    if (!flag) return refuse();
    shortcut.flags |= *flag;
    rest.remove_prefix(plus + 1);
  }
}

std::expected<void, std::string> register_hotkey(const std::shared_ptr<platform::AppHandle>& app,
                                                 const std::string& text) {
  auto shortcut = parse_hotkey(text);
  if (!shortcut) return std::unexpected(shortcut.error());
  auto& shortcuts = app->global_shortcuts();
  (void)shortcuts.unregister_all();
  // The handler lives in the shell that the handle owns: a weak reference breaks that cycle.
  std::weak_ptr<platform::AppHandle> weak_app = app;
  auto registered = shortcuts.register_shortcut(
      *shortcut, [weak_app, keys = recorded_keys_json(*shortcut, text)](platform::ShortcutState s) {
        auto locked = weak_app.lock();
        if (!locked) return;
        // The grab keeps the press from the page, so a key recorder listening there gets it
        // from here, as the chord it records, instead of an overlay it never asked for.
        if (s == platform::ShortcutState::pressed && locked->is_listened(kHotkeyPressed)) {
          (void)locked->emit(kHotkeyPressed, keys);
          return;
        }
        on_hotkey(locked, s);
      });
  if (!registered) {
    return std::unexpected("Couldn't register " + text + ": it may already be taken. (" +
                           registered.error() + ")");
  }
  return {};
}

std::string linux_shortcut_name(const std::string& text) {
  std::vector<std::string> parts;
  std::string_view rest = text;
  for (auto plus = rest.find('+'); plus != std::string_view::npos; plus = rest.find('+')) {
    parts.emplace_back(rest.substr(0, plus));
    rest.remove_prefix(plus + 1);
  }
  parts.emplace_back(rest);
  return recognizer::chord_label(parts);
}

std::string hotkey_taken_message(const std::string& text) {
  return linux_shortcut_name(text) +
         " isn't active because another program (often the window manager) holds it; choose "
         "another shortcut.";
}

std::expected<void, std::string> apply_hotkey(const std::shared_ptr<platform::AppHandle>& app,
                                              AppState& state, const std::string& text) {
  auto registered = register_hotkey(app, text);
  std::optional<std::string> error;
  if (!registered) {
    auto parsed = parse_hotkey(text);
    error = parsed ? hotkey_taken_message(text) : parsed.error();
  }
  bool changed = false;
  state.hotkey_error.update([&](std::optional<std::string> before) {
    changed = before != error;
    return error;
  });
  if (changed) (void)app->emit("status:changed", "null");
  return registered;
}

void on_hotkey(const std::shared_ptr<platform::AppHandle>& app, platform::ShortcutState state) {
  if (state == platform::ShortcutState::released) return;
  auto app_state = required_state(*app, "the hotkey");
  if (app_state->recording.get()) return;
  auto config = app_state->runtime->effective_config();
  if (config.fingers_trigger) return;
  if (app_state->runtime->is_armed()) {
    app_state->runtime->disarm();
    dismiss_overlay(*app, *app_state);
    return;
  }
  if (config.paused) return;
  app_state->runtime->arm();
  app_state->overlay->show_hud();
  (void)app->emit("hud:armed", "null");
  // Without capture no loop lapses the arm: the overlay (which shows the capture error) goes
  // away here after the same lapse, unless the arm was used up or replaced meanwhile.
  if (!app_state->capture_error.get()) return;
  const auto armed_at = app_state->runtime->armed_at();
  std::weak_ptr<platform::AppHandle> weak_app = app;
  command_host(*app)->run_later(capture::kArmLapse, [weak_app, app_state, armed_at] {
    auto locked = weak_app.lock();
    if (!locked || !armed_at || app_state->runtime->armed_at() != armed_at) return;
    app_state->runtime->disarm();
    dismiss_overlay(*locked, *app_state);
  });
}

}  // namespace glidemark::app
