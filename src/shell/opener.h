// Opening a link or a file with the desktop's default handler for it, through GIO. Any thread.
#pragma once

#include <expected>
#include <string>

namespace glidemark::shell {

// Opens `target`: a URI ("https://...", "mailto:...") or an absolute path. Failure: GIO's own
// message.
[[nodiscard]] std::expected<void, std::string> open_with_desktop(const std::string& target);

}  // namespace glidemark::shell
