#include "platform/multitouch/evdev_decoder.h"

#include <gtest/gtest.h>
#include <linux/input.h>

#include <vector>

namespace glidemark::platform {
namespace {

// What a frame's record says, with the fields the capture side reads.
struct Contact {
  std::int32_t id;
  float x;
  float y;
  float size;
  friend bool operator==(const Contact&, const Contact&) = default;
};
using Frames = std::vector<std::vector<Contact>>;

void PrintTo(const Contact& c, std::ostream* os) {
  *os << "{" << c.id << ", " << c.x << ", " << c.y << ", " << c.size << "}";
}

// Axes whose coordinates scale exactly: 0..1024 on both, touch major 0..64, five slots.
TouchpadAxes exact_axes() {
  TouchpadAxes axes;
  axes.x = {0, 1024};
  axes.y = {0, 1024};
  axes.touch_major = AxisRange{0, 64};
  axes.slot_count = 5;
  return axes;
}

InputEvent slot(std::int32_t n) { return {EV_ABS, ABS_MT_SLOT, n}; }
InputEvent track(std::int32_t id) { return {EV_ABS, ABS_MT_TRACKING_ID, id}; }
InputEvent pos_x(std::int32_t v) { return {EV_ABS, ABS_MT_POSITION_X, v}; }
InputEvent pos_y(std::int32_t v) { return {EV_ABS, ABS_MT_POSITION_Y, v}; }
InputEvent major(std::int32_t v) { return {EV_ABS, ABS_MT_TOUCH_MAJOR, v}; }
InputEvent touch(std::int32_t v) { return {EV_KEY, BTN_TOUCH, v}; }
constexpr InputEvent kReport{EV_SYN, SYN_REPORT, 0};
constexpr InputEvent kDropped{EV_SYN, SYN_DROPPED, 0};

Frames decode(const TouchpadAxes& axes, const std::vector<InputEvent>& events) {
  EvdevDecoder decoder(axes);
  Frames frames;
  for (const InputEvent& e : events) {
    if (!decoder.feed(e)) continue;
    std::vector<Contact> contacts;
    for (const ContactRecord& r : decoder.frame()) {
      EXPECT_EQ(r.state, kContactTouching);
      contacts.push_back({r.identifier, r.x, r.y, r.size});
    }
    frames.push_back(contacts);
  }
  return frames;
}

TEST(EvdevDecoder, FramesFollowTheSlots) {
  struct Case {
    const char* name;
    std::vector<InputEvent> events;
    Frames frames;
  };
  const Case cases[] = {
      {"one finger touches, moves and lifts; y is turned over",
       {slot(0), track(5), pos_x(512), pos_y(256), major(16), touch(1), kReport,  //
        pos_x(768), kReport,                                                      //
        track(-1), touch(0), kReport},
       {{{5, 0.5f, 0.75f, 0.25f}}, {{5, 0.75f, 0.75f, 0.25f}}, {}}},
      {"two fingers come in slot order; the other stays when one lifts",
       {slot(1), track(9), pos_x(0), pos_y(1024), slot(0), track(8), pos_x(1024), pos_y(0),
        kReport,  //
        slot(1), track(-1), kReport},
       {{{8, 1.0f, 1.0f, 0.0f}, {9, 0.0f, 0.0f, 0.0f}}, {{8, 1.0f, 1.0f, 0.0f}}}},
      {"events without a report make no frame", {slot(0), track(1), pos_x(512), pos_y(512)}, {}},
      {"a new contact keeps the slot's coordinates the kernel did not repeat",
       {slot(0), track(1), pos_x(256), pos_y(256), kReport, track(-1), kReport, track(2), kReport},
       {{{1, 0.25f, 0.75f, 0.0f}}, {}, {{2, 0.25f, 0.75f, 0.0f}}}},
      {"BTN_TOUCH 0 ends every contact, even without their tracking ids",
       {slot(0), track(1), slot(1), track(2), kReport, touch(0), kReport},
       {{{1, 0.0f, 1.0f, 0.0f}, {2, 0.0f, 1.0f, 0.0f}}, {}}},
      {"SYN_DROPPED forgets the fingers and discards events up to the next report",
       {slot(0), track(1), kReport, kDropped, slot(1), track(2), kReport, slot(2), track(3),
        kReport},
       {{{1, 0.0f, 1.0f, 0.0f}}, {}, {{3, 0.0f, 1.0f, 0.0f}}}},
      {"events of a slot outside the device's range are ignored",
       {slot(7), track(1), pos_x(512), slot(-1), track(2), kReport},
       {{}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decode(exact_axes(), c.events), c.frames);
  }
}

TEST(EvdevDecoder, StartsOnTheSlotSelectedWhenTheDeviceWasOpened) {
  TouchpadAxes axes = exact_axes();
  axes.current_slot = 3;
  EXPECT_EQ(decode(axes, {track(4), pos_x(512), kReport}), (Frames{{{4, 0.5f, 1.0f, 0.0f}}}));
}

TEST(EvdevDecoder, ScalesByTheAxisRangesAndClamps) {
  TouchpadAxes axes;
  axes.x = {-100, 100};
  axes.y = {1000, 3000};
  axes.slot_count = 4;  // no touch major: sizes are 0
  const Frames frames =
      decode(axes, {slot(0), track(1), pos_x(-100), pos_y(1500), slot(1), track(2), pos_x(150),
                    pos_y(0), slot(2), track(3), pos_x(50), pos_y(9000), kReport});
  EXPECT_EQ(frames,
            (Frames{{{1, 0.0f, 0.75f, 0.0f}, {2, 1.0f, 1.0f, 0.0f}, {3, 0.75f, 0.0f, 0.0f}}}));
}

TEST(EvdevDecoder, DegenerateAxesGiveZero) {
  TouchpadAxes axes;
  axes.x = {5, 5};
  axes.y = {10, 0};
  axes.slot_count = 1;
  EXPECT_EQ(decode(axes, {track(1), pos_x(7), pos_y(3), kReport}),
            (Frames{{{1, 0.0f, 1.0f, 0.0f}}}));
}

}  // namespace
}  // namespace glidemark::platform
