// Start-up through dlopen and dlsym of our own framework builds: the scripted one (frames
// played by the test), the one without "MTDeviceStart", a path that does not exist, and the
// program's own evdev build on this machine; and the reason given when no device is found,
// from the touchpads of a fake sysfs tree.
#include "capture/start_capture.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "capture/contact_frame.h"
#include "capture/testing/capture_loop_fixture.h"
#include "platform/linux_privacy.h"
#include "platform/multitouch/touchpad_finder.h"
#include "platform/multitouch/touchpad_hub.h"
#include "platform/testing/recording_privacy.h"
#include "platform/testing/scripted_multitouch.h"

namespace glidemark::capture {
namespace {

using testing::CaptureLoopTest;
using testing::Names;

constexpr const char* kScripted = GLIDEMARK_SCRIPTED_MULTITOUCH;
constexpr const char* kScriptedNoStart = GLIDEMARK_SCRIPTED_MULTITOUCH_NO_START;
constexpr const char* kScriptedWatch = GLIDEMARK_SCRIPTED_MULTITOUCH_WATCH;
constexpr const char* kMissing = "/nonexistent/libglidemark_multitouch.so";

// The scripted build's control entry points, through a handle of the test's own (the same
// library that start-up loads, so closing it there does not lose the script).
class Script {
 public:
  explicit Script(const char* path = kScripted) : library_(dlopen(path, RTLD_LAZY | RTLD_LOCAL)) {
    EXPECT_NE(library_, nullptr) << dlerror();
    devices_ = reinterpret_cast<GlidemarkScriptDevicesFn>(
        dlsym(library_, platform::testing::kScriptDevices));
    frame_ =
        reinterpret_cast<GlidemarkScriptFrameFn>(dlsym(library_, platform::testing::kScriptFrame));
    log_ = reinterpret_cast<GlidemarkScriptLogFn>(dlsym(library_, platform::testing::kScriptLog));
    connect_ = reinterpret_cast<GlidemarkScriptConnectFn>(
        dlsym(library_, platform::testing::kScriptConnect));
  }
  ~Script() { dlclose(library_); }

  void devices(std::initializer_list<bool> present) {
    const std::vector<bool> flags(present);
    bool list[8] = {};
    for (std::size_t i = 0; i < flags.size(); ++i) list[i] = flags[i];
    devices_(static_cast<std::int32_t>(flags.size()), list);
  }
  void null_list() { devices_(-1, nullptr); }
  std::int32_t play(std::int32_t device, const std::vector<platform::ContactRecord>& records) {
    return frame_(device, records.data(), static_cast<std::int32_t>(records.size()));
  }
  std::string log() { return log_(); }
  std::int32_t connect(bool present) { return connect_(present ? 1 : 0); }

 private:
  void* library_;
  GlidemarkScriptDevicesFn devices_ = nullptr;
  GlidemarkScriptFrameFn frame_ = nullptr;
  GlidemarkScriptLogFn log_ = nullptr;
  GlidemarkScriptConnectFn connect_ = nullptr;  // only in the build with the watch
};

// The frame callback of a test's own cell, for a framework that calls a plain function.
FrameSenderCell* test_cell = nullptr;
std::int32_t on_test_cell_frame(MTDeviceRef device, const void* contacts, std::int32_t count,
                                double, std::int32_t) {
  deliver_contacts(*test_cell, device, contacts, count);
  return 0;
}

platform::ContactRecord touching(std::int32_t id, float x, float y) {
  platform::ContactRecord record{};
  record.identifier = id;
  record.state = platform::kContactTouching;
  record.x = x;
  record.y = y;
  record.size = 1.0f;
  return record;
}

class StartCaptureTest : public CaptureLoopTest {
 protected:
  Result<std::string> start(FrameSenderCell& cell, const std::string& path) {
    return start_capture_with(cell, path, on_contact_frame, services(), privacy_);
  }

  // Waits (at most 10 s) until the capture thread has emitted `count` events.
  Names wait_for_events(std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (app_->events().size() < count && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return names();
  }

  Script script_;
  platform::testing::RecordingPrivacy privacy_;
};

TEST_F(StartCaptureTest, EachFailureHasItsText) {
  const struct {
    const char* name;
    const char* path;
    int devices;  // -1: a null list; otherwise that many null elements
    std::string error;
    const char* log;
  } cases[] = {
      {"missing library", kMissing, 1,
       "MultitouchSupport unavailable: " + std::string(kMissing) +
           ": cannot open shared object file: No such file or directory",
       ""},
      {"missing entry point", kScriptedNoStart, 1,
       std::string(kScriptedNoStart) + ": undefined symbol: MTDeviceStart", ""},
      {"null list", kScripted, -1, "no multitouch devices found", "list;"},
      {"list of nulls", kScripted, 2, "no multitouch devices found", "list;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.devices < 0) {
      script_.null_list();
    } else {
      script_.devices(c.devices == 1 ? std::initializer_list<bool>{false}
                                     : std::initializer_list<bool>{false, false});
    }
    FrameSenderCell cell;
    EXPECT_EQ(start(cell, c.path), std::unexpected(c.error));
    EXPECT_NE(cell.get(), nullptr);  // the cell stays set after a failure
    EXPECT_EQ(script_.log(), c.log);
  }
}

TEST_F(StartCaptureTest, EveryDeviceIsRegisteredAndStartedInTurnSkippingNulls) {
  script_.devices({true, false, true});
  FrameSenderCell cell;
  EXPECT_EQ(start(cell, kScripted), "2 multitouch device(s)");
  EXPECT_EQ(script_.log(), "list;register 0;start 0 0;register 2;start 2 0;");
}

TEST_F(StartCaptureTest, ASecondStartFailsAlsoAfterAFailedFirst) {
  script_.devices({true});
  FrameSenderCell cell;
  EXPECT_FALSE(start(cell, kMissing).has_value());
  EXPECT_EQ(start(cell, kScripted), std::unexpected(std::string("capture already started")));
  EXPECT_EQ(script_.log(), "");  // the framework was not even loaded
}

TEST_F(StartCaptureTest, TheProgramsFrameworkFindsNoTouchpadHere) {
  platform::TouchpadHub input("/dev/input", platform::open_touchpad,
                              [](const platform::Touchpad&) { return std::nullopt; });
  if (!input.list().empty()) {
    GTEST_SKIP() << "this machine has a readable touchpad";
  }
  FrameSenderCell cell;
  EXPECT_EQ(start(cell, multitouch_library_path()),
            std::unexpected(std::string("no multitouch devices found")));
}

// A fake /sys/class/input with one touchpad, and /dev/input with or without its node.
class InputTree {
 public:
  explicit InputTree(bool node) {
    namespace fs = std::filesystem;
    root_ = fs::temp_directory_path() / ("glidemark-capture-input-" + std::to_string(getpid()));
    fs::remove_all(root_);
    const fs::path device = root_ / "sys" / "event6" / "device";
    fs::create_directories(device / "capabilities");
    fs::create_directories(root_ / "dev");
    // A multitouch pointer: x, y, pressure, the MT slot and position axes; INPUT_PROP_POINTER.
    std::ofstream(device / "capabilities" / "abs") << "660800011000003\n";
    std::ofstream(device / "properties") << "5\n";
    if (node) std::ofstream(root_ / "dev" / "event6");
  }
  ~InputTree() { std::filesystem::remove_all(root_); }

  platform::InputPaths paths() const {
    return {(root_ / "sys").string(), (root_ / "dev").string()};
  }

 private:
  std::filesystem::path root_;
};

TEST_F(StartCaptureTest, NoDeviceWithAnUnreadableTouchpadSaysHowToGetTheRight) {
  const struct {
    const char* name;
    bool node;  // whether the touchpad's device node opens
    std::string error;
  } cases[] = {
      {"touchpad that cannot be opened", false, kTouchpadUnreadable},
      {"touchpad that opens", true, "no multitouch devices found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const InputTree tree(c.node);
    platform::LinuxPrivacy privacy("", tree.paths());
    script_.null_list();
    FrameSenderCell cell;
    EXPECT_EQ(start_capture_with(cell, kScripted, on_contact_frame, services(), privacy),
              std::unexpected(c.error));
  }
  // Other failures keep their texts, whatever the touchpads.
  const InputTree unreadable(false);
  platform::LinuxPrivacy privacy("", unreadable.paths());
  FrameSenderCell cell;
  EXPECT_EQ(start_capture_with(cell, kScriptedNoStart, on_contact_frame, services(), privacy),
            std::unexpected(std::string(kScriptedNoStart) + ": undefined symbol: MTDeviceStart"));
}

// A framework that watches its devices: the program started with none reads the one that
// comes, says so each time the count changes, cancels the drawing on the one that goes, and is
// still running when the last one went.
TEST_F(StartCaptureTest, TouchpadsThatComeAndGoChangeTheOutcome) {
  Script watched(kScriptedWatch);
  watched.devices({});
  FrameSenderCell cell;
  test_cell = &cell;
  std::vector<std::string> reports;  // the watch reports on the thread that connects: this one
  const CaptureReport report = [&](const Result<std::string>& outcome, bool at_start) {
    reports.push_back(std::string(at_start ? "start: " : "change: ") +
                      (outcome ? *outcome : outcome.error()));
  };
  runtime_->arm();
  EXPECT_EQ(start_capture_with(cell, kScriptedWatch, on_test_cell_frame, services(), privacy_,
                               report),
            std::unexpected(std::string("no multitouch devices found")));
  EXPECT_EQ(app_->events().size(), 0u);

  ASSERT_EQ(watched.connect(true), 0);
  EXPECT_EQ(watched.play(0, {touching(4, 0.25f, 0.75f)}), 0);
  EXPECT_EQ(wait_for_events(2), (Names{"hud:begin", "hud:point"}));
  // It goes with the finger down: the drawing is cancelled and the overlay goes down.
  ASSERT_EQ(watched.connect(false), 0);
  EXPECT_EQ(wait_for_events(3), (Names{"hud:begin", "hud:point", "hud:cancel"}));
  EXPECT_FALSE(hud_visible());
  ASSERT_EQ(watched.connect(true), 0);  // it comes back (a resume): a new device
  // Its first frames, a finger down and then none, end nothing and start nothing unarmed.
  EXPECT_EQ(watched.play(1, {touching(5, 0.9f, 0.9f)}), 0);
  EXPECT_EQ(watched.play(1, {}), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // they are taken unarmed
  EXPECT_EQ(names().size(), 3u);
  runtime_->arm();
  EXPECT_EQ(watched.play(1, {touching(6, 0.5f, 0.5f)}), 0);
  EXPECT_EQ(wait_for_events(5),
            (Names{"hud:begin", "hud:point", "hud:cancel", "hud:begin", "hud:point"}));
  EXPECT_EQ(app_->events()[4].payload_json, R"({"x":0.5,"y":0.5})");

  EXPECT_EQ(reports, (std::vector<std::string>{"start: no multitouch devices found",
                                               "change: 1 multitouch device(s)",
                                               "change: no multitouch devices found",
                                               "change: 1 multitouch device(s)"}));
  EXPECT_EQ(watched.log(),
            "list;watch;connect 0;register 0;start 0 0;disconnect 0;connect 1;register 1;"
            "start 1 0;");
  watched.devices({});  // ends the watch before the test's cell goes
  test_cell = nullptr;
}

// The process-wide road, as setup takes it: frames that the framework plays reach the capture
// thread through on_contact_frame and frame_sender, and come out as the overlay's events.
TEST_F(StartCaptureTest, FramesFlowFromTheFrameworkToTheEvents) {
  script_.devices({true});
  runtime_->arm();
  ASSERT_EQ(start_capture(services(), privacy_, kScripted), "1 multitouch device(s)");
  EXPECT_EQ(script_.play(0, {touching(4, 0.25f, 0.75f)}), 0);
  EXPECT_EQ(script_.play(0, {touching(4, 0.5f, 0.5f), touching(9, 0.1f, 0.1f)}), 0);
  EXPECT_EQ(wait_for_events(3), (Names{"hud:begin", "hud:point", "hud:point"}));
  EXPECT_EQ(app_->events()[1].payload_json, R"({"x":0.25,"y":0.25})");

  EXPECT_EQ(start_capture(services(), privacy_, kScripted),
            std::unexpected(std::string("capture already started")));
}

}  // namespace
}  // namespace glidemark::capture
