// The capability grants: which of the shell's own operations the pages may call, and from which
// windows. The shell's operations are the bridge commands with a ":" in their name
// ("event:listen", "window:hide", "opener:open_url"); the program's own commands never have one
// and need no permission.
//
// Permissions a grant can hold:
//   "core:default"        listening to and unlistening from events;
//   "opener:default"      opening a link whose scheme is http, https, mailto or tel;
//   "window:allow-<op>"   one window operation: show, hide, focus, close, minimize, unminimize,
//                         start_dragging, set_ignore_cursor_events.
// Pure; any thread may call.
#pragma once

#include <expected>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace glidemark::shell {

// One grant: the permissions it gives the pages of the windows it names. A window may be named
// by several grants; it holds the permissions of all of them.
struct CapabilityGrant {
  // The labels of the windows whose pages the grant covers.
  std::vector<std::string> windows;
  std::vector<std::string> permissions;
};

// Whether a bridge command names one of the shell's own operations.
[[nodiscard]] bool is_shell_operation(std::string_view command);

// What a page is told when it asks to open a link of any other scheme.
inline constexpr const char* kPageLinkRefused =
    "This page may only open http, https, mailto and tel links.";

// Whether a page may have `url` opened by the desktop: its scheme is http, https, mailto or tel.
[[nodiscard]] bool page_may_open(std::string_view url);

// Success when the page in `window` may call `operation` with `args`. Failure, as the page's
// error: no grant covers the window, the operation is unknown, no grant covering the window
// holds its permission, or (for the opener) the link's scheme is not one it may open.
[[nodiscard]] std::expected<void, std::string> check_capability(
    std::span<const CapabilityGrant> grants, std::string_view window, std::string_view operation,
    const nlohmann::json& args);

}  // namespace glidemark::shell
