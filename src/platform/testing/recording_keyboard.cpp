/*
 * Hands out key sources that pass each posted key back to the keyboard and report their own
 * destruction. The keyboard counts opens and closes this way, and keeps key events and system
 * events in one ordered list. Failures are armed by index: each post takes the next number of its
 * own counter, whether it fails or not.
 */
#include "platform/testing/recording_keyboard.h"

#include <ios>
#include <string>

namespace glidemark::platform {

// std::dec after the hex flags puts the stream back into decimal, so later output in the same test
// message is not printed in hex.
void PrintTo(const KeyEvent& event, std::ostream* out) {
  *out << "KeyEvent{" << event.key_code << (event.key_down ? " down" : " up") << " flags 0x"
       << std::hex << event.flags << std::dec << "}";
}

void PrintTo(const SystemDefinedEvent& event, std::ostream* out) {
  *out << "SystemDefinedEvent{type " << event.type << " subtype " << event.subtype << std::hex
       << " flags 0x" << event.modifier_flags << " data1 0x" << event.data1 << std::dec << " data2 "
       << event.data2 << "}";
}

}  // namespace glidemark::platform

namespace glidemark::platform::testing {

class RecordingKeySource final : public KeyEventSource {
 public:
  explicit RecordingKeySource(RecordingKeyboard& owner) : owner_(owner) {}
  // Destroying the source counts as its close. The keyboard must outlive every source, since both
  // this destructor and post_key reach it through owner_.
  ~RecordingKeySource() override { owner_.record_close(); }

  std::expected<void, std::string> post_key(const KeyEvent& event) override {
    return owner_.record_key(event);
  }

 private:
  RecordingKeyboard& owner_;
};

std::expected<std::unique_ptr<KeyEventSource>, std::string> RecordingKeyboard::open_source() {
  std::lock_guard lock(mutex_);
  // A failed open is not counted in sources_opened().
  if (fail_open_) return std::unexpected("recording keyboard: open_source failed");
  ++opened_;
  return std::make_unique<RecordingKeySource>(*this);
}

std::expected<void, SystemEventError> RecordingKeyboard::post_system_event(
    const SystemDefinedEvent& event) {
  std::lock_guard lock(mutex_);
  // The counter moves on every call. With fail_system_event(1, stage), the second call fails,
  // records nothing, and the third succeeds again. An unset optional never equals a count.
  if (failing_system_event_ == system_events_++) {
    return std::unexpected(
        SystemEventError{failing_stage_, "recording keyboard: system event failed"});
  }
  events_.emplace_back(event);
  return {};
}

std::expected<void, std::string> RecordingKeyboard::record_key(const KeyEvent& event) {
  std::lock_guard lock(mutex_);
  // Key posts have their own counter, separate from system events, and it is shared by every
  // source opened.
  if (failing_key_post_ == key_posts_++) {
    return std::unexpected("recording keyboard: key post failed");
  }
  events_.emplace_back(event);
  return {};
}

void RecordingKeyboard::record_close() {
  std::lock_guard lock(mutex_);
  ++closed_;
}

void RecordingKeyboard::fail_open_source() {
  std::lock_guard lock(mutex_);
  fail_open_ = true;
}

void RecordingKeyboard::fail_key_post(std::size_t nth) {
  std::lock_guard lock(mutex_);
  failing_key_post_ = nth;
}

void RecordingKeyboard::fail_system_event(std::size_t nth, SystemEventStage stage) {
  std::lock_guard lock(mutex_);
  failing_system_event_ = nth;
  failing_stage_ = stage;
}

std::vector<PostedEvent> RecordingKeyboard::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::size_t RecordingKeyboard::sources_opened() const {
  std::lock_guard lock(mutex_);
  return opened_;
}

std::size_t RecordingKeyboard::sources_closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

}  // namespace glidemark::platform::testing
