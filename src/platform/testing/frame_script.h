// The text form of the frames that the played build of the multitouch framework reads from
// outside the program (frame_player.h): one frame a line,
//
//   <wait> [<id> <x> <y>]...
//
// `wait` is how many milliseconds to wait before the frame is delivered (a whole number, at
// least 0), followed by one group of three numbers per finger on the surface: its contact
// identifier (a whole number) and its position in the framework's own terms, x from 0 at the
// left edge to 1 at the right and y from 0 at the bottom edge to 1 at the top. A line with a
// wait alone is a frame with no finger down. Blank lines and lines starting with "#" hold no
// frame. Pure functions; any thread.
#pragma once

#include <chrono>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/multitouch/multitouch.h"

namespace glidemark::platform::testing {

struct ScriptedFrame {
  std::chrono::milliseconds wait{0};
  // Every record is in the touching state, with the identifier and position of its finger.
  std::vector<ContactRecord> contacts;
};

// Reads one line. Answers no frame for a blank or comment line. Fails with a text that quotes
// the line when the wait is missing or negative, a number does not read, or the numbers after
// the wait do not come in groups of three.
[[nodiscard]] std::expected<std::optional<ScriptedFrame>, std::string> read_frame_line(
    std::string_view line);

}  // namespace glidemark::platform::testing
