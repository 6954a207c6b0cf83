// A Privacy fake for tests: answers what it is told and counts the requests. Thread-safe.
#pragma once

#include <cstdint>
#include <mutex>

#include "platform/privacy.h"

namespace glidemark::platform::testing {

class RecordingPrivacy final : public Privacy {
 public:
  std::uint32_t check_listen_event_access() override;
  void request_listen_event_access() override;
  bool is_process_trusted() override;
  // Counted as a trust request.
  bool is_process_trusted_with_options(CFDictionaryRef options) override;

  // Test controls: the answers of the two checks (undetermined and untrusted at first).
  void set_listen_event_access(std::uint32_t answer);
  void set_process_trusted(bool trusted);

  int listen_event_requests() const;
  int process_trust_requests() const;

 private:
  mutable std::mutex mutex_;
  // Guarded by mutex_
  std::uint32_t listen_access_ = kListenAccessUnknown;
  bool trusted_ = false;
  int listen_requests_ = 0;
  int trust_requests_ = 0;
};

}  // namespace glidemark::platform::testing
