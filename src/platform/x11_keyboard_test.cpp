/*
 * Tests the XTest keyboard against a private Xvfb server, and tests the keysym tables on their
 * own. The XTestLayer fixture opens its own connection, maps and focuses one window, and reads the
 * key events that X11Keyboard delivers there, each with its keysym and the modifier state at that
 * moment. Tests without the fixture use a display that no server listens on, to check the failures
 * that come before any posting or in place of it.
 */
#include "platform/x11_keyboard.h"

// GoogleTest declares a type named None, which X11 defines as a macro: gtest comes first.
// clang-format off
#include <gtest/gtest.h>
#include <X11/XF86keysym.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
// clang-format on
#include <poll.h>

#include <chrono>
#include <vector>

#include "platform/linux_privacy.h"
#include "platform/testing/xvfb_server.h"
#include "platform/x11_display.h"
#include "platform/x11_keysyms.h"

namespace glidemark::platform {
namespace {

using testing::XvfbServer;

// A display that no server listens on.
constexpr const char* kNoDisplay = ":59999";

// Only these four modifier bits are compared, so other state bits, such as lock keys, do not
// affect the expectations.
constexpr unsigned kModifierMasks = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

struct SeenKey {
  bool press = false;
  KeySym keysym = NoSymbol;
  unsigned modifiers = 0;
};

// A private X server with one focused window that collects the key events posted to it.
class XTestLayer : public ::testing::Test {
 protected:
  // A skip in SetUp skips the test body too. The window must be mapped before it can take the
  // focus, and the focus is what routes the faked key events to it.
  void SetUp() override {
    auto server = XvfbServer::start();
    if (!server) {
      GTEST_SKIP() << "Xvfb could not be started, so the XTest layer is not tested here: "
                   << server.error();
    }
    server_ = std::move(*server);
    display_.reset(XOpenDisplay(server_->display_name().c_str()));
    ASSERT_TRUE(display_) << "cannot connect to " << server_->display_name();
    Display* d = display_.get();
    window_ = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 200, 200, 0, 0, 0);
    XSelectInput(d, window_, KeyPressMask | KeyReleaseMask | StructureNotifyMask | FocusChangeMask);
    XMapWindow(d, window_);
    ASSERT_TRUE(wait_for(MapNotify));
    XSetInputFocus(d, window_, RevertToParent, CurrentTime);
    ASSERT_TRUE(wait_for(FocusIn));
  }

  // XPending flushes queued requests and counts the events already read. While there are none,
  // poll waits on the connection's socket for the time left, and the loop checks again; less than
  // a millisecond left truncates to 0 and ends the wait.
  bool next_event(XEvent& event, std::chrono::steady_clock::time_point deadline) {
    Display* d = display_.get();
    while (XPending(d) == 0) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd ready{ConnectionNumber(d), POLLIN, 0};
      poll(&ready, 1, static_cast<int>(left.count()));
    }
    XNextEvent(d, &event);
    return true;
  }

  // Discards events of other types until one of `type` arrives, within five seconds.
  bool wait_for(int type) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    XEvent event;
    while (next_event(event, deadline)) {
      if (event.type == type) return true;
    }
    return false;
  }

  // The key events that arrive until `count` have arrived or five seconds pass.
  std::vector<SeenKey> read_keys(std::size_t count) {
    std::vector<SeenKey> seen;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    XEvent event;
    // Non-key events are skipped. On timeout fewer than `count` come back, which the callers' size
    // assertions catch.
    while (seen.size() < count && next_event(event, deadline)) {
      if (event.type != KeyPress && event.type != KeyRelease) continue;
      // Index 0 of XLookupKeysym is the unshifted keysym, so shift+4 reads as XK_4.
      seen.push_back({event.type == KeyPress, XLookupKeysym(&event.xkey, 0),
                      event.xkey.state & kModifierMasks});
    }
    return seen;
  }

  std::unique_ptr<XvfbServer> server_;
  DisplayPtr display_;
  Window window_ = 0;
};

TEST_F(XTestLayer, ChordArrivesAsItsKeysymWithItsModifiers) {
  struct Case {
    const char* name;
    std::uint16_t key_code;
    std::uint64_t flags;
    KeySym keysym;
    unsigned modifiers;
    std::size_t modifier_keys;
  };
  // Key codes are virtual codes from the ANSI table, and modifier_keys is how many modifier keys
  // the flags press; kFlagSecondaryFn presses none.
  const Case cases[] = {
      {"cmd+shift+4", 21, kFlagCommand | kFlagShift, XK_4, ShiftMask | Mod4Mask, 2},
      {"ctrl+alt+c", 8, kFlagControl | kFlagAlternate, XK_c, ControlMask | Mod1Mask, 2},
      {"ctrl+down", 125, kFlagControl, XK_Down, ControlMask, 1},
      {"return", 36, 0, XK_Return, 0, 0},
      {"fn+f11 posts a plain F11", 103, kFlagSecondaryFn, XK_F11, 0, 0},
      {"delete is backspace", 51, 0, XK_BackSpace, 0, 0},
      {"forwarddelete", 117, 0, XK_Delete, 0, 0},
  };
  X11Keyboard keyboard(server_->display_name());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The source is destroyed at the end of the block, which releases its held modifiers, so the
      // reads below see the whole sequence.
      auto source = keyboard.open_source();
      ASSERT_TRUE(source) << source.error();
      ASSERT_TRUE((*source)->post_key({c.key_code, true, c.flags}));
      ASSERT_TRUE((*source)->post_key({c.key_code, false, c.flags}));
    }
    // Every modifier goes down and up around the key: nothing stays held.
    auto seen = read_keys(2 + 2 * c.modifier_keys);
    // For cmd+shift+4 the six events are Shift and Super down, 4 down, 4 up, then Super and Shift
    // up: the key pair sits at index modifier_keys and the one after it.
    ASSERT_EQ(seen.size(), 2 + 2 * c.modifier_keys);
    const SeenKey& key = seen[c.modifier_keys];
    EXPECT_TRUE(key.press);
    EXPECT_EQ(key.keysym, c.keysym);
    EXPECT_EQ(key.modifiers, c.modifiers);
    const SeenKey& release = seen[c.modifier_keys + 1];
    EXPECT_FALSE(release.press);
    EXPECT_EQ(release.keysym, c.keysym);
    for (std::size_t i = 0; i < c.modifier_keys; ++i) {
      EXPECT_TRUE(seen[i].press);
      EXPECT_FALSE(seen[c.modifier_keys + 2 + i].press);
    }
  }
}

TEST_F(XTestLayer, SystemKeysArriveAsXf86Keysyms) {
  const std::pair<int, KeySym> cases[] = {
      {0, XF86XK_AudioRaiseVolume},  {1, XF86XK_AudioLowerVolume}, {2, XF86XK_MonBrightnessUp},
      {3, XF86XK_MonBrightnessDown}, {7, XF86XK_AudioMute},        {16, XF86XK_AudioPlay},
      {17, XF86XK_AudioNext},        {18, XF86XK_AudioPrev},
  };
  X11Keyboard keyboard(server_->display_name());
  for (const auto& [key_type, keysym] : cases) {
    SCOPED_TRACE(key_type);
    // 0xa00 and 0xb00 put state 0xa and then 0xb into bits 8 to 15 of data1, so each key type is
    // posted as a press and then a release.
    for (std::int64_t word : {0xa00, 0xb00}) {
      SystemDefinedEvent event;
      event.modifier_flags = static_cast<std::uint64_t>(word);
      event.data1 = (std::int64_t{key_type} << 16) | word;
      auto posted = keyboard.post_system_event(event);
      ASSERT_TRUE(posted) << posted.error().cause;
    }
    auto seen = read_keys(2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].press);
    EXPECT_EQ(seen[0].keysym, keysym);
    EXPECT_FALSE(seen[1].press);
    EXPECT_EQ(seen[1].keysym, keysym);
  }
}

// The test expects the process to count as trusted on the Xvfb display, which offers XTest.
TEST_F(XTestLayer, AccessibilityIsGrantedWhereXTestIsOffered) {
  EXPECT_TRUE(LinuxPrivacy(server_->display_name()).is_process_trusted());
}

TEST(X11Keyboard, FailsWithoutADisplay) {
  X11Keyboard keyboard(kNoDisplay);
  auto source = keyboard.open_source();
  ASSERT_FALSE(source);
  EXPECT_EQ(source.error(), "cannot open X display \":59999\"");

  SystemDefinedEvent event;
  // data1 0xa00 decodes to key type 0 and state 0xa, both known, so the expected failure is the
  // unreachable display at kPost.
  event.data1 = 0xa00;
  auto posted = keyboard.post_system_event(event);
  ASSERT_FALSE(posted);
  EXPECT_EQ(posted.error().stage, SystemEventStage::kPost);

  EXPECT_FALSE(LinuxPrivacy(kNoDisplay).is_process_trusted());
}

TEST(X11Keyboard, RefusesToBuildWhatIsNoSystemKey) {
  // All three fail before post_system_event opens a display: key type 5 has no entry in the
  // system-key table, subtype 7 is not 8, and 0xc00 gives state 0xc.
  X11Keyboard keyboard(kNoDisplay);
  SystemDefinedEvent unknown_key;
  unknown_key.data1 = (5 << 16) | 0xa00;
  SystemDefinedEvent wrong_subtype;
  wrong_subtype.subtype = 7;
  SystemDefinedEvent unknown_state;
  unknown_state.data1 = 0xc00;
  for (const auto& event : {unknown_key, wrong_subtype, unknown_state}) {
    auto posted = keyboard.post_system_event(event);
    ASSERT_FALSE(posted);
    EXPECT_EQ(posted.error().stage, SystemEventStage::kBuild) << posted.error().cause;
  }
}

TEST(X11Keysyms, KeyCodesFollowTheAnsiPositions) {
  const std::pair<std::uint16_t, KeySym> rows[] = {
      {0, XK_a},       {1, XK_s},          {12, XK_q},       {29, XK_0},
      {22, XK_6},      {23, XK_5},         {50, XK_grave},   {42, XK_backslash},
      {36, XK_Return}, {51, XK_BackSpace}, {117, XK_Delete}, {116, XK_Prior},
      {121, XK_Next},  {122, XK_F1},       {111, XK_F12},    {53, XK_Escape},
  };
  for (const auto& [code, keysym] : rows) {
    EXPECT_EQ(keysym_for_key_code(code), keysym) << "key code " << code;
  }
  // The keypad Enter (76) and the ISO section key (10) are not among the keys a chord names.
  EXPECT_EQ(keysym_for_key_code(76), std::nullopt);
  EXPECT_EQ(keysym_for_key_code(10), std::nullopt);
}

}  // namespace
}  // namespace glidemark::platform
