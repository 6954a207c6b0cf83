/*
 * Turns the contact records that the multitouch framework passes to its frame callback into a
 * `Frame`, and offers that frame to the process's frame sender under the device's key.
 * `frame_from_contacts` walks the records at a fixed stride, keeps only those in state 3 or 4, and
 * copies fields out by byte offset. The two delivery functions read the sender from a cell that
 * may still be empty, and then they do nothing. `on_contact_frame` is the callback itself and
 * ignores its timestamp and frame number.
 */
#include "capture/contact_frame.h"

#include <cstddef>
#include <cstring>

namespace glidemark::capture {
namespace {

template <typename T>
T read_at(const unsigned char* record, std::size_t offset) {
  T value;
  // Copying the bytes, instead of dereferencing a cast pointer, avoids both alignment and aliasing
  // rules for `T`.
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

}  // namespace

Frame frame_from_contacts(const void* contacts, std::int32_t count) {
  using platform::ContactRecord;
  // Clamps before converting, so a count of -3 becomes 0 rather than a huge `size_t`.
  const std::size_t n = count < 0 ? 0 : static_cast<std::size_t>(count);
  Frame frame;
  // Reserves for every record, although filtering may keep fewer.
  frame.reserve(n);
  if (contacts == nullptr) return frame;
  const auto* bytes = static_cast<const unsigned char*>(contacts);
  for (std::size_t i = 0; i < n; ++i) {
    // Record i starts at i times `platform::kContactRecordSize` bytes from the first.
    const unsigned char* record = bytes + i * platform::kContactRecordSize;
    const auto state = read_at<std::int32_t>(record, offsetof(ContactRecord, state));
    // Only states 3 and 4 yield a point. Every other record is skipped and keeps no slot in the
    // frame.
    if (state != 3 && state != 4) continue;
    // Each float is widened to double. A record y of 0.25 becomes 0.75, and a y of 1.0 becomes
    // 0.0.
    frame.push_back({
        .x = read_at<float>(record, offsetof(ContactRecord, x)),
        .y = 1.0 - static_cast<double>(read_at<float>(record, offsetof(ContactRecord, y))),
        .size = read_at<float>(record, offsetof(ContactRecord, size)),
        .id = read_at<std::int32_t>(record, offsetof(ContactRecord, identifier)),
    });
  }
  return frame;
}

DeviceKey device_key(MTDeviceRef device) { return reinterpret_cast<DeviceKey>(device); }

void deliver_contacts(const FrameSenderCell& cell, MTDeviceRef device, const void* contacts,
                      std::int32_t count) {
  const FrameSender* sender = cell.get();
  // Until start-up stores a sender, frames are dropped here rather than queued.
  if (sender == nullptr) return;
  (void)sender->try_send({.device = device_key(device),
                          .touches = frame_from_contacts(contacts, count),
                          .gone = false});
}

void deliver_device_gone(const FrameSenderCell& cell, MTDeviceRef device) {
  const FrameSender* sender = cell.get();
  if (sender == nullptr) return;
  (void)sender->send_gone(device_key(device));
}

std::int32_t on_contact_frame(MTDeviceRef device, const void* contacts, std::int32_t count, double,
                              std::int32_t) {
  deliver_contacts(frame_sender(), device, contacts, count);
  return 0;
}

}  // namespace glidemark::capture
