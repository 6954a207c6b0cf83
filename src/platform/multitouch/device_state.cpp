/*
 * Reads a touchpad's whole multitouch state into a DeviceSnapshot through its ioctls: the selected
 * slot, each slot's tracking id, position, optional touch major and tool type, and the highest
 * finger count among the held BTN_TOOL_* keys. If any ioctl fails, no snapshot is returned at all.
 */
#include "platform/multitouch/device_state.h"

#include <linux/input.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "platform/touchpad_capabilities.h"

namespace glidemark::platform {
namespace {

// The values of one axis for every slot: EVIOCGMTSLOTS fills `values` after the axis code.
bool read_slot_values(int fd, std::uint32_t code, std::vector<std::int32_t>& values) {
  // EVIOCGMTSLOTS takes a buffer whose first word is the axis code, followed by one value per
  // slot; e.g. 5 slots need 6 words, which is 24 bytes.
  std::vector<std::int32_t> request(values.size() + 1);
  request[0] = static_cast<std::int32_t>(code);
  if (ioctl(fd, EVIOCGMTSLOTS(request.size() * sizeof(std::int32_t)), request.data()) < 0) {
    return false;
  }
  std::copy(request.begin() + 1, request.end(), values.begin());
  return true;
}

}  // namespace

std::optional<DeviceSnapshot> read_evdev_state(int fd, const TouchpadProbe& probe) {
  input_absinfo slot{};
  if (ioctl(fd, EVIOCGABS(ABS_MT_SLOT), &slot) < 0) return std::nullopt;
  // Clamped the same way as the decoder's slot table, so the snapshot's slots line up with the
  // decoder's; a negative count reads zero slots.
  const auto count = static_cast<std::size_t>(
      std::clamp(probe.axes.slot_count, 0, EvdevDecoder::kMaxSlots));

  std::vector<std::int32_t> ids(count), xs(count), ys(count), majors(count), tools(count);
  if (!read_slot_values(fd, ABS_MT_TRACKING_ID, ids) ||
      !read_slot_values(fd, ABS_MT_POSITION_X, xs) ||
      !read_slot_values(fd, ABS_MT_POSITION_Y, ys) ||
      (probe.axes.touch_major && !read_slot_values(fd, ABS_MT_TOUCH_MAJOR, majors)) ||
      (probe.tool_type && !read_slot_values(fd, ABS_MT_TOOL_TYPE, tools))) {
    return std::nullopt;
  }

  constexpr std::size_t kLongBits = sizeof(unsigned long) * CHAR_BIT;
  // One bit per key code, rounded up to whole longs as EVIOCGKEY fills them; with 64-bit longs
  // this takes ceil(KEY_CNT / 64) words.
  std::array<unsigned long, (KEY_CNT + kLongBits - 1) / kLongBits> keys{};
  if (ioctl(fd, EVIOCGKEY(sizeof keys), keys.data()) < 0) return std::nullopt;

  DeviceSnapshot state;
  state.current_slot = slot.value;
  for (std::size_t i = 0; i < count; ++i) {
    state.slots.push_back({.tracking_id = ids[i],
                           .x = xs[i],
                           .y = ys[i],
                           .touch_major = majors[i],
                           .tool_type = tools[i]});
  }
  for (const unsigned code : kToolKeys) {
    // Key `code` is bit code % kLongBits of word code / kLongBits; when several tool keys are
    // held, the largest finger count wins.
    if ((keys[code / kLongBits] >> (code % kLongBits)) & 1UL) {
      state.tool_fingers = std::max(state.tool_fingers, tool_key_fingers(code));
    }
  }
  return state;
}

}  // namespace glidemark::platform
