// Asking the host for the two privacy permissions. Neither answers anything: the caller
// (request_permission) probes again right after, and a prompt the host shows may still be open
// then. On Linux there is no prompt for either (platform/linux_privacy.h). Called on the
// command handler's thread; no state is kept.
#pragma once

#include "platform/privacy.h"

namespace glidemark::permissions {

// Asks for the Accessibility prompt: the trust check with the option
// "AXTrustedCheckOptionPrompt" set to true; the plain check when that option cannot be built.
void request_accessibility(platform::Privacy& privacy);

// Asks for Input Monitoring (listen-event) access.
void request_input_monitoring(platform::Privacy& privacy);

}  // namespace glidemark::permissions
