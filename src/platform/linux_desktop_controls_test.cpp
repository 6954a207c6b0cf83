// The desktop controls against stand-ins the tests start themselves: programs earlier on PATH
// that log their arguments, services on a private message bus, and a private X server whose
// root window a test client watches as a window manager would.
#include "platform/linux_desktop_controls.h"

// GoogleTest declares a type named None, which X11 defines as a macro: gtest comes first.
// clang-format off
#include <gtest/gtest.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
// clang-format on
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "platform/testing/bus_stand_in.h"
#include "platform/testing/private_bus.h"
#include "platform/testing/recording_keyboard.h"
#include "platform/testing/xvfb_server.h"
#include "platform/x11_display.h"

namespace glidemark::platform {
namespace {

namespace fs = std::filesystem;
using testing::BusStandIn;
using testing::PrivateBus;
using testing::RecordingKeyboard;
using testing::StandInService;
using testing::XvfbServer;
using Outcome = std::expected<void, std::string>;

// A display name at which no X server is expected, so the show-desktop request fails to connect.
constexpr const char* kNoDisplay = ":59999";
// A socket in a directory that does not exist, so connecting to the bus fails. That makes the
// portal unreachable.
constexpr const char* kNoBus = "unix:path=/nonexistent/glidemark-bus";

Outcome failure(const char* sentence) { return std::unexpected(std::string(sentence)); }

// Programs of the test's own in a temporary directory that is the whole PATH while the object
// lives. Each appends its name and arguments to one log, then runs its body.
class StandInPrograms {
 public:
  // mkdtemp fills in the X's of pattern in place. PATH then holds only this folder, so no
  // installed loginctl or screenshot program can run. Bodies therefore name programs such as
  // /bin/sleep by absolute path.
  StandInPrograms() {
    std::string pattern = (fs::temp_directory_path() / "glidemark-bin-XXXXXX").string();
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    if (const char* path = std::getenv("PATH")) saved_path_ = path;
    setenv("PATH", dir_.c_str(), 1);
  }
  // When PATH was unset at construction, it is left set to "" here.
  ~StandInPrograms() {
    setenv("PATH", saved_path_.c_str(), 1);
    fs::remove_all(dir_);
  }

  void add(const std::string& name, const std::string& body) {
    const fs::path program = dir_ / name;
    std::ofstream(program) << "#!/bin/sh\necho \"${0##*/} $*\" >> '" << log_path().string() << "'\n"
                           << body << "\n";
    fs::permissions(program, fs::perms::owner_all);
  }

  // When no program has run, there is no log file, and the result is "".
  std::string log() const {
    std::ifstream in(log_path());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The log once it holds `expected`, or as it is after ten seconds: for programs that are
  // started and not waited for.
  std::string log_when(const std::string& expected) const {
    // Polls every 10 ms. An expected "" matches at once, since nothing has been written by then.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string text = log();
    while (text != expected && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      text = log();
    }
    return text;
  }

 private:
  fs::path log_path() const { return dir_ / "log"; }

  fs::path dir_;
  std::string saved_path_;
};

// The defaults point at no display and no bus. The 10 s limit is far above any program here, so
// only a case that lowers it can time out.
DesktopSession session(const std::string& desktop, const std::string& bus_address = kNoBus) {
  return {.display_name = kNoDisplay,
          .current_desktop = desktop,
          .bus_address = bus_address,
          .limit = std::chrono::seconds(10)};
}

// Each case lists the programs on PATH, the outcome and the log lines in order. A case leaves out
// a program to show what happens when it is missing.
TEST(LockScreen, LogindFirstThenTheScreensaverAndOnlyThenAFailure) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> programs;
    Outcome outcome;
    std::string log;
    // How long each program may take: ample, but for the case of the one that hangs.
    std::chrono::milliseconds limit = std::chrono::seconds(10);
  };
  // In "loginctl hangs", the 5 s sleep outlasts the 1.5 s limit, so the fallback runs and the lock
  // still succeeds. In "neither exists", nothing can run, so the log stays empty.
  const Case cases[] = {
      {"loginctl locks",
       {{"loginctl", "exit 0"}, {"xdg-screensaver", "exit 0"}},
       {},
       "loginctl lock-session\n"},
      {"loginctl fails",
       {{"loginctl", "exit 1"}, {"xdg-screensaver", "exit 0"}},
       {},
       "loginctl lock-session\nxdg-screensaver lock\n"},
      {"no loginctl", {{"xdg-screensaver", "exit 0"}}, {}, "xdg-screensaver lock\n"},
      {"loginctl hangs",
       {{"loginctl", "exec /bin/sleep 5"}, {"xdg-screensaver", "exit 0"}},
       {},
       "loginctl lock-session\nxdg-screensaver lock\n",
       std::chrono::milliseconds(1500)},
      {"both fail",
       {{"loginctl", "exit 1"}, {"xdg-screensaver", "exit 4"}},
       failure("Couldn't lock the screen."),
       "loginctl lock-session\nxdg-screensaver lock\n"},
      {"neither exists", {}, failure("Couldn't lock the screen."), ""},
  };
  // Every case gets a fresh PATH folder and a fresh object, so neither logs nor bus state carry
  // over.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StandInPrograms programs;
    for (const auto& [name, body] : c.programs) programs.add(name, body);
    RecordingKeyboard keyboard;
    auto settings = session("GNOME");
    settings.limit = c.limit;
    LinuxDesktopControls controls(keyboard, settings);
    EXPECT_EQ(controls.perform(DesktopControl::kLockScreen), c.outcome);
    EXPECT_EQ(programs.log(), c.log);
  }
}

// A private bus, or a skipped test where dbus-daemon cannot run.
class BusTest : public ::testing::Test {
 protected:
  // Every test of this fixture is skipped when PrivateBus::start fails, e.g. without dbus-daemon.
  void SetUp() override {
    auto bus = PrivateBus::start();
    if (!bus) GTEST_SKIP() << "no private message bus here: " << bus.error();
    bus_ = std::move(*bus);
  }

  // The service is placed on this test's private bus, whatever address the caller gave.
  std::unique_ptr<BusStandIn> stand_in(StandInService service) {
    service.address = bus_->address();
    auto started = BusStandIn::start(std::move(service));
    EXPECT_TRUE(started.has_value()) << started.error();
    return started ? std::move(*started) : nullptr;
  }

  // A portal that answers every Screenshot with one fixed request path and records the calls it
  // gets.
  std::unique_ptr<BusStandIn> portal() {
    return stand_in({.name = "org.freedesktop.portal.Desktop",
                     .object_path = "/org/freedesktop/portal/desktop",
                     .introspection_xml = R"(<node>
  <interface name="org.freedesktop.portal.Screenshot">
    <method name="Screenshot">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
  </interface>
</node>)",
                     .replies = {{"Screenshot",
                                  "(objectpath '/org/freedesktop/portal/desktop/request/1/t',)"}}});
  }

  std::unique_ptr<PrivateBus> bus_;
  RecordingKeyboard keyboard_;
};

// The second call's token is glidemark2, since the count belongs to the object. The empty log
// shows the desktop's program never starts while the portal answers.
TEST_F(BusTest, ScreenshotAsksThePortalForAnInteractiveOne) {
  auto service = portal();
  ASSERT_TRUE(service);
  StandInPrograms programs;
  programs.add("gnome-screenshot", "exit 0");
  LinuxDesktopControls controls(keyboard_, session("GNOME", bus_->address()));
  EXPECT_EQ(controls.perform(DesktopControl::kScreenshotRegion), Outcome{});
  EXPECT_EQ(controls.perform(DesktopControl::kScreenshotRegion), Outcome{});
  EXPECT_EQ(service->calls(),
            (std::vector<std::string>{
                "Screenshot ('', {'handle_token': <'glidemark1'>, 'interactive': <true>})",
                "Screenshot ('', {'handle_token': <'glidemark2'>, 'interactive': <true>})"}));
  EXPECT_EQ(programs.log(), "");
}

// GNOME reaches the private bus, where no portal answers, and falls back to its program. KDE
// cannot reach any bus. XFCE has no known program. Hyprland has gnome-screenshot on PATH, but that
// program is not one known for Hyprland, so it is never started.
TEST_F(BusTest, WithoutAPortalScreenshotStartsTheDesktopsOwnProgram) {
  struct Case {
    const char* desktop;
    const char* bus;  // null: the private bus, where no portal runs
    const char* program;
    Outcome outcome;
    std::string log;
  };
  const Case cases[] = {
      {"ubuntu:GNOME", nullptr, "gnome-screenshot", {}, "gnome-screenshot --area\n"},
      {"KDE", kNoBus, "spectacle", {}, "spectacle --region\n"},
      {"XFCE", nullptr, nullptr,
       failure("Taking a screenshot of a region isn't available on this desktop."), ""},
      {"Hyprland", nullptr, "gnome-screenshot",
       failure("Taking a screenshot of a region isn't available on this desktop."), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.desktop);
    StandInPrograms programs;
    if (c.program != nullptr) programs.add(c.program, "exit 0");
    LinuxDesktopControls controls(keyboard_,
                                  session(c.desktop, c.bus != nullptr ? c.bus : bus_->address()));
    EXPECT_EQ(controls.perform(DesktopControl::kScreenshotRegion), c.outcome);
    // log_when waits for the log, since the started program is not waited for.
    EXPECT_EQ(programs.log_when(c.log), c.log);
  }
}

// The property starts false. The two calls set it true, then false, each after a read. The
// app-windows request fails without touching the bus, so only four calls are recorded.
TEST_F(BusTest, GnomeTogglesTheShellsOverviewAndHasNoAppWindows) {
  auto shell = stand_in({.name = "org.gnome.Shell",
                         .object_path = "/org/gnome/Shell",
                         .introspection_xml = R"(<node>
  <interface name="org.gnome.Shell">
    <property name="OverviewActive" type="b" access="readwrite"/>
  </interface>
</node>)",
                         .properties = {{"OverviewActive", "false"}}});
  ASSERT_TRUE(shell);
  LinuxDesktopControls controls(keyboard_, session("GNOME", bus_->address()));
  EXPECT_EQ(controls.perform(DesktopControl::kShowAllWindows), Outcome{});
  EXPECT_EQ(shell->property("OverviewActive"), "true");
  EXPECT_EQ(controls.perform(DesktopControl::kShowAllWindows), Outcome{});
  EXPECT_EQ(shell->property("OverviewActive"), "false");
  EXPECT_EQ(controls.perform(DesktopControl::kShowAppWindows),
            failure("Showing the front application's windows isn't available on this desktop."));
  EXPECT_EQ(shell->calls(),
            (std::vector<std::string>{"get OverviewActive", "set OverviewActive true",
                                      "get OverviewActive", "set OverviewActive false"}));
}

// No shell runs on the bus, so the first Get fails. The error passes through fail and yields the
// "Couldn't" sentence, not the "isn't available" one.
TEST_F(BusTest, GnomeWithoutItsShellSaysTheOverviewFailed) {
  LinuxDesktopControls controls(keyboard_, session("GNOME", bus_->address()));
  EXPECT_EQ(controls.perform(DesktopControl::kShowAllWindows),
            failure("Couldn't show all windows."));
}

TEST_F(BusTest, KdeInvokesKWinsPresentWindowsShortcuts) {
  auto kwin = stand_in({.name = "org.kde.kglobalaccel",
                        .object_path = "/component/kwin",
                        .introspection_xml = R"(<node>
  <interface name="org.kde.kglobalaccel.Component">
    <method name="invokeShortcut"><arg type="s" name="shortcutName" direction="in"/></method>
  </interface>
</node>)"});
  ASSERT_TRUE(kwin);
  LinuxDesktopControls controls(keyboard_, session("KDE", bus_->address()));
  EXPECT_EQ(controls.perform(DesktopControl::kShowAllWindows), Outcome{});
  EXPECT_EQ(controls.perform(DesktopControl::kShowAppWindows), Outcome{});
  // The all-windows control and the app-windows control map to these two shortcut names in order.
  EXPECT_EQ(kwin->calls(), (std::vector<std::string>{"invokeShortcut ('Expose',)",
                                                     "invokeShortcut ('ExposeClass',)"}));
}

// Cinnamon's default way is key 125 with Control and Alt, pressed and released. Cinnamon has no
// way for app windows at all.
TEST(Overview, CinnamonPressesItsDefaultShortcut) {
  RecordingKeyboard keyboard;
  LinuxDesktopControls controls(keyboard, session("X-Cinnamon"));
  EXPECT_EQ(controls.perform(DesktopControl::kShowAllWindows), Outcome{});
  const std::uint64_t ctrl_alt = kFlagControl | kFlagAlternate;
  EXPECT_EQ(keyboard.events(), (std::vector<testing::PostedEvent>{KeyEvent{125, true, ctrl_alt},
                                                                  KeyEvent{125, false, ctrl_alt}}));
  EXPECT_EQ(controls.perform(DesktopControl::kShowAppWindows),
            failure("Showing the front application's windows isn't available on this desktop."));

  // When the keyboard cannot be opened, the failure takes the "Couldn't" sentence, not the "isn't
  // available" one.
  RecordingKeyboard unreachable;
  unreachable.fail_open_source();
  LinuxDesktopControls without_keyboard(unreachable, session("X-Cinnamon"));
  EXPECT_EQ(without_keyboard.perform(DesktopControl::kShowAllWindows),
            failure("Couldn't show all windows."));
}

TEST(Overview, AnUnknownDesktopSaysItHasNoneAndDoesNothing) {
  RecordingKeyboard keyboard;
  LinuxDesktopControls controls(keyboard, session("XFCE"));
  EXPECT_EQ(controls.perform(DesktopControl::kShowAllWindows),
            failure("Showing all windows isn't available on this desktop."));
  EXPECT_EQ(controls.perform(DesktopControl::kShowAppWindows),
            failure("Showing the front application's windows isn't available on this desktop."));
  // No key is posted for a desktop without a way.
  EXPECT_TRUE(keyboard.events().empty());
}

// A private X server and a client that watches its root window as a window manager does.
class ShowDesktop : public ::testing::Test {
 protected:
  // Selecting SubstructureRedirectMask on the root makes this client receive the client messages
  // sent to the root with that mask, as a window manager would. XSync makes the selection take
  // effect before any control sends.
  void SetUp() override {
    auto server = XvfbServer::start();
    if (!server) GTEST_SKIP() << "Xvfb could not be started here: " << server.error();
    server_ = std::move(*server);
    auto display = open_display(server_->display_name());
    ASSERT_TRUE(display) << display.error();
    display_ = std::move(*display);
    Display* d = display_.get();
    showing_ = XInternAtom(d, "_NET_SHOWING_DESKTOP", False);
    XSelectInput(d, DefaultRootWindow(d), SubstructureRedirectMask);
    XSync(d, False);
  }

  // Writes an atom list to a root-window property. The tests use it for _NET_SUPPORTED, which the
  // controls read to decide whether showing the desktop is offered.
  void set_root_atoms(const char* property, std::vector<Atom> atoms) {
    Display* d = display_.get();
    XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, property, False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(atoms.data()),
                    static_cast<int>(atoms.size()));
    XSync(d, False);
  }

  // Writes _NET_SHOWING_DESKTOP as one 32-bit cardinal, the state the controls read before
  // choosing what to ask for.
  void set_showing(unsigned long value) {
    Display* d = display_.get();
    XChangeProperty(d, DefaultRootWindow(d), showing_, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&value), 1);
    XSync(d, False);
  }

  // The values of the _NET_SHOWING_DESKTOP requests that reached the root window. The
  // controls flush their request before they answer, so one round trip brings them all here.
  std::vector<long> requests() {
    Display* d = display_.get();
    XSync(d, False);
    std::vector<long> values;
    // Events other than a _NET_SHOWING_DESKTOP message to the root are read and dropped.
    while (XPending(d) > 0) {
      XEvent event;
      XNextEvent(d, &event);
      if (event.type == ClientMessage && event.xclient.message_type == showing_ &&
          event.xclient.window == DefaultRootWindow(d)) {
        values.push_back(event.xclient.data.l[0]);
      }
    }
    return values;
  }

  // The same session as elsewhere, except for the display, which is this test's server.
  LinuxDesktopControls controls() {
    auto settings = session("GNOME");
    settings.display_name = server_->display_name();
    return LinuxDesktopControls(keyboard_, settings);
  }

  std::unique_ptr<XvfbServer> server_;
  DisplayPtr display_;
  Atom showing_ = 0;
  RecordingKeyboard keyboard_;
};

// With no _NET_SHOWING_DESKTOP property yet, the state reads as not showing, so the request is 1.
// Once the property reads 1, the request is 0.
TEST_F(ShowDesktop, AsksTheWindowManagerForTheOtherStateThanTheRootWindowShows) {
  set_root_atoms("_NET_SUPPORTED",
                 {XInternAtom(display_.get(), "_NET_ACTIVE_WINDOW", False), showing_});
  auto desktop = controls();
  EXPECT_EQ(desktop.perform(DesktopControl::kShowDesktop), Outcome{});
  EXPECT_EQ(requests(), std::vector<long>{1});
  set_showing(1);  // as the window manager does once it shows the desktop
  EXPECT_EQ(desktop.perform(DesktopControl::kShowDesktop), Outcome{});
  EXPECT_EQ(requests(), std::vector<long>{0});
}

// A window manager that omits _NET_SHOWING_DESKTOP from _NET_SUPPORTED gets no request. An
// unreachable display gives the same sentence.
TEST_F(ShowDesktop, AWindowManagerWithoutItOrNoDisplayIsSaidPlainly) {
  set_root_atoms("_NET_SUPPORTED", {XInternAtom(display_.get(), "_NET_ACTIVE_WINDOW", False)});
  EXPECT_EQ(controls().perform(DesktopControl::kShowDesktop),
            failure("Showing the desktop isn't available on this desktop."));
  EXPECT_TRUE(requests().empty());

  LinuxDesktopControls no_display(keyboard_, session("GNOME"));
  EXPECT_EQ(no_display.perform(DesktopControl::kShowDesktop),
            failure("Showing the desktop isn't available on this desktop."));
}

}  // namespace
}  // namespace glidemark::platform
