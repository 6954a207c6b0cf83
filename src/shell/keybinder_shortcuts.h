// The global shortcut on X11 through keybinder-3.0, which grabs the chord on the root window.
// A chord another client already grabbed cannot be bound: that is the "already taken" failure,
// answered as a value (keybinder's own warning about it is not written).
// X11 reports presses only, so the handler never sees a released edge. Any thread may call;
// binding runs on the main thread, where the handler runs too.
#pragma once

#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "platform/global_shortcuts.h"

namespace glidemark::shell {

// The keybinder accelerator of a shortcut ("<Alt>space", "<Super><Shift>k"), or why there is
// none (a key code without an X keysym).
[[nodiscard]] std::expected<std::string, std::string> accelerator_for(
    const platform::Shortcut& shortcut);

class KeybinderShortcuts final : public platform::GlobalShortcuts {
 public:
  // Starts keybinder; needs the X11 display open. Main thread.
  KeybinderShortcuts();
  ~KeybinderShortcuts() override;

  std::expected<void, std::string> unregister_all() override;
  std::expected<void, std::string> register_shortcut(const platform::Shortcut& shortcut,
                                                     platform::ShortcutHandler handler) override;

 private:
  struct Binding {
    std::string accelerator;
    platform::ShortcutHandler handler;
  };
  static void on_key(const char* accelerator, void* binding);

  // Main thread only. Each binding's address is the keybinder user data, so they stay put.
  std::vector<std::unique_ptr<Binding>> bindings_;
};

}  // namespace glidemark::shell
