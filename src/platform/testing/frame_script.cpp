/*
 * Reads one frame line by splitting it on blanks and converting each word whole with
 * std::from_chars. The first word must be a wait of zero or more, and the rest are taken three at
 * a time as id, x and y, each becoming a touching contact record. A leftover or unreadable word
 * refuses the line with a message that quotes it.
 */
#include "platform/testing/frame_script.h"

#include <charconv>
#include <cstdint>
#include <system_error>

namespace glidemark::platform::testing {

namespace {

// Only space, tab, CR and LF separate words, so a line still holding its newline splits cleanly.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Skips runs of blanks and never yields an empty word: "  8\t3 0.1\r" gives "8", "3" and "0.1".
std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && is_blank(line[at])) ++at;
    const std::size_t start = at;
    while (at < line.size() && !is_blank(line[at])) ++at;
    if (at > start) words.push_back(line.substr(start, at - start));
  }
  return words;
}

// The whole word as a number of type T, or nothing.
template <typename T>
std::optional<T> number_of(std::string_view word) {
  T value{};
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // Requiring the parse to reach the word's end refuses partial reads: "1.5" read as int32 stops
  // at "." and fails. A value out of range fails with result_out_of_range.
  if (error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
  return value;
}

}  // namespace

std::expected<std::optional<ScriptedFrame>, std::string> read_frame_line(std::string_view line) {
  const std::vector<std::string_view> words = words_of(line);
  // "#" counts only at the start of the first word, after any leading blanks, so "  #10 1 0 0"
  // holds no frame.
  if (words.empty() || words.front().starts_with('#')) return std::nullopt;
  auto refuse = [&](const char* why) {
    return std::unexpected("The frame line \"" + std::string(line) + "\" " + why + ".");
  };

  const auto wait = number_of<std::int64_t>(words.front());
  if (!wait || *wait < 0) return refuse("does not start with a wait of 0 or more milliseconds");
  // The words after the wait must come to a multiple of three: "10 1 0.5" leaves two and is
  // refused, while "10" leaves none and is a frame with no finger.
  if ((words.size() - 1) % 3 != 0) return refuse("does not give each finger as id, x and y");

  ScriptedFrame frame{.wait = std::chrono::milliseconds(*wait), .contacts = {}};
  for (std::size_t i = 1; i < words.size(); i += 3) {
    const auto id = number_of<std::int32_t>(words[i]);
    const auto x = number_of<float>(words[i + 1]);
    const auto y = number_of<float>(words[i + 2]);
    if (!id || !x || !y) return refuse("holds a finger whose id, x or y is not a number");
    ContactRecord record{};
    record.identifier = *id;
    record.state = kContactTouching;
    record.x = *x;
    record.y = *y;
    frame.contacts.push_back(record);
  }
  return frame;
}

}  // namespace glidemark::platform::testing
