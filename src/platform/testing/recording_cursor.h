// A recording Cursor for tests: keeps every call ("hide", "show") in order. Thread-safe, since
// the capture, main and auto-hide threads all reach the cursor.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/cursor.h"

namespace glidemark::platform::testing {

class RecordingCursor final : public Cursor {
 public:
  void hide() override;
  void show() override;

  std::vector<std::string> calls() const;

 private:
  mutable std::mutex mutex_;
  // Guarded by mutex_.
  std::vector<std::string> calls_;
};

}  // namespace glidemark::platform::testing
