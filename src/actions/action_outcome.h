// The answer of every action: a short message for the user on success, or an error text.
// Both are complete texts shown to the user as they are.
#pragma once

#include <expected>
#include <string>

namespace glidemark::actions {

using ActionOutcome = std::expected<std::string, std::string>;

}  // namespace glidemark::actions
