/*
 * Answers the privacy checks on Linux from read access to the configured touchpad devices and from
 * whether an XTest display opens.
 */
#include "platform/linux_privacy.h"

#include <utility>

#include "platform/x11_display.h"

namespace glidemark::platform {

LinuxPrivacy::LinuxPrivacy(std::string display_name, InputPaths input_paths)
    : display_name_(std::move(display_name)), input_paths_(std::move(input_paths)) {}

std::uint32_t LinuxPrivacy::check_listen_event_access() {
  return touchpad_read_access(input_paths_);
}

void LinuxPrivacy::request_listen_event_access() {}

// Trusted only when an XTest connection to the configured display opens; nothing else about the
// connection is used.
bool LinuxPrivacy::is_process_trusted() { return open_xtest_display(display_name_).has_value(); }

bool LinuxPrivacy::is_process_trusted_with_options(CFDictionaryRef) { return is_process_trusted(); }

}  // namespace glidemark::platform
