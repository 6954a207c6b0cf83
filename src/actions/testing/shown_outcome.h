// Test helper: an ActionOutcome as one readable text, "ok: {message}" or "error: {text}", so
// that expectations and failure output show the exact texts.
#pragma once

#include <string>

#include "actions/action_outcome.h"

namespace glidemark::actions::testing {

inline std::string shown(const ActionOutcome& outcome) {
  return outcome ? "ok: " + *outcome : "error: " + outcome.error();
}

inline std::string shown(const std::expected<void, std::string>& result) {
  return result ? "ok" : "error: " + result.error();
}

}  // namespace glidemark::actions::testing
