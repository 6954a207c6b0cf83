// Runs a call into a library with one expected warning of its own dropped: a library that
// writes a GLib warning in the default log domain about an outcome the shell chose or already
// reports in its own words. Every other message goes out as before. Main thread (GLib's log
// handlers are process-wide).
#pragma once

#include <functional>
#include <string_view>

namespace glidemark::shell {

// Runs `call`, dropping each warning of the default log domain whose text `expected` accepts.
void run_without_warning(const std::function<bool(std::string_view)>& expected,
                         const std::function<void()>& call);

}  // namespace glidemark::shell
