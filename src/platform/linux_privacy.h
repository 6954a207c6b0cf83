// The Linux privacy permissions. Input Monitoring is whether a touchpad event device can be
// opened for reading (evdev_touchpads.h); Accessibility is whether the X server offers the XTest
// extension through which key events are posted.
//
// Linux has no prompt for either: access to /dev/input is granted by the device's owner and
// group (usually membership of the "input" group), and XTest by the X server. A request of
// listen-event access therefore does nothing, and the trust check with the prompt option is the
// plain check: the caller's next check reports the state as it is.
//
// Holds only paths set at construction: any thread may call.
#pragma once

#include <string>

#include "platform/evdev_touchpads.h"
#include "platform/privacy.h"

namespace glidemark::platform {

class LinuxPrivacy final : public Privacy {
 public:
  // `display_name` as XOpenDisplay takes it; empty for $DISPLAY.
  explicit LinuxPrivacy(std::string display_name = {}, InputPaths input_paths = {});

  std::uint32_t check_listen_event_access() override;
  void request_listen_event_access() override;
  bool is_process_trusted() override;
  // Linux has no prompt: the options are not looked at.
  bool is_process_trusted_with_options(CFDictionaryRef options) override;

 private:
  // Set once at construction
  const std::string display_name_;
  const InputPaths input_paths_;
};

}  // namespace glidemark::platform
