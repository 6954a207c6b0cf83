// The invoke key: a secret the page bridge presents with every call, so that only the bridge
// the shell injected into its own pages can reach the command dispatcher. 16 random bytes from
// the kernel, written as 20 base-85 characters (the Z85 alphabet, which needs no escaping inside
// a JSON string). Any thread may call.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace glidemark::shell {

// Z85 text of `bytes`, whose length must be a multiple of 4: every 4 bytes, read as a big-endian
// number, become 5 characters.
[[nodiscard]] std::string base85_encode(std::span<const std::uint8_t> bytes);

// A new key of 16 bytes from getrandom(2). Ends the process when the kernel gives no randomness.
[[nodiscard]] std::string generate_invoke_key();

// Whether `presented` is `key`, compared in time that does not depend on where they differ.
[[nodiscard]] bool invoke_key_matches(std::string_view key, std::string_view presented);

}  // namespace glidemark::shell
