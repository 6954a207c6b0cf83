/*
 * Decides whether the page in a named window may call one of the shell's colon-named operations.
 * check_capability runs three checks in a fixed order: some grant must name the window, the
 * operation must map to a permission through permission_for, and some grant naming that same
 * window must hold the permission. Link opening adds a scheme check through page_may_open and
 * scheme_of. The order decides which error a page sees, so an unknown operation from an uncovered
 * window is reported as a window refusal.
 */
#include "shell/capabilities.h"

#include <algorithm>
#include <array>
#include <optional>

namespace glidemark::shell {

namespace {

constexpr std::array<std::string_view, 8> kWindowOperations{
    "show",     "hide",       "focus",          "close",
    "minimize", "unminimize", "start_dragging", "set_ignore_cursor_events"};

constexpr std::array<std::string_view, 4> kOpenableSchemes{"http", "https", "mailto", "tel"};

bool contains(const std::vector<std::string>& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The permission an operation needs, or none for an operation the shell does not have.
std::optional<std::string> permission_for(std::string_view operation) {
  if (operation == "event:listen" || operation == "event:unlisten") return "core:default";
  if (operation == "opener:open_url") return "opener:default";
  if (operation.starts_with("window:")) {
    // Seven is the length of "window:"; the bare "window:" leaves an empty name, which is not in
    // the list and so gets no permission.
    const std::string_view name = operation.substr(7);
    if (std::find(kWindowOperations.begin(), kWindowOperations.end(), name) !=
        kWindowOperations.end()) {
      return "window:allow-" + std::string(name);
    }
  }
  return std::nullopt;
}

// The scheme of a URL in lower case, or empty when it has none.
std::string scheme_of(std::string_view url) {
  const auto colon = url.find(':');
  // A colon at position 0 gives no scheme, and so does a path such as "/etc/passwd" that has no
  // colon; the empty result matches no openable scheme.
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme(url.substr(0, colon));
  for (char& c : scheme) {
    const bool valid = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '+' || c == '-' || c == '.';
    // Any character outside the scheme set before the colon, such as "/" in "a/b:c", means there
    // is no scheme at all.
    if (!valid) return {};
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return scheme;
}

}  // namespace

bool page_may_open(std::string_view url) {
  const std::string scheme = scheme_of(url);
  return std::find(kOpenableSchemes.begin(), kOpenableSchemes.end(), scheme) !=
         kOpenableSchemes.end();
}

bool is_shell_operation(std::string_view command) {
  return command.find(':') != std::string_view::npos;
}

std::expected<void, std::string> check_capability(std::span<const CapabilityGrant> grants,
                                                  std::string_view window,
                                                  std::string_view operation,
                                                  const nlohmann::json& args) {
  const std::string name(operation);
  const auto covers = [&](const CapabilityGrant& grant) { return contains(grant.windows, window); };
  if (std::none_of(grants.begin(), grants.end(), covers)) {
    return std::unexpected("The window \"" + std::string(window) + "\" may not call " + name + ".");
  }
  const auto permission = permission_for(operation);
  if (!permission) return std::unexpected("The shell has no operation " + name + ".");
  const auto holds = [&](const CapabilityGrant& grant) {
    // The permission must sit in a grant that also names this window; one held only by a grant for
    // another window does not count.
    return covers(grant) && contains(grant.permissions, *permission);
  };
  if (std::none_of(grants.begin(), grants.end(), holds)) {
    return std::unexpected("This page may not call " + name + ".");
  }
  if (operation == "opener:open_url") {
    // find is used only on an object, so null or array args fall through to the refusal without
    // dereferencing end().
    const auto url = args.is_object() ? args.find("url") : args.end();
    const bool is_text = args.is_object() && url != args.end() && url->is_string();
    // A missing or non-string url gets the same refusal as a link with a scheme that may not be
    // opened.
    if (!is_text || !page_may_open(url->get_ref<const std::string&>())) {
      return std::unexpected(kPageLinkRefused);
    }
  }
  return {};
}

}  // namespace glidemark::shell
