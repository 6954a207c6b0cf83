// The reader of one touchpad over a pipe that stands in for the device node, with a fake of
// the device's ioctl state: what it seeds, when it reads the state again, and how it ends.
#include "platform/multitouch/touchpad_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <unistd.h>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/unique_fd.h"

namespace glidemark::platform {
namespace {

struct Pipe {
  Pipe() {
    int fds[2];
    EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
    read_end = UniqueFd(fds[0]);
    write_end = UniqueFd(fds[1]);
  }
  void write(const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) {
      input_event raw{};
      raw.type = e.type;
      raw.code = e.code;
      raw.value = e.value;
      ASSERT_EQ(::write(write_end.get(), &raw, sizeof raw), static_cast<ssize_t>(sizeof raw));
    }
  }
  UniqueFd read_end;
  UniqueFd write_end;
};

// The device's state, as its ioctls would answer it: the states a test scripts, one per read,
// each read able to act as the device meanwhile (write the events that follow it).
class FakeDeviceState {
 public:
  void then(std::optional<DeviceSnapshot> state, std::function<void()> after = {}) {
    answers_.push_back({std::move(state), std::move(after)});
  }
  std::optional<DeviceSnapshot> read() {
    ++reads_;
    if (answers_.empty()) return std::nullopt;
    auto [state, after] = std::move(answers_.front());
    answers_.pop_front();
    if (after) after();
    return state;
  }
  int reads() const { return reads_; }

 private:
  std::deque<std::pair<std::optional<DeviceSnapshot>, std::function<void()>>> answers_;
  int reads_ = 0;
};

TouchpadAxes axes() {
  TouchpadAxes a;
  a.x = {0, 100};
  a.y = {0, 100};
  a.slot_count = 2;
  return a;
}

InputEvent event(std::uint16_t code, std::int32_t v) { return {EV_ABS, code, v}; }
constexpr InputEvent kSynReport{EV_SYN, SYN_REPORT, 0};
constexpr InputEvent kSynDropped{EV_SYN, SYN_DROPPED, 0};

// What the reader delivered: per frame, the identifiers and x positions (in hundredths).
using Seen = std::vector<std::vector<std::pair<std::int32_t, int>>>;

ReaderEnd read_all(Pipe& device, int stop_fd, FakeDeviceState& state, Seen& seen) {
  return read_touchpad(
      device.read_end.get(), stop_fd, axes(), [&] { return state.read(); },
      [&](const std::vector<ContactRecord>& frame, double) {
        std::vector<std::pair<std::int32_t, int>> contacts;
        for (const ContactRecord& r : frame) {
          contacts.emplace_back(r.identifier, static_cast<int>(r.x * 100 + 0.5f));
        }
        seen.push_back(contacts);
      });
}

TEST(TouchpadReader, SeedsFromTheDeviceAndResynchronisesAfterADrop) {
  Pipe device;
  FakeDeviceState state;
  // At open a finger already rests in slot 1, the selected one.
  state.then(DeviceSnapshot{.current_slot = 1, .slots = {{}, {.tracking_id = 7, .x = 20}}});
  device.write({event(ABS_MT_POSITION_X, 30), kSynReport,  // it moves: no tracking id, no slot
                kSynDropped, event(ABS_MT_POSITION_X, 35), kSynReport,
                event(ABS_MT_POSITION_X, 36), kSynReport});  // queued before the state is read
  // After the drop: the finger moved on and a second one landed in slot 0, now selected. The
  // device then goes on with events the reader must apply to slot 0.
  state.then(DeviceSnapshot{.current_slot = 0,
                            .slots = {{.tracking_id = 8, .x = 60}, {.tracking_id = 7, .x = 40}}},
             [&] {
               device.write({event(ABS_MT_POSITION_X, 70), kSynReport});
               device.write_end.reset();  // then the device goes away
             });

  Seen seen;
  EXPECT_EQ(read_all(device, -1, state, seen), ReaderEnd::kDeviceGone);
  EXPECT_EQ(state.reads(), 2);
  EXPECT_EQ(seen, (Seen{{{7, 20}},              // seeded
                        {{7, 30}},              // moved
                        {{8, 60}, {7, 40}},     // resynchronised; the queued events are gone
                        {{8, 70}, {7, 40}}}));  // slot 0 moves, the other finger stays
}

TEST(TouchpadReader, EndsWhenStoppedAndWhenTheDeviceCannotBeRead) {
  {
    SCOPED_TRACE("stopped");
    Pipe device, stop;
    FakeDeviceState state;
    state.then(DeviceSnapshot{});
    stop.write({kSynReport});
    Seen seen;
    EXPECT_EQ(read_all(device, stop.read_end.get(), state, seen), ReaderEnd::kStopped);
    EXPECT_EQ(seen, Seen{{}});
  }
  {
    SCOPED_TRACE("the state cannot be read at open: no finger");
    Pipe device;
    FakeDeviceState state;
    device.write({event(ABS_MT_TRACKING_ID, 3), kSynReport});
    device.write_end.reset();
    Seen seen;
    EXPECT_EQ(read_all(device, -1, state, seen), ReaderEnd::kDeviceGone);
    EXPECT_EQ(seen, (Seen{{}, {{3, 0}}}));
  }
}

}  // namespace
}  // namespace glidemark::platform
