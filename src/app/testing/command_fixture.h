// The fixture of the command tests: a real database in a temporary directory, an AppState
// around it, fakes for the privacy probes and the keyboard, and a recording AppHandle, all
// registered as setup registers them. `call` sends one command through the dispatcher and
// keeps its answer together with the events that had been emitted when it was answered.
// Single-threaded.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/command_host.h"
#include "platform/invoke.h"
#include "platform/testing/recording_app_handle.h"
#include "platform/testing/recording_desktop_controls.h"
#include "platform/testing/recording_keyboard.h"
#include "platform/testing/recording_privacy.h"
#include "recognizer/records.h"
#include "store/testing/store_fixture.h"

namespace glidemark::app::testing {

// One answered (or unanswered) call.
struct Called {
  bool handled = false;
  // Absent when the call was never answered.
  std::optional<platform::InvokeAnswer> answer;
  // The names of the events emitted before the answer was sent.
  std::vector<std::string> events_before_answer;

  // The success JSON; fails the test when the answer is an error or missing.
  std::string json() const;
  // The error text; fails the test when the answer is a success or missing.
  std::string error() const;
};

class CommandTest : public store::testing::StoreTest {
 protected:
  CommandTest();

  // Sends `command` with `args` (a JSON text) to invoke_handler.
  Called call(const std::string& command, const std::string& args = "{}");

  // Stores a binding directly (no event) and answers its id.
  std::string add_binding(const recognizer::BindingInput& input);
  std::vector<recognizer::Binding> stored_bindings();

  // Makes run_binding's wait end `left` after it starts instead of 6 seconds.
  void shorten_action_wait(std::chrono::milliseconds left);

  std::shared_ptr<platform::testing::RecordingAppHandle> app_ =
      std::make_shared<platform::testing::RecordingAppHandle>();
  std::shared_ptr<AppState> state_ = std::make_shared<AppState>();
  std::shared_ptr<platform::testing::RecordingPrivacy> privacy_ =
      std::make_shared<platform::testing::RecordingPrivacy>();
  std::shared_ptr<platform::testing::RecordingKeyboard> keyboard_ =
      std::make_shared<platform::testing::RecordingKeyboard>();
  std::shared_ptr<platform::testing::RecordingDesktopControls> desktop_ =
      std::make_shared<platform::testing::RecordingDesktopControls>();
  std::shared_ptr<CommandHost> host_ = std::make_shared<CommandHost>();
};

// A gesture input: a hook shape named `name` that runs `echo <name>`.
[[nodiscard]] recognizer::BindingInput gesture(const std::string& name);

// The JSON text of `input` in the form the pages send.
[[nodiscard]] std::string input_json(const recognizer::BindingInput& input);

}  // namespace glidemark::app::testing
