// A recording Keyboard for tests: keeps every key event and system-defined event that was
// posted, in order, and can be told which call fails. Thread-safe, since action threads post
// concurrently.
#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <ostream>
#include <variant>
#include <vector>

#include "platform/keyboard.h"

namespace glidemark::platform {

// Readable failure output in tests.
void PrintTo(const KeyEvent& event, std::ostream* out);
void PrintTo(const SystemDefinedEvent& event, std::ostream* out);

}  // namespace glidemark::platform

namespace glidemark::platform::testing {

using PostedEvent = std::variant<KeyEvent, SystemDefinedEvent>;

class RecordingKeyboard final : public Keyboard {
 public:
  std::expected<std::unique_ptr<KeyEventSource>, std::string> open_source() override;
  std::expected<void, SystemEventError> post_system_event(const SystemDefinedEvent& event) override;

  // Test controls. Calls are counted from 0 over the life of the keyboard; a failing call
  // records nothing.
  void fail_open_source();
  void fail_key_post(std::size_t nth);
  void fail_system_event(std::size_t nth, SystemEventStage stage);

  // Every event posted, in order.
  std::vector<PostedEvent> events() const;
  // Sources opened and sources closed again.
  std::size_t sources_opened() const;
  std::size_t sources_closed() const;

 private:
  friend class RecordingKeySource;
  std::expected<void, std::string> record_key(const KeyEvent& event);
  void record_close();

  mutable std::mutex mutex_;
  // Guarded by mutex_
  std::vector<PostedEvent> events_;
  bool fail_open_ = false;
  std::optional<std::size_t> failing_key_post_;
  std::optional<std::size_t> failing_system_event_;
  SystemEventStage failing_stage_ = SystemEventStage::kBuild;
  std::size_t key_posts_ = 0;
  std::size_t system_events_ = 0;
  std::size_t opened_ = 0;
  std::size_t closed_ = 0;
};

}  // namespace glidemark::platform::testing
