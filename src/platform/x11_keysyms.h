// How the host's key values become X keysyms: the virtual key codes of the ANSI layout, the
// modifier flags and the NX system-key types. Pure tables; any thread may call.
//
// Modifiers: Command is Super_L, Control is Control_L, Alternate is Alt_L, Shift is Shift_L.
// The secondary-function flag (fn) has no X counterpart and maps to nothing: "fn"+"f11" posts a
// plain F11, which is what the chord means on a keyboard without a media layer.
#pragma once

#include <X11/X.h>

#include <cstdint>
#include <optional>
#include <span>

namespace glidemark::platform {

// The keysym of a virtual key code, or none for a code Glidemark never posts.
[[nodiscard]] std::optional<KeySym> keysym_for_key_code(std::uint16_t key_code);

// The XF86 keysym of an NX system-key type (0 sound up ... 18 previous), or none.
[[nodiscard]] std::optional<KeySym> keysym_for_system_key(int key_type);

struct ModifierKeysym {
  std::uint64_t flag;
  KeySym keysym;
};

// The modifier keys in the order they are pressed: Control, Alt, Shift, Super.
[[nodiscard]] std::span<const ModifierKeysym> modifier_keysyms();

}  // namespace glidemark::platform
