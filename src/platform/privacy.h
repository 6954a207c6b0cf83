// The two privacy permissions as the host reports them: Input Monitoring (reading the
// touchpad) and Accessibility (posting input events). Answers are in the host's own values,
// so the permission code maps them exactly as it would on the host.
//
// The Linux implementation is linux_privacy.h; tests use testing/recording_privacy.h. Every
// call may come from any thread and blocks only for a short system query.
#pragma once

#include <cstdint>

#include "platform/core_foundation.h"

namespace glidemark::platform {

// Answers of the listen-event access check (IOHIDCheckAccess).
inline constexpr std::uint32_t kListenAccessGranted = 0;
inline constexpr std::uint32_t kListenAccessDenied = 1;
inline constexpr std::uint32_t kListenAccessUnknown = 2;

class Privacy {
 public:
  virtual ~Privacy() = default;

  // Whether this process may read input events now; any value above 2 means undetermined.
  [[nodiscard]] virtual std::uint32_t check_listen_event_access() = 0;
  // Asks the host to let this process read input events (a prompt where the host has one).
  virtual void request_listen_event_access() = 0;

  // Whether this process may post input events to other applications (AXIsProcessTrusted).
  [[nodiscard]] virtual bool is_process_trusted() = 0;
  // The same check with options (AXIsProcessTrustedWithOptions): with the prompt option
  // ("AXTrustedCheckOptionPrompt" true) the host asks the user to trust this process where it
  // has such a prompt. `options` may be null.
  virtual bool is_process_trusted_with_options(CFDictionaryRef options) = 0;
};

}  // namespace glidemark::platform
