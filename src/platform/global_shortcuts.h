// The global-shortcut facility: one system-wide key chord that reaches the program whatever
// window has the keyboard focus. The shell implements it (on X11 through a passive key grab);
// tests use the recording fake of testing/recording_app_handle.h.
//
// Thread-safety: every member may be called from any thread; the registration itself runs on
// the main thread and the caller waits for its outcome. Handlers run on the main thread.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <string>

namespace glidemark::platform {

// A parsed shortcut in the host's values: the modifier event flags of keyboard.h (kFlagCommand,
// kFlagControl, kFlagAlternate, kFlagShift) and the virtual key code of its one key.
struct Shortcut {
  std::uint64_t flags = 0;
  std::uint16_t key_code = 0;

  friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

enum class ShortcutState { pressed, released };

// Called for the edges of a press of the registered shortcut. Some hosts report presses only.
using ShortcutHandler = std::function<void(ShortcutState)>;

class GlobalShortcuts {
 public:
  virtual ~GlobalShortcuts() = default;

  // Removes every shortcut the program registered. Failure: the facility's own message.
  virtual std::expected<void, std::string> unregister_all() = 0;

  // Registers `shortcut` with `handler`. Failure (the chord is held by another client, or the
  // host cannot express it): the facility's own message; nothing is registered then.
  virtual std::expected<void, std::string> register_shortcut(const Shortcut& shortcut,
                                                             ShortcutHandler handler) = 0;
};

}  // namespace glidemark::platform
