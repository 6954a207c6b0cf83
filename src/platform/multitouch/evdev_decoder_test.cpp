#include "platform/multitouch/evdev_decoder.h"

#include <gtest/gtest.h>
#include <linux/input.h>

#include <cstdint>
#include <optional>
#include <string>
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
InputEvent tool(std::int32_t type) { return {EV_ABS, ABS_MT_TOOL_TYPE, type}; }
InputEvent key(std::uint16_t code, std::int32_t v) { return {EV_KEY, code, v}; }
// The kernel's change of finger count: the new count's key goes down, the old one's up.
std::vector<InputEvent> count(std::uint16_t from, std::uint16_t to) {
  return {key(to, 1), key(from, 0)};
}
std::vector<InputEvent> operator+(std::vector<InputEvent> a, const std::vector<InputEvent>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
constexpr std::int32_t kUntracked = EvdevDecoder::kUntrackedIdBase;
constexpr InputEvent kReport{EV_SYN, SYN_REPORT, 0};
constexpr InputEvent kDropped{EV_SYN, SYN_DROPPED, 0};

std::vector<Contact> contacts_of(const EvdevDecoder& decoder) {
  std::vector<Contact> contacts;
  for (const ContactRecord& r : decoder.frame()) {
    EXPECT_EQ(r.state, kContactTouching);
    contacts.push_back({r.identifier, r.x, r.y, r.size});
  }
  return contacts;
}

// The frames of `events`; each time the decoder asks for the device's state it gets the next
// of `states` (nothing once they run out: the device could not be read).
Frames decode(const TouchpadAxes& axes, const std::vector<InputEvent>& events,
              const std::vector<std::optional<DeviceSnapshot>>& states = {}) {
  EvdevDecoder decoder(axes);
  Frames frames;
  std::size_t next_state = 0;
  for (const InputEvent& e : events) {
    const EvdevDecoder::Fed fed = decoder.feed(e);
    if (fed == EvdevDecoder::Fed::kNothing) continue;
    if (fed == EvdevDecoder::Fed::kNeedsState) {
      decoder.resync(next_state < states.size() ? states[next_state++] : std::nullopt);
    }
    frames.push_back(contacts_of(decoder));
  }
  EXPECT_EQ(next_state, states.size()) << "every state was asked for";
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
      // A pressure-driven BTN_TOUCH (a light press) goes off while the finger stays in its slot
      // with its id, which protocol B never sends again: the finger goes on.
      {"a slot holding its id through BTN_TOUCH 0 keeps its contact until its id goes to -1",
       {slot(0), track(1), pos_x(256), touch(1), kReport,  //
        touch(0), pos_x(512), kReport,                     // the press turns light
        pos_x(768), kReport,                               //
        touch(1), kReport,                                 // and firm again
        track(-1), touch(0), kReport},
       {{{1, 0.25f, 1.0f, 0.0f}},
        {{1, 0.5f, 1.0f, 0.0f}},
        {{1, 0.75f, 1.0f, 0.0f}},
        {{1, 0.75f, 1.0f, 0.0f}},
        {}}},
      {"BTN_TOUCH 0 with two fingers down ends neither",
       {slot(0), track(1), slot(1), track(2), kReport, touch(0), kReport, track(-1), kReport},
       {{{1, 0.0f, 1.0f, 0.0f}, {2, 0.0f, 1.0f, 0.0f}},
        {{1, 0.0f, 1.0f, 0.0f}, {2, 0.0f, 1.0f, 0.0f}},
        {{1, 0.0f, 1.0f, 0.0f}}}},
      {"events of a slot outside the device's range are ignored",
       {slot(7), track(1), pos_x(512), slot(-1), track(2), kReport},
       {{}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decode(exact_axes(), c.events), c.frames);
  }
}

// A device state: the selected slot, slots as {tracking id, x, y}, the BTN_TOOL_* count.
DeviceSnapshot state(std::int32_t current, std::vector<SlotState> slots,
                     std::int32_t fingers = 0) {
  return {.current_slot = current, .slots = std::move(slots), .tool_fingers = fingers};
}

TEST(EvdevDecoder, ResynchronisesFromTheDeviceAfterADrop) {
  struct Case {
    const char* name;
    std::vector<InputEvent> events;
    std::vector<std::optional<DeviceSnapshot>> states;
    Frames frames;
  };
  const Case cases[] = {
      {"a finger down through the drop keeps its identity and goes on moving",
       {slot(0), track(5), pos_x(256), pos_y(256), kReport,  //
        kDropped, pos_x(300), kReport,                       // the report closing the drop
        pos_x(768), kReport},                                // no tracking id again
       {state(0, {{5, 512, 256}})},
       {{{5, 0.25f, 0.75f, 0.0f}}, {{5, 0.5f, 0.75f, 0.0f}}, {{5, 0.75f, 0.75f, 0.0f}}}},
      {"only the finger that lifted during the drop ends",
       {slot(0), track(1), slot(1), track(2), pos_x(512), kReport,  //
        kDropped, kReport},
       {state(1, {{-1, 0, 0}, {2, 512, 0}})},
       {{{1, 0.0f, 1.0f, 0.0f}, {2, 0.5f, 1.0f, 0.0f}}, {{2, 0.5f, 1.0f, 0.0f}}}},
      {"a finger that lands in a lifted finger's slot during the drop is a new contact",
       {slot(0), track(1), kReport, kDropped, slot(0), kReport},
       {state(0, {{4, 256, 0}})},
       {{{1, 0.0f, 1.0f, 0.0f}}, {{4, 0.25f, 1.0f, 0.0f}}}},
      {"events from the drop to its closing report are not played",
       {slot(0), track(1), kReport, kDropped, track(-1), slot(1), track(9), kReport},
       {state(0, {{1, 0, 0}})},
       {{{1, 0.0f, 1.0f, 0.0f}}, {{1, 0.0f, 1.0f, 0.0f}}}},
      {"a device that cannot be read ends every contact",
       {slot(0), track(1), kReport, kDropped, kReport, pos_x(512), kReport},
       {std::nullopt},
       {{{1, 0.0f, 1.0f, 0.0f}}, {}, {}}},
      {"the finger count of the state counts too",
       {kDropped, kReport},
       {state(0, {{3, 512, 512}}, 3)},
       {{{3, 0.5f, 0.5f, 0.0f}, {kUntracked, 0.5f, 0.5f, 0.0f},
         {kUntracked + 1, 0.5f, 0.5f, 0.0f}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decode(exact_axes(), c.events, c.states), c.frames);
  }
}

// A slot switch lost in the dropped run: the kernel does not repeat ABS_MT_SLOT for the slot
// it selected last, so without the device's selection the next events land on the wrong
// finger: the lift would end the finger that stays and keep the one that went.
TEST(EvdevDecoder, AfterADropEventsGoToTheSlotTheDeviceSelected) {
  const Frames frames = decode(
      exact_axes(),
      {slot(0), track(1), pos_x(256), slot(1), track(2), pos_x(768), kReport,  // slot 1 selected
       kDropped, slot(0), pos_x(300), kReport,  // the switch to slot 0 is lost with the drop
       track(-1), kReport,                      // the finger in slot 0 lifts
       track(3), pos_x(128), kReport},          // and touches again, in its own slot
      {state(0, {{1, 300, 0}, {2, 768, 0}})});
  EXPECT_EQ(frames, (Frames{{{1, 0.25f, 1.0f, 0.0f}, {2, 0.75f, 1.0f, 0.0f}},
                            {{1, 300 / 1024.0f, 1.0f, 0.0f}, {2, 0.75f, 1.0f, 0.0f}},
                            {{2, 0.75f, 1.0f, 0.0f}},
                            {{3, 0.125f, 1.0f, 0.0f}, {2, 0.75f, 1.0f, 0.0f}}}));
}

TEST(EvdevDecoder, SeedsTheSlotsFromTheDeviceWhenOpened) {
  EvdevDecoder decoder(exact_axes());
  decoder.resync(state(1, {{-1, 0, 0}, {6, 512, 256}}));
  EXPECT_EQ(contacts_of(decoder), (std::vector<Contact>{{6, 0.5f, 0.75f, 0.0f}}));
  // The finger down before the open moves on; its slot, selected at open, needs no switch.
  ASSERT_EQ(decoder.feed(pos_x(768)), EvdevDecoder::Fed::kNothing);
  ASSERT_EQ(decoder.feed(kReport), EvdevDecoder::Fed::kFrame);
  EXPECT_EQ(contacts_of(decoder), (std::vector<Contact>{{6, 0.75f, 0.75f, 0.0f}}));
}

TEST(EvdevDecoder, CountsTheFingersTheSlotsDoNotTrack) {
  TouchpadAxes two_slots = exact_axes();
  two_slots.slot_count = 2;
  const auto two_down = std::vector<InputEvent>{slot(0), track(1), pos_x(256), pos_y(256),
                                                slot(1), track(2), pos_x(768), pos_y(768),
                                                key(BTN_TOOL_DOUBLETAP, 1), kReport};
  struct Case {
    const char* name;
    std::vector<InputEvent> events;
    Frames frames;
  };
  const Case cases[] = {
      {"a third and a fourth finger stand at the first finger and keep their identities",
       two_down + count(BTN_TOOL_DOUBLETAP, BTN_TOOL_TRIPLETAP) +
           std::vector<InputEvent>{kReport, slot(0), pos_x(512), kReport} +
           count(BTN_TOOL_TRIPLETAP, BTN_TOOL_QUADTAP) + std::vector<InputEvent>{kReport},
       {{{1, 0.25f, 0.75f, 0.0f}, {2, 0.75f, 0.25f, 0.0f}},
        {{1, 0.25f, 0.75f, 0.0f}, {2, 0.75f, 0.25f, 0.0f}, {kUntracked, 0.25f, 0.75f, 0.0f}},
        {{1, 0.5f, 0.75f, 0.0f}, {2, 0.75f, 0.25f, 0.0f}, {kUntracked, 0.5f, 0.75f, 0.0f}},
        {{1, 0.5f, 0.75f, 0.0f},
         {2, 0.75f, 0.25f, 0.0f},
         {kUntracked, 0.5f, 0.75f, 0.0f},
         {kUntracked + 1, 0.5f, 0.75f, 0.0f}}}},
      {"an untracked finger that lifts and lands again is a new contact",
       two_down + count(BTN_TOOL_DOUBLETAP, BTN_TOOL_TRIPLETAP) + std::vector<InputEvent>{kReport} +
           count(BTN_TOOL_TRIPLETAP, BTN_TOOL_DOUBLETAP) + std::vector<InputEvent>{kReport} +
           count(BTN_TOOL_DOUBLETAP, BTN_TOOL_TRIPLETAP) + std::vector<InputEvent>{kReport},
       {{{1, 0.25f, 0.75f, 0.0f}, {2, 0.75f, 0.25f, 0.0f}},
        {{1, 0.25f, 0.75f, 0.0f}, {2, 0.75f, 0.25f, 0.0f}, {kUntracked, 0.25f, 0.75f, 0.0f}},
        {{1, 0.25f, 0.75f, 0.0f}, {2, 0.75f, 0.25f, 0.0f}},
        {{1, 0.25f, 0.75f, 0.0f},
         {2, 0.75f, 0.25f, 0.0f},
         {kUntracked + 1, 0.25f, 0.75f, 0.0f}}}},
      {"five fingers on two slots",
       two_down + count(BTN_TOOL_DOUBLETAP, BTN_TOOL_QUINTTAP) + std::vector<InputEvent>{kReport},
       {{{1, 0.25f, 0.75f, 0.0f}, {2, 0.75f, 0.25f, 0.0f}},
        {{1, 0.25f, 0.75f, 0.0f},
         {2, 0.75f, 0.25f, 0.0f},
         {kUntracked, 0.25f, 0.75f, 0.0f},
         {kUntracked + 1, 0.25f, 0.75f, 0.0f},
         {kUntracked + 2, 0.25f, 0.75f, 0.0f}}}},
      {"the count adds nothing while the slots hold every finger",
       {slot(0), track(1), key(BTN_TOOL_FINGER, 1), kReport},
       {{{1, 0.0f, 1.0f, 0.0f}}}},
      {"a count without a tracked finger has no place to put one",
       {key(BTN_TOOL_TRIPLETAP, 1), kReport},
       {{}}},
      {"every finger lifts: the untracked ones go with them",
       two_down + count(BTN_TOOL_DOUBLETAP, BTN_TOOL_TRIPLETAP) +
           std::vector<InputEvent>{slot(0), track(-1), slot(1), track(-1), touch(0),
                                   key(BTN_TOOL_TRIPLETAP, 0), kReport},
       {{{1, 0.25f, 0.75f, 0.0f}, {2, 0.75f, 0.25f, 0.0f}}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decode(two_slots, c.events), c.frames);
  }
}

TEST(EvdevDecoder, PalmsAndPensAreNoFingers) {
  const Frames frames = decode(
      exact_axes(),
      std::vector<InputEvent>{slot(0), track(1), pos_x(256), slot(1), track(2), tool(MT_TOOL_PALM), pos_x(768), slot(2),
       track(3), tool(MT_TOOL_PEN), key(BTN_TOOL_TRIPLETAP, 1), kReport,  // the count has all 3
       slot(1), tool(MT_TOOL_FINGER), kReport,                            // the palm is a finger
       track(-1)} + count(BTN_TOOL_TRIPLETAP, BTN_TOOL_DOUBLETAP) +
          std::vector<InputEvent>{kReport, track(4)} +  // a new contact keeps the slot's type
          count(BTN_TOOL_DOUBLETAP, BTN_TOOL_TRIPLETAP) + std::vector<InputEvent>{kReport});
  EXPECT_EQ(frames, (Frames{{{1, 0.25f, 1.0f, 0.0f}},
                            {{1, 0.25f, 1.0f, 0.0f}, {2, 0.75f, 1.0f, 0.0f}},
                            {{1, 0.25f, 1.0f, 0.0f}},
                            {{1, 0.25f, 1.0f, 0.0f}, {4, 0.75f, 1.0f, 0.0f}}}));
}

TEST(EvdevDecoder, ASemiMultitouchPadIsOneFingerAtTheBoxCentrePlusTheCount) {
  TouchpadAxes axes = exact_axes();
  axes.slot_count = 2;
  axes.semi_mt = true;
  const Frames frames =
      decode(axes, std::vector<InputEvent>{slot(0), track(1), pos_x(256), pos_y(256),
                                           key(BTN_TOOL_FINGER, 1), kReport, slot(1), track(2),
                                           pos_x(768), pos_y(512)} +
                       count(BTN_TOOL_FINGER, BTN_TOOL_DOUBLETAP) + std::vector<InputEvent>{kReport} +
                       count(BTN_TOOL_DOUBLETAP, BTN_TOOL_TRIPLETAP) + std::vector<InputEvent>{kReport});
  EXPECT_EQ(frames, (Frames{{{1, 0.25f, 0.75f, 0.0f}},
                            {{1, 0.5f, 0.625f, 0.0f}, {kUntracked, 0.5f, 0.625f, 0.0f}},
                            {{1, 0.5f, 0.625f, 0.0f},
                             {kUntracked, 0.5f, 0.625f, 0.0f},
                             {kUntracked + 1, 0.5f, 0.625f, 0.0f}}}));
}

// Real pads report values past the range they advertise. Scaled by a range with room for that,
// the motion past the advertised edge is kept, a position maps to the same output before and
// after it (no jump in the middle of a drawing), and only a value past the room stays at the
// edge.
TEST(EvdevDecoder, ValuesPastTheAdvertisedRangeKeepTheirMotionWithoutAJump) {
  // The scale's range with its room, 0..1024, for a pad that advertises about 60..960.
  TouchpadAxes axes;
  axes.x = {0, 1024};
  axes.y = {0, 1024};
  axes.slot_count = 1;
  const Frames frames =
      decode(axes, {track(1), pos_x(960), pos_y(64), kReport,  // the advertised corner
                    pos_x(992), pos_y(32), kReport,            // past it: still moving
                    pos_x(1024), pos_y(0), kReport,            // the end of the room
                    pos_x(1100), pos_y(-50), kReport,          // past the room: at the edge
                    pos_x(960), pos_y(64), kReport,            // back: where it was before
                    pos_x(512), pos_y(512), kReport});
  EXPECT_EQ(frames, (Frames{{{1, 0.9375f, 0.9375f, 0.0f}},
                            {{1, 0.96875f, 0.96875f, 0.0f}},
                            {{1, 1.0f, 1.0f, 0.0f}},
                            {{1, 1.0f, 1.0f, 0.0f}},
                            {{1, 0.9375f, 0.9375f, 0.0f}},
                            {{1, 0.5f, 0.5f, 0.0f}}}));
}

TEST(EvdevDecoder, OverrunRoomIsASixteenthPastEachEnd) {
  struct Case {
    AxisRange advertised;
    AxisRange scaled;
  };
  const Case cases[] = {
      {{64, 960}, {8, 1016}},
      {{0, 1600}, {-100, 1700}},
      {{-4000, 4000}, {-4500, 4500}},
      {{5, 5}, {5, 5}},  // degenerate: nothing to widen
      {{10, 0}, {10, 0}},
      {{INT32_MIN, INT32_MAX}, {INT32_MIN, INT32_MAX}},  // kept within what a device reports
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.advertised.minimum) + ".." +
                 std::to_string(c.advertised.maximum));
    const AxisRange got = with_overrun_room(c.advertised);
    EXPECT_EQ(got.minimum, c.scaled.minimum);
    EXPECT_EQ(got.maximum, c.scaled.maximum);
  }
}

TEST(EvdevDecoder, StartsOnTheSlotSelectedWhenTheDeviceWasOpened) {
  TouchpadAxes axes = exact_axes();
  axes.current_slot = 3;
  EXPECT_EQ(decode(axes, {track(4), pos_x(512), kReport}), (Frames{{{4, 0.5f, 1.0f, 0.0f}}}));
}

TEST(EvdevDecoder, ScalesByTheAxisRanges) {
  TouchpadAxes axes;
  axes.x = {-100, 100};
  axes.y = {1000, 3000};
  axes.slot_count = 4;  // no touch major: sizes are 0
  const Frames frames =
      decode(axes, {slot(0), track(1), pos_x(-100), pos_y(1500), slot(1), track(2), pos_x(100),
                    pos_y(1000), slot(2), track(3), pos_x(50), pos_y(3000), kReport});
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
