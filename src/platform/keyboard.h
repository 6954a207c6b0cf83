// The keyboard as the action runner sees it: key events and system-defined events carried in
// the host's own values (virtual key codes of the ANSI layout, Core Graphics event flags, the
// NX system-key words), posted to whatever application has the keyboard focus.
//
// The Linux implementation (x11_keyboard.h) posts through the X11 XTest extension; tests use
// the recording fake in testing/recording_keyboard.h. Implementations are thread-safe: two
// action threads may post at the same time, each through its own KeyEventSource.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <string>

namespace glidemark::platform {

// Event flag bits of a key event (kCGEventFlagMask*).
inline constexpr std::uint64_t kFlagShift = 0x20000;
inline constexpr std::uint64_t kFlagControl = 0x40000;
inline constexpr std::uint64_t kFlagAlternate = 0x80000;
inline constexpr std::uint64_t kFlagCommand = 0x100000;
inline constexpr std::uint64_t kFlagSecondaryFn = 0x800000;

// One key going down or up, with the flags the event carries.
struct KeyEvent {
  std::uint16_t key_code = 0;  // macOS virtual key code (kVK_*)
  bool key_down = false;
  std::uint64_t flags = 0;

  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// A system-defined event (NSEvent type 14); subtype 8 carries the volume, brightness and
// media keys: data1 is (key type << 16) | (0xa00 for down, 0xb00 for up).
struct SystemDefinedEvent {
  int type = 14;
  int subtype = 8;
  std::uint64_t modifier_flags = 0;
  std::int64_t data1 = 0;
  std::int64_t data2 = -1;

  friend bool operator==(const SystemDefinedEvent&, const SystemDefinedEvent&) = default;
};

// Where posting a system-defined event stopped: the event could not be built from its values,
// or it was built and could not be posted.
enum class SystemEventStage { kBuild, kPost };

struct SystemEventError {
  SystemEventStage stage = SystemEventStage::kBuild;
  std::string cause;
};

// An open connection for posting key events, owned by one thread. Closing it (destruction)
// releases whatever modifier keys the implementation holds down on the events' behalf.
class KeyEventSource {
 public:
  virtual ~KeyEventSource() = default;

  // Builds and posts one key event. Fails when the event cannot be built or posted, with the
  // cause; events posted before stay posted.
  [[nodiscard]] virtual std::expected<void, std::string> post_key(const KeyEvent& event) = 0;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;

  // Opens a source for key events. Fails, with the cause, when the keyboard cannot be reached
  // (no display, no permission to post events).
  [[nodiscard]] virtual std::expected<std::unique_ptr<KeyEventSource>, std::string>
  open_source() = 0;

  // Builds and posts one system-defined event.
  [[nodiscard]] virtual std::expected<void, SystemEventError> post_system_event(
      const SystemDefinedEvent& event) = 0;
};

}  // namespace glidemark::platform
