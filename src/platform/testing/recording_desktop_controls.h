// A recording DesktopControls for tests: keeps every control performed, in order, and answers
// a given failure text for the controls it is told to fail. Thread-safe.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/desktop_controls.h"

namespace glidemark::platform::testing {

class RecordingDesktopControls final : public DesktopControls {
 public:
  std::expected<void, std::string> perform(DesktopControl control) override;

  // From now on `control` fails with `sentence` (and is still recorded).
  void fail(DesktopControl control, std::string sentence);

  std::vector<DesktopControl> performed() const;

 private:
  mutable std::mutex mutex_;
  // Guarded by mutex_
  std::vector<DesktopControl> performed_;
  std::map<DesktopControl, std::string> failures_;
};

}  // namespace glidemark::platform::testing
