/*
 * Maps key names to display labels: a lowercased copy of the name is looked up in a constant alias
 * table, and a name not found there keeps its own text with the first character upper-cased.
 * chord_label applies the same mapping to each key and joins the results.
 */
#include "recognizer/key_labels.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace glidemark::recognizer {
namespace {

// Lookups compare against a lowercased name, so every first element must be lowercase or it can
// never match.
constexpr std::pair<std::string_view, std::string_view> kLabels[] = {
    {"cmd", "Super"},         {"command", "Super"},    {"meta", "Super"},
    {"super", "Super"},       {"ctrl", "Ctrl"},        {"control", "Ctrl"},
    {"alt", "Alt"},           {"option", "Alt"},       {"opt", "Alt"},
    {"shift", "Shift"},       {"fn", "Fn"},            {"function", "Fn"},
    {"enter", "Enter"},       {"return", "Enter"},     {"space", "Space"},
    {"tab", "Tab"},           {"escape", "Esc"},       {"esc", "Esc"},
    // Both name the key that deletes backwards, which is what a chord sends for them.
    {"delete", "Backspace"},  {"backspace", "Backspace"}, {"forwarddelete", "Delete"},
    {"up", "Up"},             {"down", "Down"},        {"left", "Left"},
    {"right", "Right"},       {"pageup", "Page Up"},   {"pagedown", "Page Down"},
};

// Only A to Z change, so bytes of multi-byte UTF-8 pass unchanged.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string key_label(std::string_view name) {
  std::string lowered(name);
  std::ranges::transform(lowered, lowered.begin(), ascii_lower);
  const auto it = std::ranges::find(kLabels, lowered, &std::pair<std::string_view, std::string_view>::first);
  if (it != std::end(kLabels)) return std::string(it->second);
  std::string label(name);
  // Only the first byte changes: "HOME" stays "HOME", "pageUp" gives "Page Up" through the table.
  if (!label.empty()) label[0] = ascii_upper(label[0]);
  return label;
}

std::string chord_label(const std::vector<std::string>& keys) {
  std::string joined;
  for (const auto& key : keys) {
    // The separator depends on text already joined, so an empty label at the front adds neither
    // text nor "+": {"", "a"} gives "A".
    if (!joined.empty()) joined += '+';
    joined += key_label(key);
  }
  return joined;
}

}  // namespace glidemark::recognizer
