#include "shell/keybinder_shortcuts.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <keybinder.h>

#include <string_view>

#include "platform/x11_keysyms.h"
#include "shell/main_thread.h"
#include "shell/quiet_warnings.h"

namespace glidemark::shell {

std::expected<std::string, std::string> accelerator_for(const platform::Shortcut& shortcut) {
  std::string accelerator;
  for (const platform::ModifierKeysym& modifier : platform::modifier_keysyms()) {
    if ((shortcut.flags & modifier.flag) == 0) continue;
    switch (modifier.keysym) {
      case XK_Control_L: accelerator += "<Control>"; break;
      case XK_Alt_L: accelerator += "<Alt>"; break;
      case XK_Shift_L: accelerator += "<Shift>"; break;
      case XK_Super_L: accelerator += "<Super>"; break;
      default: break;
    }
  }
  const auto keysym = platform::keysym_for_key_code(shortcut.key_code);
  const char* name = keysym ? XKeysymToString(*keysym) : nullptr;
  if (!name) {
    return std::unexpected("the key code " + std::to_string(shortcut.key_code) +
                           " has no X11 key");
  }
  return accelerator + name;
}

namespace {

// keybinder_bind without the warning keybinder writes of its own ("Binding '<Alt>space'
// failed!") when a grab is refused: the failure reaches the caller as a value, which the program
// reports in its own words. Main thread.
bool bind_quietly(const std::string& accelerator, KeybinderHandler handler, void* data) {
  gboolean bound = FALSE;
  run_without_warning(
      [](std::string_view text) {
        return text.starts_with("Binding '") && text.ends_with("' failed!");
      },
      [&] { bound = keybinder_bind(accelerator.c_str(), handler, data); });
  return bound;
}

}  // namespace

KeybinderShortcuts::KeybinderShortcuts() {
  keybinder_init();
  // An accelerator names a physical key and the modifiers held with it. In keybinder's default
  // "cooked" mode a press is matched by the symbol the modifiers produce, so Shift+G arrives as
  // "G" without Shift and no shortcut holding Shift with a letter would ever fire.
  keybinder_set_use_cooked_accelerators(FALSE);
}

KeybinderShortcuts::~KeybinderShortcuts() { (void)unregister_all(); }

void KeybinderShortcuts::on_key(const char*, void* binding) {
  // A copy: the handler may replace the bindings while it runs.
  const platform::ShortcutHandler handler = static_cast<Binding*>(binding)->handler;
  if (handler) handler(platform::ShortcutState::pressed);
}

std::expected<void, std::string> KeybinderShortcuts::unregister_all() {
  return call_on_main_thread([this]() -> std::expected<void, std::string> {
    for (const auto& binding : bindings_) {
      keybinder_unbind_all(binding->accelerator.c_str());
    }
    bindings_.clear();
    return {};
  });
}

std::expected<void, std::string> KeybinderShortcuts::register_shortcut(
    const platform::Shortcut& shortcut, platform::ShortcutHandler handler) {
  auto accelerator = accelerator_for(shortcut);
  if (!accelerator) return std::unexpected(accelerator.error());
  return call_on_main_thread(
      [this, accelerator = std::move(*accelerator),
       handler = std::move(handler)]() mutable -> std::expected<void, std::string> {
        auto binding = std::make_unique<Binding>(Binding{accelerator, std::move(handler)});
        if (!bind_quietly(accelerator, &KeybinderShortcuts::on_key, binding.get())) {
          return std::unexpected("another program holds " + accelerator);
        }
        bindings_.push_back(std::move(binding));
        return {};
      });
}

}  // namespace glidemark::shell
