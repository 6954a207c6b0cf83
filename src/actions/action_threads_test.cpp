/*
 * Tests the action threads in two ways: by calling the thread bodies directly on the test thread
 * with recording keyboard, desktop and app fakes, and by starting real detached threads.
 * deadline_in shifts `now` so that the fixed 6-second wait ends at a chosen offset from the real
 * clock, which lets the time-out tests finish in milliseconds. Outcomes are compared through
 * shown, whose text the expectations give as "ok: …" or "error: …".
 */
#include "actions/action_threads.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>

#include "actions/testing/shown_outcome.h"
#include "platform/testing/recording_app_handle.h"
#include "platform/testing/recording_desktop_controls.h"
#include "platform/testing/recording_keyboard.h"

namespace glidemark::actions {
namespace {

using namespace std::chrono_literals;
using platform::testing::EmittedEvent;
using platform::testing::RecordingAppHandle;
using platform::testing::RecordingDesktopControls;
using platform::testing::RecordingKeyboard;
using recognizer::KeybindAction;
using std::chrono::steady_clock;
using testing::shown;

// A `now` that puts the 6-second deadline `left` from the real now.
steady_clock::time_point deadline_in(steady_clock::duration left) {
  // Example: with left = 50ms this returns now − 6 s + 50 ms, and wait_action_outcome adds the 6 s
  // back, so the deadline falls 50 ms after the real now.
  return steady_clock::now() - kActionOutcomeWait + left;
}

TEST(WaitActionOutcome, AnswersTheOutcomeOfARunBinding) {
  RecordingKeyboard keyboard;
  RecordingDesktopControls desktop;
  // Both runs go through a real detached thread and the default `now`. The second chord holds only
  // a modifier, so it fails with the no-key sentence without opening a key source.
  EXPECT_EQ(shown(*wait_action_outcome(start_binding_action(KeybindAction{{"ctrl", "up"}},
                                                            ActionHost{keyboard, desktop}))),
            "ok: Sent Ctrl+Up");
  EXPECT_EQ(shown(*wait_action_outcome(
                start_binding_action(KeybindAction{{"cmd"}}, ActionHost{keyboard, desktop}))),
            "error: A shortcut needs a key, not just modifiers.");
}

TEST(WaitActionOutcome, TimesOutAtTheDeadlineAndDropsTheLateOutcome) {
  auto [sender, receiver] = make_action_channel();
  // The deadline passes while the sender is still alive and silent, so the wait gives nothing.
  EXPECT_FALSE(wait_action_outcome(std::move(receiver), deadline_in(50ms)).has_value());
  // send answers false because the wait consumed the receiver, so this late outcome is dropped.
  EXPECT_FALSE(std::move(sender).send("Sent a"));
}

TEST(WaitActionOutcome, GivesNothingWhenTheSenderGoesAwayWithoutAnOutcome) {
  auto [sender, receiver] = make_action_channel();
  // The thread only holds the sender and destroys it after 20 ms without sending.
  std::thread([sender = std::move(sender)] { std::this_thread::sleep_for(20ms); }).detach();
  // A deadline far away: only the sender going away ends the wait.
  EXPECT_FALSE(wait_action_outcome(std::move(receiver), deadline_in(1h)).has_value());
}

TEST(WaitActionOutcome, WaitsWithoutADeadlineWhenItCannotBeRepresented) {
  auto [sender, receiver] = make_action_channel();
  std::thread([sender = std::move(sender)]() mutable {
    std::this_thread::sleep_for(20ms);
    (void)std::move(sender).send("Sent a");
  }).detach();
  // time_point::max() cannot take 6 s more, so the wait has no deadline and only the send after 20
  // ms ends it.
  auto outcome = wait_action_outcome(std::move(receiver), steady_clock::time_point::max());
  ASSERT_TRUE(outcome);
  EXPECT_EQ(shown(*outcome), "ok: Sent a");
}

TEST(RunBindingActionThread, SendsTheOutcome) {
  RecordingKeyboard keyboard;
  RecordingDesktopControls desktop;
  auto [sender, receiver] = make_action_channel();
  // A blank command is refused before anything runs. The outcome is sent on this same thread, so
  // receive without a deadline returns at once.
  run_binding_action_thread(recognizer::ShellAction{"  "}, ActionHost{keyboard, desktop},
                            std::move(sender));
  EXPECT_EQ(shown(*receiver.receive(std::nullopt)), "error: This gesture has no command set.");
}

TEST(GestureActionThread, EmitsActionFailedWithTheErrorAsAJsonStringAndSendsTheOutcome) {
  RecordingKeyboard keyboard;
  RecordingDesktopControls desktop;
  RecordingAppHandle app;
  auto [sender, receiver] = make_action_channel();
  // "Nope" is no key name, so the chord fails while it is still being read, before any key source
  // is opened.
  gesture_action_thread(KeybindAction{{"Nope"}}, ActionHost{keyboard, desktop}, app,
                        std::move(sender));
  EXPECT_EQ(app.events(),
            (std::vector<EmittedEvent>{{"action:failed", R"("Don't know the key \"Nope\".")"}}));
  EXPECT_EQ(shown(*receiver.receive(std::nullopt)), "error: Don't know the key \"Nope\".");
}

// A stored action this version could not read reads as an empty shell command; it is refused
// with its own sentence instead of "This gesture has no command set.", and nothing is typed.
TEST(GestureActionThread, AnActionOfANewerVersionIsRefusedWithItsSentence) {
  RecordingKeyboard keyboard;
  RecordingDesktopControls desktop;
  RecordingAppHandle app;
  recognizer::Binding binding;
  // The action reads as an empty shell command, and unreadable_action holds the stored text that
  // could not be read.
  binding.action = recognizer::ShellAction{};
  binding.unreadable_action = R"({"type":"applescript"})";
  auto [sender, receiver] = make_action_channel();
  // runnable_action turns the binding into the refusal, so gesture_action_thread runs nothing.
  gesture_action_thread(runnable_action(binding), ActionHost{keyboard, desktop}, app,
                        std::move(sender));
  const std::string sentence =
      "This gesture's action comes from a newer version of Glidemark, which this version can't "
      "run.";
  EXPECT_EQ(app.events(), (std::vector<EmittedEvent>{{"action:failed", "\"" + sentence + "\""}}));
  EXPECT_EQ(shown(*receiver.receive(std::nullopt)), "error: " + sentence);
  // With unreadable_action cleared, the same binding answers its stored action unchanged.
  binding.unreadable_action.reset();
  EXPECT_EQ(runnable_action(binding), RunnableAction(recognizer::ShellAction{}));
}

TEST(GestureActionThread, SuccessEmitsNothingAndAFailedEmitOrAGoneReceiverIsIgnored) {
  RecordingKeyboard keyboard;
  RecordingDesktopControls desktop;
  RecordingAppHandle app;
  auto [sender, receiver] = make_action_channel();
  gesture_action_thread(KeybindAction{{"a"}}, ActionHost{keyboard, desktop}, app,
                        std::move(sender));
  // A successful run makes no call on the app at all.
  EXPECT_TRUE(app.calls().empty());
  EXPECT_EQ(shown(*receiver.receive(std::nullopt)), "ok: Sent A");

  // From here on, every emit on the fake fails.
  app.fail_calls("emit");
  auto [late_sender, gone] = make_action_channel();
  { auto dropped = std::move(gone); }
  // An empty chord fails with the no-shortcut sentence, so an emit is attempted. The test checks
  // that the body still returns after both the failed emit and the send to a gone receiver.
  gesture_action_thread(KeybindAction{}, ActionHost{keyboard, desktop}, app,
                        std::move(late_sender));
  EXPECT_EQ(app.calls(), std::vector<std::string>{"emit action:failed"});
}

// Tells the name of the thread that opens a key source.
class ThreadNameKeyboard final : public platform::Keyboard {
 public:
  // Records the name of the calling thread through the promise, then refuses. The chord therefore
  // fails right after the name is captured.
  std::expected<std::unique_ptr<platform::KeyEventSource>, std::string> open_source() override {
    // Sixteen bytes hold the longest Linux thread name, 15 bytes, plus its terminator.
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    name_.set_value(name);
    return std::unexpected("not needed");
  }
  std::expected<void, platform::SystemEventError> post_system_event(
      const platform::SystemDefinedEvent&) override {
    return std::unexpected(platform::SystemEventError{});
  }
  // Call this only once, since a promise hands out a single future.
  std::future<std::string> name() { return name_.get_future(); }

 private:
  std::promise<std::string> name_;
};

TEST(StartGestureAction, RunsOnADetachedActionThreadAndReportsTheFailure) {
  ThreadNameKeyboard keyboard;
  RecordingDesktopControls desktop;
  RecordingAppHandle app;
  auto name = keyboard.name();
  // The refused key source turns into the fixed keyboard-unreachable sentence that the
  // expectations below spell out.
  ActionReceiver outcome = start_gesture_action(KeybindAction{{"a"}}, ActionHost{keyboard, desktop}, app);
  ASSERT_EQ(name.wait_for(5s), std::future_status::ready);
  // The kernel keeps 15 bytes of "glidemark-action".
  EXPECT_EQ(name.get(), "glidemark-actio");
  const auto deadline = steady_clock::now() + 5s;
  while (app.events().empty() && steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
  EXPECT_EQ(app.events(),
            (std::vector<EmittedEvent>{
                {"action:failed",
                 R"("Keys can't be sent: this display doesn't offer XTest. Gestures that press keys need an X11 session.")"}}));
  // The outcome was sent after the emit, so by now it is usually waiting; the 5 s deadline only
  // guards against a hang.
  const auto sent = outcome.receive(steady_clock::now() + 5s);
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(shown(*sent),
            "error: Keys can't be sent: this display doesn't offer XTest. Gestures that press keys "
            "need an X11 session.");
}

}  // namespace
}  // namespace glidemark::actions
