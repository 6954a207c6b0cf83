// The names a key chord is written with: the modifier names with the event flag each sets, and
// the 87 key names with the virtual key code of that key on the ANSI layout. Names are looked
// up already lower-cased and otherwise exactly (no trimming). Pure tables; any thread may call.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace glidemark::actions {

struct KeyName {
  std::string_view name;
  std::uint16_t key_code;
};

// The event flag of a modifier name ("cmd", "ctrl", "alt", "shift", "fn" and their synonyms).
[[nodiscard]] std::optional<std::uint64_t> modifier_flag_for_name(std::string_view lowered);

// The virtual key code of a key name ("a", "4", "return", "f11", "[" ...).
[[nodiscard]] std::optional<std::uint16_t> key_code_for_name(std::string_view lowered);

// Every key name, for checks over the whole table.
[[nodiscard]] std::span<const KeyName> key_names();

}  // namespace glidemark::actions
