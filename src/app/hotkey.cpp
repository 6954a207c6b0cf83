#include "app/hotkey.h"

#include <optional>
#include <string_view>

#include "actions/key_names.h"
#include "app/app_state.h"
#include "platform/keyboard.h"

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

// The Linux name of a modifier flag, in the words desktops show.
std::string_view linux_modifier_name(std::uint64_t flag) {
  if (flag == platform::kFlagCommand) return "Super";
  if (flag == platform::kFlagControl) return "Ctrl";
  if (flag == platform::kFlagAlternate) return "Alt";
  return "Shift";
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
  auto registered = shortcuts.register_shortcut(*shortcut, [weak_app](platform::ShortcutState s) {
    if (auto locked = weak_app.lock()) on_hotkey(*locked, s);
  });
  if (!registered) {
    return std::unexpected("Couldn't register " + text + ": it may already be taken. (" +
                           registered.error() + ")");
  }
  return {};
}

std::string linux_shortcut_name(const std::string& text) {
  std::string name;
  std::string_view rest = text;
  for (auto plus = rest.find('+'); plus != std::string_view::npos; plus = rest.find('+')) {
    const auto flag = shortcut_modifier(ascii_lower(rest.substr(0, plus)));
    name += linux_modifier_name(flag.value_or(0));
    name += '+';
    rest.remove_prefix(plus + 1);
  }
  std::string key = ascii_lower(rest);
  if (!key.empty() && key[0] >= 'a' && key[0] <= 'z') key[0] = static_cast<char>(key[0] - 'a' + 'A');
  return name + key;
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

void on_hotkey(platform::AppHandle& app, platform::ShortcutState state) {
  if (state == platform::ShortcutState::released) return;
  auto app_state = required_state(app, "the hotkey");
  if (app_state->recording.get()) return;
  auto config = app_state->runtime->effective_config();
  if (config.fingers_trigger) return;
  if (app_state->runtime->is_armed()) {
    app_state->runtime->disarm();
    (void)app.emit("hud:cancel", "null");
    app_state->overlay->hide_hud();
    return;
  }
  if (config.paused) return;
  app_state->runtime->arm();
  app_state->overlay->show_hud();
  (void)app.emit("hud:armed", "null");
}

}  // namespace glidemark::app
