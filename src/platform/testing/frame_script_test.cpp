/*
 * Checks read_frame_line against three tables: lines that read, lines that hold no frame, and
 * lines it refuses. Each case runs under SCOPED_TRACE so a failure names its line. Read frames are
 * compared as (id, x, y) tuples, with each record's state checked on its own to be touching.
 * Refusals must match the whole message exactly, quotes included.
 */
#include "platform/testing/frame_script.h"

#include <gtest/gtest.h>

#include <tuple>

namespace glidemark::platform::testing {
namespace {

using Finger = std::tuple<std::int32_t, float, float>;

// Flattens each record to a tuple so whole frames compare with one EXPECT_EQ, checking on the way
// that every record is touching.
std::vector<Finger> fingers_of(const ScriptedFrame& frame) {
  std::vector<Finger> fingers;
  for (const ContactRecord& record : frame.contacts) {
    EXPECT_EQ(record.state, kContactTouching);
    fingers.emplace_back(record.identifier, record.x, record.y);
  }
  return fingers;
}

TEST(ReadFrameLine, ReadsTheWaitAndEveryFingerInOrder) {
  struct Case {
    const char* line;
    std::int64_t wait_ms;
    std::vector<Finger> fingers;
  };
  // The third case mixes tabs, runs of spaces and a trailing CR, and gives a negative id, which
  // the reader accepts.
  const Case cases[] = {
      {"10", 10, {}},
      {"0 1 0.25 0.75", 0, {{1, 0.25f, 0.75f}}},
      {"  8\t3 0.1 0.2   -2 1 0\r", 8, {{3, 0.1f, 0.2f}, {-2, 1.0f, 0.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto frame = read_frame_line(c.line);
    ASSERT_TRUE(frame.has_value()) << frame.error();
    ASSERT_TRUE(frame->has_value());
    EXPECT_EQ((*frame)->wait.count(), c.wait_ms);
    EXPECT_EQ(fingers_of(**frame), c.fingers);
  }
}

TEST(ReadFrameLine, BlankAndCommentLinesHoldNoFrame) {
  for (const char* line : {"", "   ", "# a circle, drawn slowly", "  #10 1 0 0"}) {
    SCOPED_TRACE(line);
    auto frame = read_frame_line(line);
    ASSERT_TRUE(frame.has_value()) << frame.error();
    EXPECT_FALSE(frame->has_value());
  }
}

TEST(ReadFrameLine, RefusesALineThatDoesNotRead) {
  struct Case {
    const char* line;
    const char* why;
  };
  // "10 1.5 0.5 0.5" has the right group size but fails because its id must read whole as an
  // int32.
  const Case cases[] = {
      {"-1", "does not start with a wait of 0 or more milliseconds"},
      {"soon 1 0.5 0.5", "does not start with a wait of 0 or more milliseconds"},
      {"10 1 0.5", "does not give each finger as id, x and y"},
      {"10 1 0.5 0.5 2", "does not give each finger as id, x and y"},
      {"10 1 left 0.5", "holds a finger whose id, x or y is not a number"},
      {"10 1.5 0.5 0.5", "holds a finger whose id, x or y is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto frame = read_frame_line(c.line);
    ASSERT_FALSE(frame.has_value());
    EXPECT_EQ(frame.error(), "The frame line \"" + std::string(c.line) + "\" " + c.why + ".");
  }
}

}  // namespace
}  // namespace glidemark::platform::testing
