/*
 * Each hide or show appends its name under the mutex, and calls() returns a copy taken under the
 * same lock.
 */
#include "platform/testing/recording_cursor.h"

namespace glidemark::platform::testing {

void RecordingCursor::hide() {
  std::lock_guard lock(mutex_);
  calls_.push_back("hide");
}

void RecordingCursor::show() {
  std::lock_guard lock(mutex_);
  calls_.push_back("show");
}

std::vector<std::string> RecordingCursor::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

}  // namespace glidemark::platform::testing
