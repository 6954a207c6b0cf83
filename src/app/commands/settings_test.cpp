/*
 * Tests save_settings, get_settings and set_paused against a recording application handle. They
 * check which shortcut, login and tray calls are made and which events come before the answer.
 * They also check what ends up in the store and in the runtime's capture configuration.
 * shortcut_calls filters the recorded calls to the hotkey ones, so a test can assert whether
 * registration ran. One test swaps in a handle backed by the real autostart entry under a
 * temporary HOME, to see the file appear and disappear.
 */
#include "app/commands/settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/dispatcher.h"
#include "app/testing/command_fixture.h"
#include "platform/testing/forwarding_app_handle.h"
#include "platform/xdg_autostart.h"
#include "recognizer/settings.h"
#include "store/app_state.h"

namespace glidemark::app::commands {
namespace {

using testing::CommandTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What get_settings answers before any save, and what a save of only onboarded:false answers.
constexpr const char* kDefaults =
    R"({"theme":"system","trigger":"hotkey","finger_count":3,"hotkey":"Alt+Space",)"
    R"("stroke_end_ms":120,"threshold":0.72,"launch_at_login":false,"onboarded":false})";

class SettingsCommands : public CommandTest {
 protected:
  // Keeps only the recorded calls that start with "shortcuts.", in call order.
  std::vector<std::string> shortcut_calls() {
    std::vector<std::string> out;
    for (const std::string& c : app_->calls()) {
      if (c.starts_with("shortcuts.")) out.push_back(c);
    }
    return out;
  }
};

TEST_F(SettingsCommands, TheDefaultsSaveWithoutRegisteringTheHotkeyAgain) {
  EXPECT_EQ(call("get_settings").json(), kDefaults);
  const auto called = call("save_settings", R"({"settings":{"onboarded":false}})");
  EXPECT_EQ(called.json(), kDefaults);
  // settings:changed is emitted before the answer is delivered.
  EXPECT_THAT(called.events_before_answer, ElementsAre("settings:changed"));
  EXPECT_EQ(app_->events().at(0).payload_json, kDefaults);
  // The hotkey text is unchanged and no hotkey error is set, so nothing is registered again.
  EXPECT_THAT(shortcut_calls(), IsEmpty());
  EXPECT_EQ(*store::get_app_state(*state_->db, "settings"), kDefaults);
}

TEST_F(SettingsCommands, AChangedHotkeyIsRegisteredAndAppliedWithTheCaptureConfiguration) {
  const auto called = call("save_settings",
                           R"({"settings":{"hotkey":"cmd+shift+k","trigger":"fingers",)"
                           R"("finger_count":9,"stroke_end_ms":700}})");
  EXPECT_THAT(called.json(), ::testing::HasSubstr(R"("finger_count":9,"hotkey":"cmd+shift+k")"));
  EXPECT_THAT(shortcut_calls(),
              ElementsAre("shortcuts.unregister_all", "shortcuts.register 1179648 40"));
  const capture::CaptureConfig config = state_->runtime->effective_config();
  EXPECT_TRUE(config.fingers_trigger);
  // The answer keeps the saved 9 and 700, while the capture configuration holds 5 fingers and 400
  // ms.
  EXPECT_EQ(config.finger_count, 5u);
  EXPECT_EQ(config.stroke_end, std::chrono::milliseconds(400));

  // The same text again is not registered again; a change of letter case is a change.
  app_->clear();
  // The exact same text with no hotkey error skips registration.
  call("save_settings", R"({"settings":{"hotkey":"cmd+shift+k"}})").json();
  EXPECT_THAT(shortcut_calls(), IsEmpty());
  // Text comparison is exact, so a case change unregisters and registers again: two calls.
  call("save_settings", R"({"settings":{"hotkey":"Cmd+Shift+K"}})").json();
  EXPECT_EQ(shortcut_calls().size(), 2u);
}

TEST_F(SettingsCommands, TheSameHotkeyIsRegisteredAgainWhileItIsNotActive) {
  // The window manager holds the shortcut: the first save cannot register it.
  app_->fail_calls("shortcuts.register");
  EXPECT_THAT(call("save_settings", R"({"settings":{"hotkey":"ctrl+shift+g"}})").error(),
              ::testing::StartsWith("Couldn't register ctrl+shift+g: it may already be taken."));
  ASSERT_TRUE(state_->hotkey_error.get().has_value());

  // Freed there, the same shortcut saved again registers, and the status no longer warns.
  app_->stop_failing("shortcuts.register");
  app_->clear();
  // The same text is retried because hotkey_error is still set.
  call("save_settings", R"({"settings":{"hotkey":"ctrl+shift+g"}})").json();
  EXPECT_THAT(shortcut_calls(),
              ElementsAre("shortcuts.unregister_all", "shortcuts.register 393216 5"));
  EXPECT_EQ(state_->hotkey_error.get(), std::nullopt);
  // Clearing hotkey_error emits status:changed, and it comes before settings:changed.
  EXPECT_THAT(app_->event_names(), ElementsAre("status:changed", "settings:changed"));

  // Active now, the same text is left alone again.
  app_->clear();
  call("save_settings", R"({"settings":{"hotkey":"ctrl+shift+g"}})").json();
  EXPECT_THAT(shortcut_calls(), IsEmpty());
}

TEST_F(SettingsCommands, AnUnparseableHotkeyIsStoredAnywayAndAnsweredWithoutSettingsEvent) {
  // Registers cmd+k first, so a shortcut is active before the bad text arrives.
  call("save_settings", R"({"settings":{"hotkey":"cmd+k"}})").json();
  app_->clear();
  const auto called = call("save_settings", R"({"settings":{"hotkey":"Hyper+Nope","trigger":"fingers"}})");
  EXPECT_EQ(called.error(), "\"Hyper+Nope\" isn't a shortcut Glidemark understands.");
  // The status tells the pages that the shortcut of the settings is not the active one.
  EXPECT_THAT(app_->event_names(), ElementsAre("status:changed"));
  EXPECT_EQ(state_->hotkey_error.get(), called.error());
  // The earlier shortcut stays registered; the rest of the record is applied.
  EXPECT_THAT(shortcut_calls(), IsEmpty());
  EXPECT_TRUE(app_->registered_shortcut().has_value());
  EXPECT_TRUE(state_->runtime->effective_config().fingers_trigger);
  EXPECT_THAT(call("get_settings").json(), ::testing::HasSubstr(R"("hotkey":"Hyper+Nope")"));
}

// save_settings copies the runtime's paused flag into the new configuration, so saving neither
// pauses nor resumes.
TEST_F(SettingsCommands, SavingKeepsThePausedFlag) {
  for (const bool paused : {true, false}) {
    SCOPED_TRACE(paused);
    state_->runtime->set_paused(paused);
    call("save_settings", R"({"settings":{"trigger":"fingers"}})").json();
    EXPECT_EQ(state_->runtime->is_paused(), paused);
  }
}

TEST_F(SettingsCommands, AnUndecodableRecordStoresNothing) {
  // A negative count, a fractional count, a null theme and a non-object are all refused while
  // decoding the argument. The store still holds no "settings" row, and nothing is emitted.
  for (const char* settings : {R"({"finger_count":-1})", R"({"finger_count":2.5})",
                               R"({"theme":null})", R"("dark")"}) {
    SCOPED_TRACE(settings);
    EXPECT_THAT(call("save_settings", std::string(R"({"settings":)") + settings + "}").error(),
                ::testing::StartsWith(
                    "The argument \"settings\" of the command \"save_settings\" is invalid: "));
  }
  EXPECT_EQ(*store::get_app_state(*state_->db, "settings"), std::nullopt);
  EXPECT_THAT(app_->events(), IsEmpty());
}

TEST_F(SettingsCommands, LaunchAtLoginIsSwitchedOnlyWhenTheFlagChanges) {
  call("save_settings", R"({"settings":{"launch_at_login":true}})").json();
  // launch_at_login is already true, so this save makes no login call.
  call("save_settings", R"({"settings":{"launch_at_login":true,"onboarded":true}})").json();
  EXPECT_TRUE(app_->launch_at_login_enabled());
  call("save_settings", R"({"settings":{"launch_at_login":false}})").json();
  EXPECT_FALSE(app_->launch_at_login_enabled());
  std::vector<std::string> login;
  for (const std::string& c : app_->calls()) {
    if (c.starts_with("login.")) login.push_back(c);
  }
  // One enable and one disable, matching the two real changes of the flag.
  EXPECT_THAT(login, ElementsAre("login.enable", "login.disable"));
}

// A handle whose launch at login is the real autostart entry.
class AutostartAppHandle final : public platform::testing::ForwardingAppHandle {
 public:
  // Returns the real XdgAutostart switch instead of the recording handle's login switch.
  platform::LaunchAtLogin& launch_at_login() override { return autostart_; }

 private:
  platform::XdgAutostart autostart_{"/usr/bin/glidemark"};
};

TEST_F(SettingsCommands, TheAutostartEntryAppearsAndDisappearsUnderHome) {
  const std::filesystem::path home = dir() / "home";
  std::filesystem::create_directories(home);
  // HOME is saved and restored at the end, and XDG_CONFIG_HOME is unset, so the entry path is
  // built from the temporary HOME.
  const char* old_home = std::getenv("HOME");
  const std::string kept_home = old_home ? old_home : "";
  ::setenv("HOME", home.c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  auto handle = std::make_shared<AutostartAppHandle>();
  // Gives the new handle the fixture's shared state, so the dispatched command finds the same
  // database and runtime.
  handle->state().manage(state_);
  // Dispatches save_settings through invoke_handler and expects both the dispatch and the answer
  // to succeed.
  const auto save = [&handle](const char* settings) {
    platform::InvokeCall call{.command = "save_settings",
                              .args = nlohmann::json::parse(settings),
                              .window = "main",
                              .resolve = [](platform::InvokeAnswer answer) {
                                EXPECT_TRUE(answer) << answer.error();
                              }};
    EXPECT_TRUE(invoke_handler(handle, call));
  };
  const std::filesystem::path entry = home / ".config/autostart/glidemark.desktop";
  save(R"({"settings":{"launch_at_login":true}})");
  EXPECT_TRUE(std::filesystem::exists(entry));
  save(R"({"settings":{"launch_at_login":false}})");
  EXPECT_FALSE(std::filesystem::exists(entry));
  if (old_home) {
    ::setenv("HOME", kept_home.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
}

// An empty object and an empty array both answer "no setting is given". The earlier onboarded:true
// stays stored, and no event is emitted.
TEST_F(SettingsCommands, AnEmptyRecordIsRefusedRatherThanResettingEverySetting) {
  call("save_settings", R"({"settings":{"onboarded":true,"threshold":0.9}})").json();
  app_->clear();
  for (const char* empty : {R"({"settings":{}})", R"({"settings":[]})"}) {
    SCOPED_TRACE(empty);
    EXPECT_EQ(call("save_settings", empty).error(),
              "The argument \"settings\" of the command \"save_settings\" is invalid: no setting "
              "is given.");
  }
  EXPECT_THAT(call("get_settings").json(), ::testing::HasSubstr(R"("onboarded":true)"));
  EXPECT_THAT(app_->events(), IsEmpty());
}

TEST_F(SettingsCommands, ARefusedLoginEntryIsTheAnswerAndNothingIsStored) {
  app_->fail_calls("login.enable");
  // The handle's refusal text is wrapped in the "Couldn't turn on" sentence.
  EXPECT_EQ(call("save_settings", R"({"settings":{"launch_at_login":true}})").error(),
            "Couldn't turn on opening at login: recording handle: login.enable failed.");
  // The refusal came before the store step, so no settings row exists.
  EXPECT_EQ(*store::get_app_state(*state_->db, "settings"), std::nullopt);
  EXPECT_THAT(app_->events(), IsEmpty());
}

TEST_F(SettingsCommands, SetPausedEmitsStatusChangedEveryTimeAndTheTrayFollows) {
  // Arms and shows the HUD first, so the test can see pausing drop both.
  state_->runtime->arm();
  state_->overlay->show_hud();
  // A repeated pause still emits status:changed; each pause also sends hud:cancel, and resuming
  // sends no hud:cancel.
  for (const char* paused : {R"({"paused":true})", R"({"paused":true})", R"({"paused":false})"}) {
    EXPECT_EQ(call("set_paused", paused).json(), "null");
  }
  // Each pause takes the overlay down, shown or not; resuming leaves it alone.
  EXPECT_THAT(app_->event_names(), ElementsAre("hud:cancel", "status:changed", "hud:cancel",
                                               "status:changed", "status:changed"));
  EXPECT_FALSE(state_->runtime->is_paused());
  // Pausing dropped the pending arm and its overlay.
  EXPECT_FALSE(state_->runtime->is_armed());
  EXPECT_FALSE(app_->recording_window("hud")->visible());
  std::vector<std::string> tray;
  for (const std::string& c : app_->calls()) {
    if (c.starts_with("tray")) tray.push_back(c);
  }
  // The tooltip gets the paused suffix on each pause, even a repeated one, and returns to the bare
  // name on resume.
  EXPECT_THAT(tray, ElementsAre("tray.tooltip Glidemark \xE2\x80\x94 paused",
                                "tray.tooltip Glidemark \xE2\x80\x94 paused",
                                "tray.tooltip Glidemark"));
}

}  // namespace
}  // namespace glidemark::app::commands
