/*
 * Holds two constant tables, modifier names with their event flags and key names with their
 * virtual key codes. Lookups are a linear search that matches the whole name exactly, case
 * included, so callers must lower-case names before asking. key_names() exposes the key table
 * itself for checks over all its entries.
 */
#include "actions/key_names.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/keyboard.h"

namespace glidemark::actions {
namespace {

// Several names map to one flag, so a chord that repeats synonyms ORs the same bit again and still
// sets it only once.
constexpr std::pair<std::string_view, std::uint64_t> kModifierNames[] = {
    {"cmd", platform::kFlagCommand},      {"command", platform::kFlagCommand},
    {"meta", platform::kFlagCommand},     {"super", platform::kFlagCommand},
    {"ctrl", platform::kFlagControl},     {"control", platform::kFlagControl},
    {"alt", platform::kFlagAlternate},    {"opt", platform::kFlagAlternate},
    {"option", platform::kFlagAlternate}, {"shift", platform::kFlagShift},
    {"fn", platform::kFlagSecondaryFn},   {"function", platform::kFlagSecondaryFn},
};

// kVK_ANSI_* and kVK_* codes: they follow the key positions, not the alphabet.
constexpr KeyName kKeyNames[] = {
    {"a", 0},
    {"s", 1},
    {"d", 2},
    {"f", 3},
    {"h", 4},
    {"g", 5},
    {"z", 6},
    {"x", 7},
    {"c", 8},
    {"v", 9},
    {"b", 11},
    {"q", 12},
    {"w", 13},
    {"e", 14},
    {"r", 15},
    {"y", 16},
    {"t", 17},
    {"o", 31},
    {"u", 32},
    {"i", 34},
    {"p", 35},
    {"l", 37},
    {"j", 38},
    {"k", 40},
    {"n", 45},
    {"m", 46},
    {"1", 18},
    {"2", 19},
    {"3", 20},
    {"4", 21},
    {"6", 22},
    {"5", 23},
    {"9", 25},
    {"7", 26},
    {"8", 28},
    {"0", 29},
    {"'", 39},
    {",", 43},
    {"-", 27},
    {".", 47},
    {"/", 44},
    {";", 41},
    {"=", 24},
    {"[", 33},
    {"\\", 42},
    {"]", 30},
    {"`", 50},
    {"f1", 122},
    {"f2", 120},
    {"f3", 99},
    {"f4", 118},
    {"f5", 96},
    {"f6", 97},
    {"f7", 98},
    {"f8", 100},
    {"f9", 101},
    {"f10", 109},
    {"f11", 103},
    {"f12", 111},
    {"up", 126},
    {"down", 125},
    {"left", 123},
    {"right", 124},
    {"home", 115},
    {"end", 119},
    {"pageup", 116},
    {"pagedown", 121},
    {"tab", 48},
    {"esc", 53},
    {"escape", 53},
    // Both name the main Return key, not the keypad Enter (76).
    {"return", 36},
    {"enter", 36},
    {"space", 49},
    // "delete" is the key that deletes backwards.
    {"delete", 51},
    {"backspace", 51},
    {"forwarddelete", 117},
    {"equal", 24},
    {"minus", 27},
    {"quote", 39},
    {"comma", 43},
    {"slash", 44},
    {"period", 47},
    {"semicolon", 41},
    {"backslash", 42},
    {"grave", 50},
    {"leftbracket", 33},
    {"rightbracket", 30},
};

}  // namespace

// std::ranges::find projects each pair onto its name, and the first match wins; anything not in
// the table, such as "Cmd" or "", gives nullopt.
std::optional<std::uint64_t> modifier_flag_for_name(std::string_view lowered) {
  auto it = std::ranges::find(kModifierNames, lowered,
                              &std::pair<std::string_view, std::uint64_t>::first);
  if (it == std::end(kModifierNames)) return std::nullopt;
  return it->second;
}

// The same search over kKeyNames; "esc" and "escape" both give 53 because each synonym has its own
// row.
std::optional<std::uint16_t> key_code_for_name(std::string_view lowered) {
  auto it = std::ranges::find(kKeyNames, lowered, &KeyName::name);
  if (it == std::end(kKeyNames)) return std::nullopt;
  return it->key_code;
}

// The span views the static array, so it stays valid for the whole program.
std::span<const KeyName> key_names() { return kKeyNames; }

}  // namespace glidemark::actions
