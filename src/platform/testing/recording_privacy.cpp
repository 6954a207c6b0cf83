/*
 * Answers the two checks from values a test sets, and counts requests. request_listen_event_access
 * counts, and so does the options form of the trust check; the plain is_process_trusted does not.
 * No request changes an answer.
 */
#include "platform/testing/recording_privacy.h"

namespace glidemark::platform::testing {

std::uint32_t RecordingPrivacy::check_listen_event_access() {
  std::lock_guard lock(mutex_);
  return listen_access_;
}

void RecordingPrivacy::request_listen_event_access() {
  std::lock_guard lock(mutex_);
  ++listen_requests_;
}

bool RecordingPrivacy::is_process_trusted() {
  std::lock_guard lock(mutex_);
  return trusted_;
}

// The options dictionary is ignored; only the request count changes.
bool RecordingPrivacy::is_process_trusted_with_options(CFDictionaryRef) {
  std::lock_guard lock(mutex_);
  ++trust_requests_;
  return trusted_;
}

void RecordingPrivacy::set_listen_event_access(std::uint32_t answer) {
  std::lock_guard lock(mutex_);
  listen_access_ = answer;
}

void RecordingPrivacy::set_process_trusted(bool trusted) {
  std::lock_guard lock(mutex_);
  trusted_ = trusted;
}

int RecordingPrivacy::listen_event_requests() const {
  std::lock_guard lock(mutex_);
  return listen_requests_;
}

int RecordingPrivacy::process_trust_requests() const {
  std::lock_guard lock(mutex_);
  return trust_requests_;
}

}  // namespace glidemark::platform::testing
