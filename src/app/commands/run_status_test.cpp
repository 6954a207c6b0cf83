/*
 * Tests the run, status and permission commands through the CommandTest fixture, which invokes
 * commands by name with JSON arguments and records answers, events and platform calls. Bindings
 * are added carrying a chosen action and are then run by id. The permission tests set the fake
 * privacy object's listen-access and trust values, then check either the probed status or the
 * exact error sentence.
 */
#include "app/commands/run_status.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/testing/command_fixture.h"
#include "platform/privacy.h"

namespace glidemark::app::commands {
namespace {

using namespace std::chrono_literals;
using testing::Called;
using testing::CommandTest;
using testing::gesture;
using ::testing::IsEmpty;

class RunStatusCommands : public CommandTest {
 protected:
  // Adds a gesture binding named "Run" carrying `action` and returns the new binding's id.
  std::string add_action(recognizer::Action action) {
    recognizer::BindingInput input = gesture("Run");
    input.action = std::move(action);
    return add_binding(input);
  }
  Called run(const std::string& id) { return call("run_binding", R"({"id":")" + id + R"("})"); }
};

TEST_F(RunStatusCommands, RunBindingAnswersTheActionsMessageOrError) {
  const std::string chord = add_action(recognizer::KeybindAction{{"ctrl", "up"}});
  // Disabling first shows that run_binding ignores the enabled flag.
  call("set_binding_enabled", R"({"id":")" + chord + R"(","enabled":false})").json();
  EXPECT_EQ(run(chord).json(), R"("Sent Ctrl+Up")");
  // A modifiers-only chord is refused by runnable_action before anything is sent.
  EXPECT_EQ(run(add_action(recognizer::KeybindAction{{"cmd"}})).error(),
            "A shortcut needs a key, not just modifiers.");
  EXPECT_EQ(run("no-such-id").error(), "That gesture no longer exists.");
  // Running through this command counts no use, so the stored binding keeps a zero count and no
  // last-used time.
  const recognizer::Binding stored = stored_bindings().back();
  EXPECT_EQ(stored.use_count, 0);
  EXPECT_EQ(stored.last_used_at, std::nullopt);
}

TEST_F(RunStatusCommands, AnActionOfANewerVersionIsNotRunAndSaysSo) {
  const std::string id = add_action(recognizer::ShellAction{"true"});
  (void)state_->db->with_connection([](sqlite3* connection) {
    return sqlite3_exec(connection,
                        R"(UPDATE bindings SET action_json = '{"type":"applescript","script":"x"}')",
                        nullptr, nullptr, nullptr);
  });
  EXPECT_EQ(run(id).error(),
            "This gesture's action comes from a newer version of Glidemark, which this version "
            "can't run.");
}

TEST_F(RunStatusCommands, ASlowActionAnswersCommandSentAndItsLaterFailureIsDropped) {
  // A 50 ms wait is far shorter than the shell's 0.5 s sleep, so the answer comes from the timeout
  // path.
  shorten_action_wait(50ms);
  const std::string id = add_action(recognizer::ShellAction{"sleep 0.5; echo late >&2; exit 3"});
  // Clears recorded events so the final check sees only what this run emitted.
  app_->clear();
  EXPECT_EQ(run(id).json(), R"("Command sent")");
  // Long enough for the shell's own 250 ms check to have failed the action.
  std::this_thread::sleep_for(400ms);
  EXPECT_THAT(app_->events(), IsEmpty());
}

TEST_F(RunStatusCommands, GetStatusReportsCaptureTheHotkeyTheFingersThePauseAndThePermissions) {
  // Only listen access is granted, so accessibility probes as "unknown" and required is false.
  privacy_->set_listen_event_access(platform::kListenAccessGranted);
  EXPECT_EQ(call("get_status").json(),
            R"({"capture_ok":true,"capture_error":null,"hotkey_error":null,"finger_limit":null,)"
            R"("paused":false,)"
            R"("permissions":{"input_monitoring":"granted","accessibility":"unknown","required":false},)"
            R"("version":"1.0.0"})");
  state_->capture_error.set("no multitouch devices found");
  state_->hotkey_error.set("Alt+Space is taken.");
  // Replaces the host's finger limit with a fixed 3, which appears as "finger_limit":3.
  host_->finger_limit = [] { return std::optional<int>(3); };
  // Pausing through the command, so the runtime's paused flag reads true.
  call("set_paused", R"({"paused":true})").json();
  EXPECT_EQ(call("get_status").json(),
            R"({"capture_ok":false,"capture_error":"no multitouch devices found",)"
            R"("hotkey_error":"Alt+Space is taken.","finger_limit":3,"paused":true,)"
            R"("permissions":{"input_monitoring":"granted","accessibility":"unknown","required":false},)"
            R"("version":"1.0.0"})");
  // check_permissions answers the same object that get_status nests under "permissions".
  EXPECT_EQ(call("check_permissions").json(),
            R"({"input_monitoring":"granted","accessibility":"unknown","required":false})");
}

TEST_F(RunStatusCommands, RequestPermissionTakesOnlyTheExactNames) {
  privacy_->set_process_trusted(true);
  // With the process trusted, the probe after the request answers the granted status instead of an
  // error.
  EXPECT_EQ(call("request_permission", R"({"which":"accessibility"})").json(),
            R"({"input_monitoring":"unknown","accessibility":"granted","required":true})");
  // The request reached the privacy object exactly once.
  EXPECT_EQ(privacy_->process_trust_requests(), 1);
  privacy_->set_listen_event_access(platform::kListenAccessGranted);
  call("request_permission", R"({"which":"input_monitoring"})").json();
  EXPECT_EQ(privacy_->listen_event_requests(), 1);
  EXPECT_EQ(call("request_permission", R"({"which":"Accessibility"})").error(),
            "Unknown permission \"Accessibility\".");
  // Still 1: the rejected name made no request.
  EXPECT_EQ(privacy_->process_trust_requests(), 1);
}

TEST_F(RunStatusCommands, RequestPermissionSaysWhyAPermissionIsStillNotGranted) {
  struct Case {
    const char* which;
    std::uint32_t listen_access;
    bool trusted;
    const char* error;
  };
  // Denied listen access gives the capture's unreadable sentence. Unknown access gives the
  // no-touchpad sentence. An untrusted process asking for accessibility gives the XTest sentence.
  const Case cases[] = {
      {"input_monitoring", platform::kListenAccessDenied, true,
       "The touchpad can't be read. Add your user to the \"input\" group, then log out and back "
       "in."},
      {"input_monitoring", platform::kListenAccessUnknown, true,
       "No touchpad was found. Connect one, then check again."},
      {"accessibility", platform::kListenAccessGranted, false,
       "Keys can't be sent: this display doesn't offer XTest. Gestures that press keys need an "
       "X11 session."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // Both values are set before each call, so no case depends on the one before it.
    privacy_->set_listen_event_access(c.listen_access);
    privacy_->set_process_trusted(c.trusted);
    EXPECT_EQ(call("request_permission", R"({"which":")" + std::string(c.which) + R"("})").error(),
              c.error);
  }
}

TEST_F(RunStatusCommands, OpenPermissionSettingsSaysThereIsNothingToOpenAndOpensNothing) {
  app_->clear();
  const std::string input_monitoring =
      "There are no settings to open for this. The touchpad can be read once your user is in the "
      "\"input\" group: add it, then log out and back in.";
  // An empty string and a trailing space both fall to the input-monitoring text.
  for (const char* which : {"input_monitoring", "", "accessibility "}) {
    SCOPED_TRACE(which);
    EXPECT_EQ(call("open_permission_settings", R"({"which":")" + std::string(which) + R"("})")
                  .error(),
              input_monitoring);
  }
  EXPECT_EQ(call("open_permission_settings", R"({"which":"accessibility"})").error(),
            "There are no settings to open for this. Keys are sent through the display's XTest "
            "extension, which needs an X11 session.");
  // No platform call was made, so nothing was opened.
  EXPECT_THAT(app_->calls(), IsEmpty());
}

TEST_F(RunStatusCommands, CommandWarningAnswersThePhraseOrNull) {
  // The phrase comes from actions::command_warning; a plain command answers null.
  EXPECT_EQ(call("command_warning", R"({"command":"sudo shutdown -h now"})").json(),
            R"("shuts the machine down")");
  EXPECT_EQ(call("command_warning", R"({"command":"ls"})").json(), "null");
}

}  // namespace
}  // namespace glidemark::app::commands
