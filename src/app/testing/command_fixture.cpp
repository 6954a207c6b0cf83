/*
 * Test support for command handlers. The CommandTest constructor fills an AppState around the
 * StoreTest database, with a runtime on the default capture configuration and an overlay on the
 * recording handle. It also fills a CommandHost with the privacy, keyboard and desktop fakes, and
 * registers both objects in the handle. `call` sends one command through invoke_handler as if from
 * the main window. Called's accessors then read the recorded answer and turn an unexpected outcome
 * into a non-fatal test failure.
 */
#include "app/testing/command_fixture.h"

#include <gtest/gtest.h>

#include <utility>

#include "actions/action_threads.h"
#include "app/dispatcher.h"
#include "capture/hud_overlay.h"
#include "platform/testing/recording_cursor.h"
#include "recognizer/json_forms.h"
#include "recognizer/testing/shapes.h"
#include "store/bindings.h"

namespace glidemark::app::testing {

// Three outcomes: unanswered and failed answers each add a failure and give an empty string, and
// only a successful answer gives its JSON text.
std::string Called::json() const {
  if (!answer) {
    ADD_FAILURE() << "the call was not answered";
    return {};
  }
  if (!*answer) {
    ADD_FAILURE() << "the call failed: " << answer->error();
    return {};
  }
  return **answer;
}

// The mirror of json(): a success or a missing answer is the test failure here.
std::string Called::error() const {
  if (!answer) {
    ADD_FAILURE() << "the call was not answered";
    return {};
  }
  if (*answer) {
    ADD_FAILURE() << "the call succeeded: " << **answer;
    return {};
  }
  return answer->error();
}

CommandTest::CommandTest() {
  state_->db = open();
  // A default CaptureConfig, so the runtime starts neither paused nor armed.
  state_->runtime = std::make_shared<capture::GestureRuntime>(capture::CaptureConfig{});
  state_->overlay = std::make_shared<capture::HudOverlay>(
      app_, std::make_shared<platform::testing::RecordingCursor>());
  host_->privacy = privacy_;
  host_->keyboard = keyboard_;
  host_->desktop = desktop_;
  app_->state().manage(state_);
  app_->state().manage(host_);
}

Called CommandTest::call(const std::string& command, const std::string& args) {
  Called called;
  // The resolver keeps its own share of the handle, and writes into `called` by reference, so only
  // an answer given while invoke_handler runs reaches the returned Called.
  auto app = app_;
  platform::InvokeCall invoke{
      .command = command,
      .args = nlohmann::json::parse(args),
      .window = "main",
      .resolve =
          [&called, app](platform::InvokeAnswer answer) {
            // A second answer fails the test and still replaces the first one.
            EXPECT_FALSE(called.answer.has_value()) << "answered twice";
            called.answer = std::move(answer);
            called.events_before_answer = app->event_names();
          },
  };
  // `handled` is invoke_handler's own return value, which is kept whether or not the command
  // answered.
  called.handled = invoke_handler(app_, invoke);
  return called;
}

std::string CommandTest::add_binding(const recognizer::BindingInput& input) {
  auto binding = store::insert_binding(*state_->db, input);
  EXPECT_TRUE(binding) << binding.error();
  // On a store error the failure is recorded and the id is empty.
  return binding ? binding->id : std::string();
}

std::vector<recognizer::Binding> CommandTest::stored_bindings() {
  auto bindings = store::load_bindings(*state_->db);
  EXPECT_TRUE(bindings) << bindings.error();
  return bindings ? *bindings : std::vector<recognizer::Binding>{};
}

void CommandTest::shorten_action_wait(std::chrono::milliseconds left) {
  // now() is moved back by the full outcome wait minus `left`, so a deadline of now() plus
  // kActionOutcomeWait lands `left` after the real start; with a wait of 6 s and `left` of 100 ms,
  // now() reads real − 5.9 s and the deadline falls at real + 100 ms.
  host_->now = [left] {
    return std::chrono::steady_clock::now() - actions::kActionOutcomeWait + left;
  };
}

// A hook with no breaks, threshold 0.8 and no rotation invariance.
recognizer::BindingInput gesture(const std::string& name) {
  return {.name = name,
          .points = recognizer::testing::hook(),
          .breaks = {},
          .action = recognizer::ShellAction{"echo " + name},
          .threshold = 0.8,
          .rotation_invariant = false};
}

std::string input_json(const recognizer::BindingInput& input) {
  return *recognizer::write_json(recognizer::binding_input_value(input));
}

}  // namespace glidemark::app::testing
