/*
 * Tests conversion, delivery and the sender cell. They build `ContactRecord`s directly and read
 * the `Frame`s back from a real channel. Coordinates are values exact in float, such as 0.5, 0.25
 * and 0.75, so comparing the doubles for equality is exact.
 */
#include "capture/contact_frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace glidemark::capture {
namespace {

using platform::ContactRecord;

// Zero-initialises the record, so every field this helper does not set reads as 0.
ContactRecord record(std::int32_t id, std::int32_t state, float x, float y, float size) {
  ContactRecord r{};
  r.identifier = id;
  r.state = state;
  r.x = x;
  r.y = y;
  r.size = size;
  return r;
}

TEST(FrameFromContacts, KeepsTouchingRecordsInOrderWithYTurnedDown) {
  // States 2 and 5 are dropped. The records with ids 2 and 3 are kept in order, with y 0.25 turned
  // into 0.75 and y 1.0 turned into 0.0.
  const std::vector<ContactRecord> records = {
      record(1, 2, 0.1f, 0.1f, 1.0f),
      record(2, 3, 0.5f, 0.25f, 2.5f),
      record(3, 4, 0.75f, 1.0f, 0.5f),
      record(4, 5, 0.9f, 0.9f, 1.0f),
  };
  const Frame frame = frame_from_contacts(records.data(), 4);
  EXPECT_EQ(frame, (Frame{{.x = 0.5, .y = 0.75, .size = 2.5, .id = 2},
                          {.x = 0.75, .y = 0.0, .size = 0.5, .id = 3}}));
}

TEST(FrameFromContacts, NothingToReadGivesAnEmptyFrame) {
  // States 1 and 7 are not kept either, so even a count of 2 gives an empty frame.
  const std::vector<ContactRecord> others = {record(1, 1, 0.5f, 0.5f, 1.0f),
                                             record(2, 7, 0.5f, 0.5f, 1.0f)};
  EXPECT_TRUE(frame_from_contacts(others.data(), 0).empty());
  EXPECT_TRUE(frame_from_contacts(others.data(), -3).empty());
  EXPECT_TRUE(frame_from_contacts(nullptr, 5).empty());
  // Every record here is skipped by state, so the result is empty even with a valid pointer and
  // count.
  EXPECT_TRUE(frame_from_contacts(others.data(), 2).empty());
}

TEST(FrameFromContacts, ReadsRecordsThatAreNotAligned) {
  const ContactRecord touching = record(9, 4, 0.5f, 0.25f, 1.0f);
  // The buffer is one byte longer, so a copy placed at offset 1 puts the record off the alignment
  // its floats and ints would need.
  std::vector<unsigned char> buffer(1 + sizeof touching);
  std::memcpy(buffer.data() + 1, &touching, sizeof touching);
  EXPECT_EQ(frame_from_contacts(buffer.data() + 1, 1),
            (Frame{{.x = 0.5, .y = 0.75, .size = 1.0, .id = 9}}));
}

TEST(DeliverContacts, SendsOnlyOnceTheCellIsSet) {
  const ContactRecord touching = record(1, 4, 0.5f, 0.5f, 1.0f);
  FrameSenderCell cell;
  auto [sender, receiver] = make_frame_channel();
  int pad = 0;                                 // stands for a device handle
  deliver_contacts(cell, &pad, &touching, 1);  // before start-up stored the sender: dropped
  // This notice is dropped too: after the cell is set, only the three later sends arrive, and then
  // the channel times out.
  deliver_device_gone(cell, &pad);
  ASSERT_TRUE(cell.set(std::move(sender)));
  deliver_contacts(cell, &pad, &touching, 1);
  // Null contacts still send a frame, just an empty one, rather than nothing.
  deliver_contacts(cell, &pad, nullptr, 0);
  deliver_device_gone(cell, &pad);
  const Received first = receiver.receive_for(std::chrono::milliseconds(1));
  ASSERT_EQ(first.status, ReceiveStatus::kFrame);
  EXPECT_EQ(first.frame.device, device_key(&pad));
  EXPECT_EQ(first.frame.touches.size(), 1u);
  const Received second = receiver.receive_for(std::chrono::milliseconds(1));
  ASSERT_EQ(second.status, ReceiveStatus::kFrame);
  EXPECT_TRUE(second.frame.touches.empty());
  EXPECT_FALSE(second.frame.gone);
  const Received third = receiver.receive_for(std::chrono::milliseconds(1));
  ASSERT_EQ(third.status, ReceiveStatus::kFrame);
  EXPECT_TRUE(third.frame.gone);
  EXPECT_EQ(third.frame.device, device_key(&pad));
  // Nothing delivered before the cell was set reached the channel.
  EXPECT_EQ(receiver.receive_for(std::chrono::milliseconds(1)).status, ReceiveStatus::kTimedOut);
}

TEST(FrameSenderCell, IsSetOnlyOnce) {
  FrameSenderCell cell;
  auto [first, first_receiver] = make_frame_channel();
  auto [second, second_receiver] = make_frame_channel();
  EXPECT_EQ(cell.get(), nullptr);
  EXPECT_TRUE(cell.set(std::move(first)));
  const FrameSender* stored = cell.get();
  // The second `set` fails, and `get` still returns the first stored pointer.
  EXPECT_FALSE(cell.set(std::move(second)));
  EXPECT_EQ(cell.get(), stored);
  // The refused sender was dropped: its channel has no sender left.
  EXPECT_EQ(second_receiver.receive_for(std::chrono::milliseconds(1)).status,
            ReceiveStatus::kClosed);
}

}  // namespace
}  // namespace glidemark::capture
