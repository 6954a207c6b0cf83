/*
 * Turns the two permission requests into calls on the `Privacy` interface; only the Accessibility
 * path builds a CoreFoundation options dictionary.
 */
#include "permissions/permission_requests.h"

#include "platform/core_foundation.h"

namespace glidemark::permissions {

void request_accessibility(platform::Privacy& privacy) {
  CFStringRef prompt_key =
      CFStringCreateWithCString(nullptr, "AXTrustedCheckOptionPrompt", kCFStringEncodingUTF8);
  // If the key string cannot be created, this falls back to the trust check without options.
  if (prompt_key == nullptr) {
    (void)privacy.is_process_trusted();
    return;
  }
  const void* keys[] = {prompt_key};
  const void* values[] = {kCFBooleanTrue};
  // The dictionary uses the CFType callbacks, so it retains the key itself. `prompt_key` therefore
  // has its own reference to release after `options`.
  CFDictionaryRef options = CFDictionaryCreate(
      nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  (void)privacy.is_process_trusted_with_options(options);
  CFRelease(options);
  CFRelease(prompt_key);
}

void request_input_monitoring(platform::Privacy& privacy) { privacy.request_listen_event_access(); }

}  // namespace glidemark::permissions
