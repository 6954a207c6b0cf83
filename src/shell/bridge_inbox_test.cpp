#include "shell/bridge_inbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/testing/bridge_fixture.h"

namespace glidemark::shell {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

using testing::kKey;
using testing::kPage;

std::string call_text(const std::string& command, const nlohmann::json& args = nlohmann::json::object()) {
  return nlohmann::json{{"key", kKey}, {"command", command}, {"args", args}}.dump();
}

std::string part_text(std::uint64_t call, std::uint64_t index, const std::string& text, bool last,
                      const std::string& key = kKey) {
  return nlohmann::json{{"key", key}, {"part", call}, {"index", index}, {"text", text}, {"last", last}}
      .dump();
}

// A call long enough to be read away from the caller's thread.
std::string long_call(const std::string& command) {
  return call_text(command, {{"text", std::string(kLongBridgeMessage, 'a')}});
}

// An inbox whose other thread, main loop and clock the test drives; it keeps what it handed on
// and what it answered.
class BridgeInboxTest : public ::testing::Test {
 protected:
  BridgeInboxTest() { make_inbox({}); }

  void make_inbox(BridgeInboxBounds bounds) {
    inbox_.emplace(
        "glidemark", kKey,
        [this](std::function<void()> task) { elsewhere_.push_back(std::move(task)); },
        [this](std::function<void()> task) { home_.push_back(std::move(task)); },
        [this](const std::string& window, BridgeCall call, BridgeInbox::Reply reply) {
          handled_.push_back(window + " " + call.command);
          args_.push_back(std::move(call.args));
          reply("\"done\"");
        },
        [this] { return now_; },
        [this](std::chrono::milliseconds delay, std::function<void()> task) {
          auto timer = std::make_shared<Timer>(Timer{now_ + delay, std::move(task)});
          timers_.push_back(timer);
          return [timer] {
            EXPECT_TRUE(timer->task) << "cancelled after it ran";
            timer->task = nullptr;
          };
        },
        bounds);
  }

  // A task waiting for its time on the main loop; null once run or cancelled.
  struct Timer {
    std::chrono::steady_clock::time_point due;
    std::function<void()> task;
  };

  // Moves the clock on by `step`, running the tasks that fall due on the way.
  void advance(std::chrono::milliseconds step) {
    const auto end = now_ + step;
    for (;;) {
      std::shared_ptr<Timer> next;
      for (const auto& timer : timers_) {
        if (timer->task && timer->due <= end && (!next || timer->due < next->due)) next = timer;
      }
      if (!next) break;
      now_ = std::max(now_, next->due);
      std::exchange(next->task, nullptr)();
    }
    now_ = end;
  }

  // The tasks still waiting for their time.
  std::size_t waiting_timers() const {
    return std::count_if(timers_.begin(), timers_.end(),
                         [](const auto& timer) { return timer->task != nullptr; });
  }

  std::optional<BridgeInbox> inbox_;
  std::deque<std::function<void()>> elsewhere_;
  std::deque<std::function<void()>> home_;
  std::vector<std::string> handled_;
  std::vector<nlohmann::json> args_;
  std::vector<std::string> answers_;
  std::chrono::steady_clock::time_point now_{std::chrono::hours(1)};
  std::vector<std::shared_ptr<Timer>> timers_;

  void send(const std::string& message, const std::string& window = "main",
            const std::string& page = kPage) {
    inbox_->receive(window, message, page, [this](platform::InvokeAnswer answer) {
      answers_.push_back(answer ? *answer : "error: " + answer.error());
    });
  }

  // Runs the reads waiting on the other thread, then what they left for the main loop.
  void run_reads() {
    while (!elsewhere_.empty()) {
      auto task = std::move(elsewhere_.front());
      elsewhere_.pop_front();
      task();
    }
    while (!home_.empty()) {
      auto task = std::move(home_.front());
      home_.pop_front();
      task();
    }
  }
};

TEST_F(BridgeInboxTest, ALongCallIsReadElsewhereWhileWindowOperationsGoAndLaterCommandsWait) {
  send(long_call("command_warning"));
  EXPECT_THAT(handled_, IsEmpty());
  EXPECT_EQ(elsewhere_.size(), 1u);

  send(call_text("window:show"));
  send(call_text("list_bindings"));
  EXPECT_THAT(handled_, ElementsAre("main window:show"));

  run_reads();
  EXPECT_THAT(handled_,
              ElementsAre("main window:show", "main command_warning", "main list_bindings"));
  EXPECT_EQ(args_[1]["text"].get_ref<const std::string&>().size(), kLongBridgeMessage);
  EXPECT_THAT(answers_, ElementsAre("\"done\"", "\"done\"", "\"done\""));
}

TEST_F(BridgeInboxTest, ShortCommandsGoAtOnceWhenNothingIsAheadOfThem) {
  send(call_text("list_bindings"));
  send(call_text("get_status"), "hud");
  EXPECT_THAT(handled_, ElementsAre("main list_bindings", "hud get_status"));
  EXPECT_THAT(elsewhere_, IsEmpty());
}

TEST_F(BridgeInboxTest, PartsMakeOneCallThatKeepsThePlaceOfItsFirstPart) {
  const std::string text = call_text("import_config", {{"json", "{\"bindings\":[\"\\u00e9\"]}"}});
  const auto third = text.size() / 3;
  send(part_text(7, 0, text.substr(0, third), false));
  send(call_text("list_bindings"));
  send(part_text(7, 1, text.substr(third, third), false));
  send(call_text("window:hide"), "hud");
  EXPECT_THAT(answers_, ElementsAre("null", "null", "\"done\""));
  EXPECT_THAT(handled_, ElementsAre("hud window:hide"));

  send(part_text(7, 2, text.substr(2 * third), true));
  EXPECT_THAT(handled_, ElementsAre("hud window:hide"));
  run_reads();
  EXPECT_THAT(handled_,
              ElementsAre("hud window:hide", "main import_config", "main list_bindings"));
  EXPECT_EQ(args_[1], nlohmann::json({{"json", "{\"bindings\":[\"\\u00e9\"]}"}}));
  EXPECT_THAT(answers_, ElementsAre("null", "null", "\"done\"", "\"done\"", "\"done\""));
}

const std::string out_of_order = "error: The page bridge sent part of a call out of order.";

TEST_F(BridgeInboxTest, RefusedPartsAndLongMessagesAnswerTheirErrors) {
  const std::string text = call_text("list_bindings");
  struct Case {
    std::vector<std::string> messages;
    const char* page;
    std::vector<std::string> answers;
  };
  const Case cases[] = {
      // Another key refuses the part and ends the call it names.
      {{part_text(1, 0, text.substr(0, 5), false),
        part_text(1, 1, text.substr(5), true, "00000000000000000000"),
        part_text(1, 1, text.substr(5), true)},
       kPage,
       {"null", "error: The call did not carry the window's invoke key.", out_of_order}},
      {{part_text(1, 1, text, true)}, kPage, {out_of_order}},
      {{part_text(1, 0, text.substr(0, 5), false), part_text(1, 2, text.substr(5), true)},
       kPage,
       {"null", out_of_order}},
      {{part_text(1, 0, "{\"key\":", false), part_text(1, 1, "1}", true)},
       kPage,
       {"null", "error: The page bridge sent a call that could not be read."}},
      {{part_text(1, 0, text, true)},
       "https://example.com/",
       {"error: Only the program's own pages may call its commands."}},
      {{long_call("list_bindings")},
       "https://example.com/",
       {"error: Only the program's own pages may call its commands."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.messages.front());
    answers_.clear();
    for (const std::string& message : c.messages) send(message, "main", c.page);
    run_reads();
    EXPECT_EQ(answers_, c.answers);
  }
}

TEST_F(BridgeInboxTest, ACallWhosePartsStopComingHoldsNothingBackOnceItsPageIsGone) {
  const std::string text = call_text("import_config");
  send(part_text(1, 0, text.substr(0, 5), false));
  send(part_text(1, 0, text.substr(0, 5), false), "hud");
  send(call_text("list_bindings"));
  EXPECT_THAT(handled_, IsEmpty());

  // Only the main window's page went; the overlay's call still holds back the one behind it.
  inbox_->page_changed("main");
  EXPECT_THAT(handled_, IsEmpty());
  inbox_->page_changed("hud");
  EXPECT_THAT(handled_, ElementsAre("main list_bindings"));

  send(part_text(1, 1, text.substr(5), true));
  EXPECT_EQ(answers_.back(), out_of_order);
}

TEST_F(BridgeInboxTest, ARefusedPartEndsItsCallAndReleasesTheCommandsBehindIt) {
  const std::string text = call_text("import_config", {{"json", "[]"}});
  const std::string unreadable = "error: The page bridge sent a call that could not be read.";
  struct Case {
    const char* name;
    std::string refused;
    std::string answer;
  };
  // A part whose text member is `raw` as it stands in the message.
  const auto part_with = [](const std::string& raw) {
    std::string message = part_text(4, 1, "x", false);
    return message.replace(message.find("\"x\""), 3, raw);
  };
  const Case cases[] = {
      {"another key", part_text(4, 1, text.substr(5), true, "00000000000000000000"),
       "error: The call did not carry the window's invoke key."},
      // Named before the text the reader refuses: a lone half of a surrogate pair.
      {"a lone surrogate", part_with("\"\\ud800\""), unreadable},
      {"text of the wrong type", part_with("5"), unreadable},
      {"a part too long for one", part_text(4, 1, std::string(kLongBridgeMessage, 'a'), false),
       unreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    handled_.clear();
    answers_.clear();
    send(part_text(4, 0, text.substr(0, 5), false));
    send(call_text("list_bindings"));
    send(call_text("get_status"), "hud");
    EXPECT_THAT(handled_, IsEmpty());

    send(c.refused);
    run_reads();
    EXPECT_THAT(handled_, ElementsAre("main list_bindings", "hud get_status"));
    EXPECT_THAT(answers_, UnorderedElementsAre("null", c.answer, "\"done\"", "\"done\""));

    // The call is gone: a later part of it is out of order, and a later command goes at once.
    send(part_text(4, 1, text.substr(5), true));
    ASSERT_EQ(answers_.size(), 5u);
    EXPECT_EQ(answers_.back(), out_of_order);
    send(call_text("get_settings"));
    EXPECT_THAT(handled_, ElementsAre("main list_bindings", "hud get_status", "main get_settings"));
  }
}

TEST_F(BridgeInboxTest, CallsInPartsAreHeldWithinTheirNumberAndBytes) {
  make_inbox({.calls = 2, .bytes = 150});
  const std::string text = call_text("import_config", {{"json", std::string(60, 'a')}});
  // Two calls open, of two windows; a third is refused and holds nothing back.
  send(part_text(1, 0, text.substr(0, 30), false));
  send(part_text(1, 0, text.substr(0, 30), false), "hud");
  send(part_text(2, 0, text.substr(0, 30), false));
  send(call_text("list_bindings"));
  EXPECT_THAT(answers_, ElementsAre("null", "null",
                                    "error: The page bridge has too many calls still coming in parts."));
  send(part_text(2, 1, text.substr(30), true));
  EXPECT_EQ(answers_.back(), out_of_order);

  // The main window's call would take the held text past 150 bytes: refused, and it ends.
  send(part_text(1, 1, text.substr(30, 100), false));
  EXPECT_EQ(answers_.back(), "error: The page bridge's calls still coming in parts are too long.");
  // The overlay's call still holds the command behind it, and has room to finish.
  EXPECT_THAT(handled_, IsEmpty());
  send(part_text(1, 1, text.substr(30), true), "hud");
  run_reads();
  EXPECT_THAT(handled_, ElementsAre("hud import_config", "main list_bindings"));
  EXPECT_EQ(args_[0]["json"], std::string(60, 'a'));

  // What the ended and finished calls held is free again.
  send(part_text(3, 0, text.substr(0, 90), false));
  send(part_text(3, 1, text.substr(90), true));
  send(part_text(4, 0, text.substr(0, 90), false), "hud");
  send(part_text(4, 1, text.substr(90), true), "hud");
  run_reads();
  EXPECT_THAT(handled_, ElementsAre("hud import_config", "main list_bindings",
                                    "main import_config", "hud import_config"));
}

const std::string gave_up = "error: The page bridge gave up on a call whose parts stopped coming.";

TEST_F(BridgeInboxTest, ACallWhosePartsStopIsGivenUpAfterTheSilenceAndReleasesWhatItHeld) {
  using std::chrono::milliseconds;
  make_inbox({.calls = 16, .bytes = 150, .silence = milliseconds(10'000)});
  const std::string text = call_text("import_config", {{"json", std::string(60, 'a')}});
  ASSERT_GT(text.size(), 110u);
  send(part_text(1, 0, text.substr(0, 60), false));
  send(call_text("list_bindings"));
  send(call_text("get_status"), "hud");
  // The overlay's call keeps coming, each part just inside the silence.
  send(part_text(9, 0, text.substr(0, 5), false), "hud");
  EXPECT_EQ(waiting_timers(), 1u);
  advance(milliseconds(9'999));
  EXPECT_THAT(handled_, IsEmpty());
  send(part_text(9, 1, text.substr(5, 5), false), "hud");
  EXPECT_THAT(answers_, ElementsAre("null", "null", "null"));

  // The main window's call has been silent for the bound: it holds nothing back any more.
  advance(milliseconds(1));
  EXPECT_THAT(handled_, ElementsAre("main list_bindings", "hud get_status"));
  EXPECT_THAT(answers_, ElementsAre("null", "null", "null", "\"done\"", "\"done\""));
  EXPECT_EQ(waiting_timers(), 1u);

  // Its 60 bytes are free again: a call of 100 and then 35 more fits beside the overlay's 10.
  // It waits behind the overlay's call.
  send(part_text(2, 0, text.substr(0, 100), false));
  send(part_text(2, 1, text.substr(100), true));
  run_reads();
  EXPECT_THAT(handled_, ElementsAre("main list_bindings", "hud get_status"));

  // A part of the given-up call that comes after all is told why its call is gone, once.
  send(part_text(1, 1, text.substr(60), true));
  EXPECT_EQ(answers_.back(), gave_up);
  send(part_text(1, 2, "x", true));
  EXPECT_EQ(answers_.back(), out_of_order);

  // The overlay's call, kept alive, arrives whole; then no call is open and no check waits.
  advance(milliseconds(9'998));
  send(part_text(9, 2, text.substr(10), true), "hud");
  run_reads();
  EXPECT_THAT(handled_, ElementsAre("main list_bindings", "hud get_status", "hud import_config",
                                    "main import_config"));
  EXPECT_EQ(args_[3]["json"], std::string(60, 'a'));
  EXPECT_EQ(waiting_timers(), 0u);
  EXPECT_THAT(answers_, ElementsAre("null", "null", "null", "\"done\"", "\"done\"", "null", gave_up,
                                    out_of_order, "\"done\"", "\"done\""));
}

TEST_F(BridgeInboxTest, NoCheckOfTheSilenceWaitsOnceTheOpenCallsEnd) {
  const std::string text = call_text("import_config", {{"json", "[]"}});
  struct Case {
    const char* name;
    std::function<void()> end;
  };
  const Case cases[] = {
      {"the last part came", [&] { send(part_text(1, 1, text.substr(5), true)); }},
      {"a part out of order", [&] { send(part_text(1, 3, text.substr(5), true)); }},
      {"the page changed", [&] { inbox_->page_changed("main"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    send(part_text(1, 0, text.substr(0, 5), false));
    EXPECT_EQ(waiting_timers(), 1u);
    c.end();
    run_reads();
    EXPECT_EQ(waiting_timers(), 0u);
  }

  // A call given up, whose page then went: the next page is told nothing of it.
  send(part_text(5, 0, text.substr(0, 5), false));
  advance(BridgeInboxBounds{}.silence);
  EXPECT_EQ(waiting_timers(), 0u);
  inbox_->page_changed("main");
  send(part_text(5, 1, text.substr(5), true));
  EXPECT_EQ(answers_.back(), out_of_order);
}

}  // namespace
}  // namespace glidemark::shell
