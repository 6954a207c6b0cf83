/*
 * Tests the frame channel's contract: order, timeouts, dropping when full, gone notices beyond
 * capacity, closing, a receiver that is gone, and wakes. Cross-thread tests sleep 20 ms before
 * acting, so the receiver is usually already waiting. A 10 s deadline only bounds a failure.
 */
#include "capture/frame_channel.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace glidemark::capture {
namespace {

using std::chrono::milliseconds;

// A frame that carries a number in its one finger's id.
DeviceFrame numbered(int n) {
  // Every frame comes from device 1. Only the id of its single touch carries the number.
  return {.device = 1,
          .touches = {TouchPoint{.x = 0.5, .y = 0.5, .size = 1.0, .id = n}},
          .gone = false};
}

std::optional<int> number_of(const Received& received) {
  // Timeouts, wakes and notices all give nullopt, so they never compare equal to a number.
  if (received.status != ReceiveStatus::kFrame || received.frame.gone) return std::nullopt;
  return received.frame.touches.at(0).id;
}

TEST(FrameChannel, DeliversInOrderAndTimesOutWhenEmpty) {
  auto [sender, receiver] = make_frame_channel();
  EXPECT_TRUE(sender.try_send(numbered(1)));
  // An empty `DeviceFrame` still takes a slot and is delivered as a frame.
  EXPECT_TRUE(sender.try_send(DeviceFrame{}));  // empty frames are frames too
  EXPECT_EQ(number_of(receiver.receive_for(milliseconds(1))), 1);
  const Received empty = receiver.receive_for(milliseconds(1));
  EXPECT_EQ(empty.status, ReceiveStatus::kFrame);
  EXPECT_TRUE(empty.frame.touches.empty());
  EXPECT_EQ(receiver.receive_for(milliseconds(1)).status, ReceiveStatus::kTimedOut);
}

TEST(FrameChannel, AFullChannelDropsTheNewestAndKeepsTheWaiting) {
  auto [sender, receiver] = make_frame_channel();
  // Fills exactly `kFrameChannelSlots` slots.
  for (int i = 0; i < static_cast<int>(kFrameChannelSlots); ++i) {
    ASSERT_TRUE(sender.try_send(numbered(i)));
  }
  // The newest frame is refused, and the 256 waiting frames then come out in order from 0.
  EXPECT_FALSE(sender.try_send(numbered(999)));
  for (int i = 0; i < static_cast<int>(kFrameChannelSlots); ++i) {
    ASSERT_EQ(number_of(receiver.receive_for(milliseconds(1))), i);
  }
  EXPECT_EQ(receiver.receive_for(milliseconds(1)).status, ReceiveStatus::kTimedOut);
  // Draining has freed the slots again.
  EXPECT_TRUE(sender.try_send(numbered(1000)));  // room again
}

// A device that went while the channel was full: its notice waits after its frames, and the
// channel takes no more frames than its slots until the receiver has made room again.
TEST(FrameChannel, TheNoticeOfADeviceThatWentIsNeverDropped) {
  // Uses two slots to make the full case small.
  auto [sender, receiver] = make_frame_channel(2);
  ASSERT_TRUE(sender.try_send(numbered(1)));
  ASSERT_TRUE(sender.try_send(numbered(2)));
  // Accepted while full: the ring grows to three slots.
  EXPECT_TRUE(sender.send_gone(7));
  // The count of 3 is at least the 2 frame slots, so the frame is refused.
  EXPECT_FALSE(sender.try_send(numbered(3)));
  EXPECT_EQ(number_of(receiver.receive_for(milliseconds(1))), 1);
  // One frame was taken, but the count is still 2, which is at least 2 frame slots.
  EXPECT_FALSE(sender.try_send(numbered(3)));  // the notice still takes a slot
  EXPECT_EQ(number_of(receiver.receive_for(milliseconds(1))), 2);
  const Received notice = receiver.receive_for(milliseconds(1));
  ASSERT_EQ(notice.status, ReceiveStatus::kFrame);
  EXPECT_TRUE(notice.frame.gone);
  EXPECT_EQ(notice.frame.device, 7u);
  // With the notice taken, the count is 0: frames 4 and 5 fit, and 6 is refused. The grown ring
  // does not raise the frame limit.
  EXPECT_TRUE(sender.try_send(numbered(4)));
  EXPECT_TRUE(sender.try_send(numbered(5)));
  EXPECT_FALSE(sender.try_send(numbered(6)));
  EXPECT_EQ(number_of(receiver.receive_for(milliseconds(1))), 4);
  EXPECT_EQ(number_of(receiver.receive_for(milliseconds(1))), 5);
}

TEST(FrameChannel, ClosesWhenEverySenderIsGoneAfterTheWaitingFrames) {
  auto [sender, receiver] = make_frame_channel();
  {
    // The copy raises the sender count to 2.
    const FrameSender copy = sender;
    EXPECT_TRUE(copy.try_send(numbered(7)));
    // A move keeps the count at 2. Leaving the scope destroys both, and the count becomes 0.
    const FrameSender gone = std::move(sender);
  }
  // The frame waiting from before comes out before the channel reports itself closed.
  EXPECT_EQ(number_of(receiver.receive_for(milliseconds(1))), 7);
  EXPECT_EQ(receiver.receive_for(milliseconds(1)).status, ReceiveStatus::kClosed);
}

TEST(FrameChannel, DropsFramesOnceTheReceiverIsGone) {
  auto channel = make_frame_channel();
  FrameSender sender = std::move(channel.first);
  { const FrameReceiver gone = std::move(channel.second); }
  EXPECT_FALSE(sender.try_send(numbered(1)));
  // Even a gone notice is refused once the receiver is gone.
  EXPECT_FALSE(sender.send_gone(1));
}

TEST(FrameChannel, WakesAWaitingReceiver) {
  auto [sender, receiver] = make_frame_channel();
  std::thread later([&sender] {
    std::this_thread::sleep_for(milliseconds(20));
    (void)sender.try_send(numbered(3));
  });
  EXPECT_EQ(number_of(receiver.receive_for(std::chrono::seconds(10))), 3);
  later.join();
}

// A wake ends a wait with no frame; one that comes while nobody waits ends the next wait at
// once, before the frames that wait, which stay.
TEST(FrameChannel, AWakeEndsAWaitWithoutAFrameAndIsNeverLost) {
  auto [sender, receiver] = make_frame_channel();
  const FrameWaker waker = receiver.waker();
  // A wake with nobody waiting is stored, so the next `receive` returns at once.
  waker.wake();
  EXPECT_EQ(receiver.receive().status, ReceiveStatus::kWoken);
  // The stored wake is used up and does not end a second wait.
  EXPECT_EQ(receiver.receive_for(milliseconds(1)).status, ReceiveStatus::kTimedOut);

  std::thread later([&waker] {
    std::this_thread::sleep_for(milliseconds(20));
    waker.wake();
  });
  EXPECT_EQ(receiver.receive().status, ReceiveStatus::kWoken);
  later.join();

  EXPECT_TRUE(sender.try_send(numbered(4)));
  // The wake is reported before the frame that was already waiting, and that frame stays for the
  // next `receive`.
  waker.wake();
  EXPECT_EQ(receiver.receive().status, ReceiveStatus::kWoken);
  EXPECT_EQ(number_of(receiver.receive()), 4);
  EXPECT_EQ(receiver.receive_for(milliseconds(1)).status, ReceiveStatus::kTimedOut);
}

TEST(FrameChannel, AWaitWithoutDeadlineEndsWhenTheLastSenderGoes) {
  auto channel = make_frame_channel();
  // The sender is held in an optional so another thread can destroy it with `reset`.
  std::optional<FrameSender> sender(std::move(channel.first));
  std::thread later([&sender] {
    std::this_thread::sleep_for(milliseconds(20));
    sender.reset();
  });
  // Destroying the last sender wakes this wait, which has no deadline, and it returns Closed.
  EXPECT_EQ(channel.second.receive().status, ReceiveStatus::kClosed);
  later.join();
}

}  // namespace
}  // namespace glidemark::capture
