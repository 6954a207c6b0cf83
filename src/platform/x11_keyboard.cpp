/*
 * Posts host key events to an X server through XTest. post_key maps a virtual key code to a keysym
 * and then to the server's keycode, brings the modifier keys in line with the event's flags, and
 * only then fakes the key. Each X11KeyEventSource owns one connection and the modifiers it still
 * holds. post_system_event decodes and checks its event before it opens a short-lived connection
 * of its own.
 */
#include "platform/x11_keyboard.h"

#include <X11/extensions/XTest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/x11_display.h"
#include "platform/x11_keysyms.h"

namespace glidemark::platform {
namespace {

// XKeysymToKeycode returns 0 when no key in the server's map yields the keysym; the error then
// names the keysym by its X name, or else by its number.
std::expected<KeyCode, std::string> keycode_for(Display* display, KeySym keysym) {
  KeyCode code = XKeysymToKeycode(display, keysym);
  if (code == 0) {
    const char* name = XKeysymToString(keysym);
    return std::unexpected(std::string("the X keyboard map has no key for keysym ") +
                           (name ? name : std::to_string(keysym)));
  }
  return code;
}

std::expected<void, std::string> fake_key(Display* display, KeyCode code, bool down) {
  if (!XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime)) {
    return std::unexpected("XTest refused a key event for keycode " + std::to_string(code));
  }
  return {};
}

class X11KeyEventSource final : public KeyEventSource {
 public:
  explicit X11KeyEventSource(DisplayPtr display) : display_(std::move(display)) {}

  // Releases the modifiers still held, last pressed first, so none stays down after the source is
  // gone; a failed release cannot be reported from a destructor. The flush sends the releases
  // before the connection closes.
  ~X11KeyEventSource() override {
    for (auto it = held_.rbegin(); it != held_.rend(); ++it)
      (void)fake_key(display_.get(), *it, false);
    XFlush(display_.get());
  }

  std::expected<void, std::string> post_key(const KeyEvent& event) override {
    auto keysym = keysym_for_key_code(event.key_code);
    if (!keysym)
      return std::unexpected("no X keysym for key code " + std::to_string(event.key_code));
    auto key = keycode_for(display_.get(), *keysym);
    if (!key) return std::unexpected(key.error());

    // Keycodes of the modifiers the flags name, in modifier_keysyms order: Command plus Shift
    // gives Shift_L, then Super_L.
    std::vector<KeyCode> wanted;
    for (const auto& modifier : modifier_keysyms()) {
      if ((event.flags & modifier.flag) == 0) continue;
      auto code = keycode_for(display_.get(), modifier.keysym);
      if (!code) return std::unexpected(code.error());
      wanted.push_back(*code);
    }
    // Modifiers are brought in line before the key, so the receiver already sees them held when
    // the key event arrives.
    if (auto synced = sync_modifiers(wanted); !synced) return synced;
    if (auto posted = fake_key(display_.get(), *key, event.key_down); !posted) return posted;
    XFlush(display_.get());
    return {};
  }

 private:
  // X has no flags on a key event: the receiver reads the modifiers from the keys held down.
  std::expected<void, std::string> sync_modifiers(const std::vector<KeyCode>& wanted) {
    // Releases each held key that is no longer wanted; a key whose release fails stays in held_.
    for (auto it = held_.begin(); it != held_.end();) {
      if (std::ranges::find(wanted, *it) != wanted.end()) {
        ++it;
        continue;
      }
      if (auto released = fake_key(display_.get(), *it, false); !released) return released;
      it = held_.erase(it);
    }
    // Presses each wanted key that is not yet held; appending it keeps held_ in pressing order.
    for (KeyCode code : wanted) {
      if (std::ranges::find(held_, code) != held_.end()) continue;
      if (auto pressed = fake_key(display_.get(), code, true); !pressed) return pressed;
      held_.push_back(code);
    }
    return {};
  }

  // Set once at construction
  const DisplayPtr display_;
  // Modifier keys this source pressed and has not released, in pressing order.
  std::vector<KeyCode> held_;
};

constexpr int kSystemDefinedType = 14;
constexpr int kAuxControlSubtype = 8;
constexpr int kKeyStateDown = 0xa;
constexpr int kKeyStateUp = 0xb;

}  // namespace

X11Keyboard::X11Keyboard(std::string display_name) : display_name_(std::move(display_name)) {}

std::expected<std::unique_ptr<KeyEventSource>, std::string> X11Keyboard::open_source() {
  auto display = open_xtest_display(display_name_);
  if (!display) return std::unexpected(display.error());
  return std::make_unique<X11KeyEventSource>(std::move(*display));
}

std::expected<void, SystemEventError> X11Keyboard::post_system_event(
    const SystemDefinedEvent& event) {
  auto fail = [](SystemEventStage stage, std::string cause) {
    return std::unexpected(SystemEventError{stage, std::move(cause)});
  };
  if (event.type != kSystemDefinedType || event.subtype != kAuxControlSubtype) {
    return fail(SystemEventStage::kBuild, "not a system-key event (type " +
                                              std::to_string(event.type) + ", subtype " +
                                              std::to_string(event.subtype) + ")");
  }
  // Bits 16 to 31 give the system key and bits 8 to 15 its state: data1 0x70a00 gives type 7 and
  // state 0xa, a press.
  const int key_type = static_cast<int>((event.data1 >> 16) & 0xffff);
  const int key_state = static_cast<int>((event.data1 >> 8) & 0xff);
  auto keysym = keysym_for_system_key(key_type);
  if (!keysym)
    return fail(SystemEventStage::kBuild, "no X keysym for system key " + std::to_string(key_type));
  if (key_state != kKeyStateDown && key_state != kKeyStateUp) {
    return fail(SystemEventStage::kBuild, "unknown system key state " + std::to_string(key_state));
  }

  // Every build check runs before this point, so a malformed event fails at kBuild even when no
  // display can be reached.
  auto display = open_xtest_display(display_name_);
  if (!display) return fail(SystemEventStage::kPost, display.error());
  auto code = keycode_for(display->get(), *keysym);
  if (!code) return fail(SystemEventStage::kPost, code.error());
  if (auto posted = fake_key(display->get(), *code, key_state == kKeyStateDown); !posted) {
    return fail(SystemEventStage::kPost, posted.error());
  }
  XFlush(display->get());
  return {};
}

}  // namespace glidemark::platform
