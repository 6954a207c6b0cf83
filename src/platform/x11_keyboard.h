// The Linux keyboard: posts key events and system-defined events through X11 XTest, after
// mapping the host's values to keysyms (x11_keysyms.h) and the keysyms to the server's keycodes.
//
// Each source and each system event uses a connection of its own, so any thread may call, and
// several at once. A key event's flags are turned into modifier keys: before the event the
// source presses the modifiers the flags name and releases those they no longer name; closing
// the source releases what it still holds.
#pragma once

#include <string>

#include "platform/keyboard.h"

namespace glidemark::platform {

class X11Keyboard final : public Keyboard {
 public:
  // `display_name` as XOpenDisplay takes it; empty for $DISPLAY.
  explicit X11Keyboard(std::string display_name = {});

  // Fails when the display cannot be opened or has no XTest extension.
  std::expected<std::unique_ptr<KeyEventSource>, std::string> open_source() override;

  // Build fails for anything but type 14, subtype 8 with a known system key and a down (0xa)
  // or up (0xb) state; posting fails when the display cannot be reached or its keyboard map
  // has no key for the keysym.
  std::expected<void, SystemEventError> post_system_event(const SystemDefinedEvent& event) override;

 private:
  // Set once at construction
  const std::string display_name_;
};

}  // namespace glidemark::platform
