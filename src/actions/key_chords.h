// Key chords and system keys: turns a list of key names into a keyboard shortcut posted to the
// front application, and posts the volume, brightness and media keys. Called on an action
// thread; each call uses the keyboard on its own and keeps no state.
#pragma once

#include <expected>
#include <string>
#include <vector>

#include "actions/action_outcome.h"
#include "platform/keyboard.h"

namespace glidemark::actions {

// NX system-key types used by the built-in actions.
inline constexpr int kSystemKeySoundUp = 0;
inline constexpr int kSystemKeySoundDown = 1;
inline constexpr int kSystemKeyBrightnessUp = 2;
inline constexpr int kSystemKeyBrightnessDown = 3;
inline constexpr int kSystemKeyMute = 7;
inline constexpr int kSystemKeyPlay = 16;
inline constexpr int kSystemKeyNext = 17;
inline constexpr int kSystemKeyPrevious = 18;

// Why no key can be sent: keys go through the X display's XTest extension.
inline constexpr const char* kKeyboardUnreachable =
    "Keys can't be sent: this display doesn't offer XTest. Gestures that press keys need an X11 "
    "session.";

// Each name is lower-cased (full Unicode, no trimming); modifier names add their flag, any other
// name must be a key name and the last one wins. Posts the key down and then up, both with the
// flags. Success: "Sent " and the chord as Linux shows it ("Sent Ctrl+Shift+G",
// recognizer/key_labels.h). Failures, checked in this order: "This gesture has no shortcut set."
// (no names); "Don't know the key \"{name}\"." (the first unknown name, as given; nothing is
// posted); "A shortcut needs a key, not just modifiers."; `kKeyboardUnreachable`; "Couldn't send
// the shortcut." (a key-down already posted stays posted).
[[nodiscard]] ActionOutcome send_key_chord(const std::vector<std::string>& keys,
                                           platform::Keyboard& keyboard);

// Posts system key `key_type` down and then up as system-defined events. Failures: "Couldn't
// build the system key event."; "Couldn't send the system key." (a key-down already posted
// stays posted). On success the caller writes its own message.
[[nodiscard]] std::expected<void, std::string> post_system_key(int key_type,
                                                               platform::Keyboard& keyboard);

}  // namespace glidemark::actions
