// The launch action: opens an application, file or link with the desktop's opener (xdg-open),
// started without a shell with the target as its one further argument, and waits a moment for
// the opener's verdict. Blocks the calling action thread for as long as the opener takes, at
// most `limit`; any thread may call.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "actions/action_outcome.h"

namespace glidemark::actions {

// The argument the opener gets for `target`, so that it is never read as an option: a target
// with a URI scheme ("https:", "mailto:", "file:") as it is; an absolute path as a "file://"
// URI, every byte outside the unreserved characters and "/" percent-encoded; anything else is
// a path relative to the working folder and gets "./" before it. Pure.
[[nodiscard]] std::string opener_argument(const std::string& target);

// Success: "Opened {target}" when the opener exits with status 0, or is still at work after
// `limit` (a desktop's opener may stay until the application it started ends).
// Failures: "This gesture has nothing to open." for a target of white space only; "Couldn't
// open {target}. Check that it still exists." when the opener cannot be started; "Couldn't
// open {target}: " followed by the cause when the opener ends any other way: the first line of
// its standard error, or, when it wrote none, "{opener} exited with status {n}" (or "was ended
// by signal {n}"); the text ends in a full stop.
[[nodiscard]] ActionOutcome open_target(const std::string& target,
                                        const std::vector<std::string>& opener,
                                        std::chrono::milliseconds limit = std::chrono::seconds(5));

}  // namespace glidemark::actions
