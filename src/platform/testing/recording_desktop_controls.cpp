/*
 * Each control is recorded before its failure is looked up, so a failing control still shows in
 * performed(). Calling fail() again for the same control replaces its earlier sentence.
 */
#include "platform/testing/recording_desktop_controls.h"

#include <utility>

namespace glidemark::platform::testing {

std::expected<void, std::string> RecordingDesktopControls::perform(DesktopControl control) {
  std::lock_guard lock(mutex_);
  performed_.push_back(control);
  if (auto it = failures_.find(control); it != failures_.end()) return std::unexpected(it->second);
  return {};
}

void RecordingDesktopControls::fail(DesktopControl control, std::string sentence) {
  std::lock_guard lock(mutex_);
  failures_[control] = std::move(sentence);
}

std::vector<DesktopControl> RecordingDesktopControls::performed() const {
  std::lock_guard lock(mutex_);
  return performed_;
}

}  // namespace glidemark::platform::testing
