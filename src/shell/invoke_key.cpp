/*
 * Makes and checks the invoke key: generate_invoke_key fills 16 bytes from getrandom and passes
 * them to base85_encode, which turns each 4-byte group into 5 alphabet characters, so a key is 20
 * characters long. invoke_key_matches compares a presented key with the window's key.
 */
#include "shell/invoke_key.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace glidemark::shell {

namespace {

constexpr std::string_view kAlphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
static_assert(kAlphabet.size() == 85);

constexpr std::size_t kKeyBytes = 16;

}  // namespace

std::string base85_encode(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size() / 4 * 5);
  for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    // The bytes are read big-endian, so the first byte feeds the most significant digits.
    std::uint32_t value = (std::uint32_t{bytes[i]} << 24) | (std::uint32_t{bytes[i + 1]} << 16) |
                          (std::uint32_t{bytes[i + 2]} << 8) | std::uint32_t{bytes[i + 3]};
    std::array<char, 5> group{};
    // Digits come out least significant first and are written from the right. For example,
    // 0xFFFFFFFF is 4294967295, which is exactly 85 × 50529027, so the last character is
    // kAlphabet[0], '0'; 50529027 then leaves 12, so the one before it is 'c'.
    for (int d = 4; d >= 0; --d) {
      group[static_cast<std::size_t>(d)] = kAlphabet[value % 85];
      value /= 85;
    }
    text.append(group.data(), group.size());
  }
  return text;
}

std::string generate_invoke_key() {
  std::array<std::uint8_t, kKeyBytes> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    // getrandom may return fewer bytes than asked for, so each call asks only for what is still
    // missing after `filled`.
    ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    // A call cut short by a signal is simply asked again.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // Any other failure, or a return of zero bytes, ends the process, because a key made from
      // partly filled bytes would not be random.
      std::fprintf(stderr, "[glidemark] no random bytes for the invoke key: %s\n",
                   std::strerror(errno));
      std::abort();
    }
    filled += static_cast<std::size_t>(got);
  }
  return base85_encode(bytes);
}

bool invoke_key_matches(std::string_view key, std::string_view presented) {
  if (key.size() != presented.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < key.size(); ++i) {
    // Every byte pair is XORed into one accumulator with no early exit, so equal-length texts take
    // the same steps wherever they first differ.
    difference |= static_cast<unsigned char>(key[i] ^ presented[i]);
  }
  return difference == 0;
}

}  // namespace glidemark::shell
