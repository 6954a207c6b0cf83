/*
 * Decides whether an evdev node is a multitouch touchpad, and opens one for reading. open_touchpad
 * opens the node without blocking and hands the descriptor to probe_touchpad. That reads the
 * property and absolute-axis bitmaps, checks them with has_touchpad_capabilities, then reads the
 * slot and position ranges. Only after a successful probe is the descriptor switched to blocking
 * and wrapped in a Touchpad. Any failed ioctl or fcntl gives nothing rather than an error.
 */
#include "platform/multitouch/touchpad_finder.h"

#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>

#include <array>
#include <climits>

#include "platform/touchpad_capabilities.h"

namespace glidemark::platform {
namespace {

constexpr std::size_t kBitsPerLong = sizeof(unsigned long) * CHAR_BIT;

// Word count rounds up: with 64-bit longs, 65 bits need two words.
template <std::size_t Bits>
using BitSet = std::array<unsigned long, (Bits + kBitsPerLong - 1) / kBitsPerLong>;

template <std::size_t Bits>
bool has_bit(const BitSet<Bits>& bits, unsigned bit) {
  // Bit 70 with 64-bit longs is word 1, shifted by 6.
  return (bits[bit / kBitsPerLong] >> (bit % kBitsPerLong)) & 1UL;
}

std::optional<input_absinfo> abs_info(int fd, unsigned axis) {
  input_absinfo info{};
  if (ioctl(fd, EVIOCGABS(axis), &info) < 0) return std::nullopt;
  return info;
}

AxisRange range_of(const input_absinfo& info) { return {info.minimum, info.maximum}; }

}  // namespace

std::optional<TouchpadProbe> probe_touchpad(int fd) {
  BitSet<INPUT_PROP_CNT> props{};
  // A regular file or a non-input device such as /dev/null fails this ioctl, which makes it no
  // touchpad.
  if (ioctl(fd, EVIOCGPROP(sizeof props), props.data()) < 0) return std::nullopt;
  BitSet<ABS_CNT> axes_present{};
  if (ioctl(fd, EVIOCGBIT(EV_ABS, sizeof axes_present), axes_present.data()) < 0) {
    return std::nullopt;
  }
  if (!has_touchpad_capabilities(
          [&](unsigned bit) { return has_bit<INPUT_PROP_CNT>(props, bit); },
          [&](unsigned bit) { return has_bit<ABS_CNT>(axes_present, bit); })) {
    return std::nullopt;
  }

  const auto slot = abs_info(fd, ABS_MT_SLOT);
  const auto x = abs_info(fd, ABS_MT_POSITION_X);
  const auto y = abs_info(fd, ABS_MT_POSITION_Y);
  if (!slot || !x || !y) return std::nullopt;

  TouchpadProbe probe;
  TouchpadAxes& axes = probe.axes;
  // Real pads report positions past the range they advertise; the room keeps their motion.
  axes.x = with_overrun_room(range_of(*x));
  axes.y = with_overrun_room(range_of(*y));
  if (has_bit<ABS_CNT>(axes_present, ABS_MT_TOUCH_MAJOR)) {
    if (const auto major = abs_info(fd, ABS_MT_TOUCH_MAJOR)) axes.touch_major = range_of(*major);
  }
  // A slot maximum of 4 gives 5 slots; a negative maximum gives none.
  axes.slot_count = slot->maximum < 0 ? 0 : slot->maximum + 1;
  // The slot the device is on when opened, so decoding starts from it.
  axes.current_slot = slot->value;
  axes.semi_mt = has_bit<INPUT_PROP_CNT>(props, INPUT_PROP_SEMI_MT);
  probe.tool_type = has_bit<ABS_CNT>(axes_present, ABS_MT_TOOL_TYPE);
  return probe;
}

std::optional<Touchpad> open_touchpad(const std::filesystem::path& path) {
  // O_NONBLOCK keeps opening a FIFO named like an event node from hanging.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd) return std::nullopt;
  auto probe = probe_touchpad(fd.get());
  if (!probe) return std::nullopt;
  // Probing does not block; reading later should: the reader sleeps until events come.
  const int flags = fcntl(fd.get(), F_GETFL);
  if (flags < 0 || fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) < 0) return std::nullopt;
  return Touchpad{path, std::move(fd), *probe};
}

}  // namespace glidemark::platform
