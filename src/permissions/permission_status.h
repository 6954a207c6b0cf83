// The state of the two privacy permissions, Input Monitoring (reading the touchpad, required
// for capture) and Accessibility (posting keys and system controls), with its JSON form, and the
// probe that reads it from the host. Called on the command handler's thread; no state is kept.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/privacy.h"

namespace glidemark::permissions {

// In this order: granted, denied, undetermined; JSON texts "granted", "denied", "unknown".
enum class PermissionState { kGranted, kDenied, kUnknown };

struct PermissionStatus {
  PermissionState input_monitoring = PermissionState::kUnknown;
  PermissionState accessibility = PermissionState::kUnknown;  // never kDenied
  bool required = true;                                       // Input Monitoring is not granted

  friend bool operator==(const PermissionStatus&, const PermissionStatus&) = default;
};

// The state at this moment. Input Monitoring from the listen-event access check (granted,
// denied, anything else undetermined), Accessibility granted when the process is trusted and
// undetermined otherwise. Never fails; no side effects.
[[nodiscard]] PermissionStatus probe_permissions(platform::Privacy& privacy);

[[nodiscard]] const char* permission_state_text(PermissionState state);

// {"input_monitoring":...,"accessibility":...,"required":...}, for embedding (get_status).
[[nodiscard]] nlohmann::ordered_json permission_status_value(const PermissionStatus& status);

// The compact JSON text of that object.
[[nodiscard]] std::string write_permission_status(const PermissionStatus& status);

}  // namespace glidemark::permissions
