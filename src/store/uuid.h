// Random (version 4) UUIDs for new binding ids. Any thread may call these.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace glidemark::store {

// A new UUID from 16 bytes of the system's entropy source (getrandom), as 36 characters of
// lower-case hexadecimal in groups of 8, 4, 4, 4 and 12 joined by "-". When the entropy
// source fails the process ends with a diagnostic line: ids must never repeat.
[[nodiscard]] std::string new_uuid();

// The text form of a version-4 UUID made from `bytes`: the version nibble is set to 4 and the
// two top bits of byte 8 to 1 and 0 (the RFC 4122 variant) before formatting.
[[nodiscard]] std::string format_uuid_v4(std::array<std::uint8_t, 16> bytes);

}  // namespace glidemark::store
