// Start-up against the recording AppHandle, a temporary HOME, and the scripted multitouch
// framework in place of the touchpads.
#include "app/setup.h"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "app/app_state.h"
#include "capture/contact_frame.h"
#include "capture/start_capture.h"
#include "platform/keyboard.h"
#include "platform/testing/recording_app_handle.h"
#include "platform/testing/recording_cursor.h"
#include "platform/testing/recording_desktop_controls.h"
#include "platform/testing/recording_privacy.h"
#include "platform/testing/recording_keyboard.h"
#include "platform/testing/scripted_multitouch.h"
#include "store/app_state.h"

namespace glidemark::app {
namespace {

using platform::testing::RecordingAppHandle;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// The same library path is handed to start_capture_with in host(), so the device list scripted
// here reaches the library that start-up loads.
constexpr const char* kScripted = GLIDEMARK_SCRIPTED_MULTITOUCH;

// Gives the scripted framework `count` devices (the library stays loaded, so the list holds
// for the start-up that loads it next).
void script_devices(int count) {
  // Static, so dlopen runs once per process and the handle is never closed; the library and its
  // scripted list therefore carry over from one test to the next.
  static void* library = dlopen(kScripted, RTLD_LAZY | RTLD_LOCAL);
  // An ASSERT in a void helper returns only from the helper, so a failure here records a fatal
  // failure but the calling test keeps running.
  ASSERT_NE(library, nullptr) << dlerror();
  auto devices = reinterpret_cast<GlidemarkScriptDevicesFn>(
      dlsym(library, platform::testing::kScriptDevices));
  ASSERT_NE(devices, nullptr);
  // All eight flags passed with `count` are set.
  bool present[8] = {true, true, true, true, true, true, true, true};
  devices(count, present);
}

// HOME is a fresh folder and XDG_DATA_HOME is unset for each test; capture starts on a frame
// cell of the test's own, so every test can start it.
class SetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the generated name into `pattern` itself, so the pattern must be a writable
    // array and not a string literal.
    char pattern[] = "/tmp/glidemark-setup-XXXXXX";
    home_ = mkdtemp(pattern);
    // Overwrites any inherited HOME, so app_data_directory and data_dir() both resolve inside this
    // fresh folder.
    setenv("HOME", home_.c_str(), 1);
    // With XDG_DATA_HOME unset the data folder falls back to HOME/.local/share, which is the path
    // data_dir() builds.
    unsetenv("XDG_DATA_HOME");
    // Resets the device count a previous test may have left in the still-loaded library.
    script_devices(0);
  }
  // Removes the whole temporary HOME, including any database setup created there.
  void TearDown() override { std::filesystem::remove_all(home_); }

  // The keyboard and desktop fakes are function-local statics shared by every test, while each
  // call gets a fresh cursor. `data_dir` is read from the environment when host() runs, so a test
  // that changes XDG_DATA_HOME before run() gets that folder. Capture starts on this fixture's own
  // `cell_` and `privacy_` with the scripted library, and every diagnostic line lands in `lines_`.
  SetupHost host() {
    static platform::testing::RecordingKeyboard keyboard;
    static platform::testing::RecordingDesktopControls desktop;
    return {
        .data_dir = app_data_directory(),
        .cursor = std::make_shared<platform::testing::RecordingCursor>(),
        .keyboard = keyboard,
        .desktop = desktop,
        .start_capture =
            [this](capture::CaptureServices services, capture::CaptureReport report) {
              (void)capture::start_capture_with(cell_, kScripted, capture::on_contact_frame,
                                                std::move(services), privacy_, std::move(report));
            },
        .diagnostic = [this](const std::string& line) { lines_.push_back(line); },
    };
  }

  // The default arguments hold no "--autostart", so setup shows the main window.
  std::expected<void, std::string> run(const std::vector<std::string>& args = {"glidemark"}) {
    return setup_with(app_, args, host());
  }

  // The folder app_data_directory gives when XDG_DATA_HOME is unset and HOME is this test's
  // folder.
  std::filesystem::path data_dir() const { return home_ / ".local/share/com.glidemark.app"; }

  // Null when setup registered no AppState, as happens when the store cannot be opened.
  std::shared_ptr<AppState> state() { return app_->state().try_get<AppState>(); }

  bool main_visible() { return app_->recording_window("main")->visible(); }

  std::filesystem::path home_;
  capture::FrameSenderCell cell_;
  platform::testing::RecordingPrivacy privacy_;
  std::vector<std::string> lines_;
  // gtest builds a new fixture for each test, so every test starts on an empty recording handle.
  std::shared_ptr<RecordingAppHandle> app_ = std::make_shared<RecordingAppHandle>();
};

// SetUp scripted zero devices, so capture reports none and the text of `capture_error` matches the
// tail of the first diagnostic line.
TEST_F(SetupTest, FreshStartWithoutTrackpadCreatesTheStoreRegistersEverythingAndShowsMain) {
  ASSERT_TRUE(run());
  EXPECT_THAT(lines_, ElementsAre("[glidemark] capture unavailable: no multitouch devices found",
                                  "[glidemark] hotkey: Alt+Space"));
  EXPECT_TRUE(std::filesystem::is_regular_file(data_dir() / "glidemark.db"));

  auto registered = state();
  ASSERT_NE(registered, nullptr);
  EXPECT_EQ(registered->session.get(), 0u);
  EXPECT_FALSE(registered->recording.get());
  EXPECT_EQ(registered->capture_error.get(), "no multitouch devices found");
  EXPECT_FALSE(registered->runtime->is_paused());
  EXPECT_FALSE(registered->runtime->is_armed());

  EXPECT_EQ(app_->registered_shortcut(),
            (platform::Shortcut{.flags = platform::kFlagAlternate, .key_code = 0x31}));
  // The order is part of the contract: every shortcut is unregistered and the hotkey registered,
  // then the tray is built item by item, and only then is main shown and focused. The 49 in the
  // register call is the key code 0x31.
  EXPECT_THAT(app_->calls(),
              ElementsAre("shortcuts.unregister_all", "shortcuts.register 524288 49",
                          "tray.build tray Glidemark", "tray.item open Open Glidemark",
                          "tray.item pause Pause gestures", "tray.separator",
                          "tray.item quit Quit Glidemark", "main.show", "main.focus"));
  EXPECT_TRUE(main_visible());
}

TEST_F(SetupTest, TwoTrackpadsAreCountedAndLeaveNoCaptureError) {
  // Two devices give "capture ready" and leave `capture_error` empty.
  script_devices(2);
  ASSERT_TRUE(run());
  EXPECT_THAT(lines_, ElementsAre("[glidemark] capture ready: 2 multitouch device(s)",
                                  "[glidemark] hotkey: Alt+Space"));
  EXPECT_EQ(state()->capture_error.get(), std::nullopt);
  // Puts the count back to zero; SetUp of the next test does so as well, so an early ASSERT return
  // here leaves nothing behind.
  script_devices(0);
}

// Only an absolute XDG_DATA_HOME is used; a relative or empty one falls back to HOME/.local/share,
// and with neither usable the answer is none.
TEST_F(SetupTest, TheDataFolderFollowsXdgDataHome) {
  struct Case {
    const char* xdg_data_home;  // null: unset
    bool home_set;
    std::optional<std::filesystem::path> expected;  // relative to the test's HOME
  } cases[] = {
      {"ABS/data", true, "data/com.glidemark.app"},
      {"relative/data", true, ".local/share/com.glidemark.app"},
      {"", true, ".local/share/com.glidemark.app"},
      {nullptr, true, ".local/share/com.glidemark.app"},
      {nullptr, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xdg_data_home ? c.xdg_data_home : "(unset)");
    std::string xdg = c.xdg_data_home ? c.xdg_data_home : "";
    // The "ABS/" prefix marks the case that needs an absolute path, which can only be built at run
    // time from the temporary HOME, e.g. "ABS/data" becomes HOME/data and the expected folder is
    // HOME/data/com.glidemark.app.
    if (xdg.starts_with("ABS/")) xdg = (home_ / xdg.substr(4)).string();
    if (c.xdg_data_home) {
      setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    if (!c.home_set) unsetenv("HOME");
    auto expected = c.expected ? std::optional(home_ / *c.expected) : std::nullopt;
    EXPECT_EQ(app_data_directory(), expected);
    // HOME is put back after each case, so the next case starts with HOME set.
    setenv("HOME", home_.c_str(), 1);
  }
}

// A settings row is written before start-up, so setup reads a hotkey that does not parse, reports
// it and goes on without registering a shortcut.
TEST_F(SetupTest, AStoredHotkeyThatDoesNotParseIsReportedAndStartUpCompletes) {
  {
    // The braces end `db`'s scope before run(), so this handle is destroyed before setup opens the
    // same file.
    auto db = store::open_database(data_dir());
    ASSERT_TRUE(db) << db.error();
    ASSERT_TRUE(store::put_app_state(**db, "settings", R"({"hotkey":"Alt+Nope"})"));
  }
  ASSERT_TRUE(run());
  EXPECT_THAT(lines_, Contains("[glidemark] hotkey failed: \"Alt+Nope\" isn't a shortcut "
                               "Glidemark understands."));
  EXPECT_EQ(app_->registered_shortcut(), std::nullopt);
  EXPECT_TRUE(main_visible());
}

TEST_F(SetupTest, AShortcutHeldElsewhereIsReportedAndStartUpCompletes) {
  // Makes the handle's register call fail; the diagnostic line then carries both setup's
  // explanation and the handle's own failure text.
  app_->fail_calls("shortcuts.register");
  ASSERT_TRUE(run());
  EXPECT_THAT(lines_, Contains("[glidemark] hotkey failed: Couldn't register Alt+Space: it may "
                               "already be taken. (recording handle: shortcuts.register 524288 "
                               "49 failed)"));
  // The pages learn it from the status, in words for the user.
  EXPECT_EQ(state()->hotkey_error.get(),
            "Alt+Space isn't active because another program (often the window manager) holds "
            "it; choose another shortcut.");
  EXPECT_TRUE(main_visible());
}

TEST_F(SetupTest, AStoreThatCannotBeOpenedFailsBeforeAnythingIsBuiltOrShown) {
  // A regular file stands where a folder is expected, so the data folder com.glidemark.app cannot
  // be made under it and the store fails to open.
  const auto not_a_folder = home_ / "file";
  std::ofstream(not_a_folder) << "x";
  setenv("XDG_DATA_HOME", not_a_folder.c_str(), 1);
  auto started = run();
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error(),
            "unable to open database file: " +
                (not_a_folder / "com.glidemark.app/glidemark.db").string());
  // Nothing is registered, built, logged or stored, which shows the store is opened before any
  // other start-up step.
  EXPECT_THAT(app_->calls(), IsEmpty());
  EXPECT_THAT(lines_, IsEmpty());
  EXPECT_EQ(state(), nullptr);
}

TEST_F(SetupTest, ATrayThatCannotBeBuiltFailsSetupAndMainStaysHidden) {
  // A failed tray build ends setup with the handle's message, and the main window is never shown.
  app_->fail_calls("tray.build");
  auto started = run();
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error(), "recording handle: tray.build tray Glidemark failed");
  EXPECT_FALSE(main_visible());
  EXPECT_THAT(app_->calls(), Not(Contains("main.show")));
}

TEST_F(SetupTest, StartedAtLoginMainIsHiddenAndTheTrayAndHotkeyAreThere) {
  // Started with "--autostart", main is hidden, yet the hotkey and the tray are set up, and the
  // tray's "open" item still brings main up.
  ASSERT_TRUE(run({"/usr/bin/glidemark", "--autostart"}));
  EXPECT_THAT(app_->calls(), Contains("main.hide"));
  EXPECT_THAT(app_->calls(), Not(Contains("main.show")));
  EXPECT_FALSE(main_visible());
  EXPECT_NE(app_->registered_shortcut(), std::nullopt);
  ASSERT_TRUE(app_->click_tray_item("open"));
  EXPECT_TRUE(main_visible());
}

// started_at_login is true when any argument, argv[0] included, equals "--autostart" exactly;
// case, a single dash, a suffix or a stray byte all make it false.
TEST(StartedAtLogin, OnlyTheExactArgumentCounts) {
  struct Case {
    std::vector<std::string> args;
    bool expected;
  } cases[] = {
      {{"glidemark", "--autostart"}, true},
      {{"--autostart"}, true},
      {{"glidemark", "--verbose", "--autostart"}, true},
      {{"glidemark"}, false},
      {{"glidemark", "--Autostart"}, false},
      {{"glidemark", "--AUTOSTART"}, false},
      {{"glidemark", "-autostart"}, false},
      {{"glidemark", "--autostart=1"}, false},
      {{"glidemark", "--autostart "}, false},
      {{"glidemark", std::string("--autostart\0", 12)}, false},
      {{"glidemark", "--autostart\xff"}, false},
      {{"glidemark", "\xc0--autostart"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(started_at_login(c.args), c.expected);
  }
}

}  // namespace
}  // namespace glidemark::app
