/*
 * Reads both permissions from the `Privacy` interface into a `PermissionStatus`, then renders it
 * as an ordered JSON object. `probe_permissions` only reads and never prompts; the two writers
 * share `permission_state_text` for every field.
 */
#include "permissions/permission_status.h"

#include <string_view>

namespace glidemark::permissions {
namespace {

void write_permission_field(nlohmann::ordered_json& object, std::string_view key,
                            PermissionState state) {
  // `operator[]` on the JSON object needs an owning string key, so the view is copied.
  object[std::string(key)] = permission_state_text(state);
}

}  // namespace

PermissionStatus probe_permissions(platform::Privacy& privacy) {
  const std::uint32_t access = privacy.check_listen_event_access();
  PermissionStatus status;
  // Only the two known answers are named. Any other value, however large, counts as undetermined.
  status.input_monitoring = access == platform::kListenAccessGranted  ? PermissionState::kGranted
                            : access == platform::kListenAccessDenied ? PermissionState::kDenied
                                                                      : PermissionState::kUnknown;
  // `required` tracks only whether access is granted, so both denied and undetermined set it.
  status.required = access != platform::kListenAccessGranted;
  // The trust check gives only yes or no, so Accessibility is never `kDenied`.
  status.accessibility =
      privacy.is_process_trusted() ? PermissionState::kGranted : PermissionState::kUnknown;
  return status;
}

const char* permission_state_text(PermissionState state) {
  switch (state) {
    case PermissionState::kGranted:
      return "granted";
    case PermissionState::kDenied:
      return "denied";
    case PermissionState::kUnknown:
      // The break leads to the shared return, so a value outside the enum also yields "unknown".
      break;
  }
  return "unknown";
}

nlohmann::ordered_json permission_status_value(const PermissionStatus& status) {
  // `ordered_json` keeps insertion order, so the keys always come out as input_monitoring,
  // accessibility, required.
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  write_permission_field(object, "input_monitoring", status.input_monitoring);
  write_permission_field(object, "accessibility", status.accessibility);
  object["required"] = status.required;
  return object;
}

std::string write_permission_status(const PermissionStatus& status) {
  // `dump()` with no indent writes the compact single-line form.
  return permission_status_value(status).dump();
}

}  // namespace glidemark::permissions
