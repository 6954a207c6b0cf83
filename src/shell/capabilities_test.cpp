/*
 * Tests check_capability against one grant that gives every permission to "main" and "hud".
 * Further grant lists exercise the window error, the missing-permission error, and windows named
 * by different grants. is_shell_operation is checked for the colon rule.
 */
#include "shell/capabilities.h"

#include <gtest/gtest.h>

namespace glidemark::shell {
namespace {

// One grant names both windows and holds all ten permissions, so any refusal in the table comes
// from an unknown operation or an unopenable link.
const std::vector<CapabilityGrant> kGrants{{
    .windows = {"main", "hud"},
    .permissions = {"core:default", "opener:default", "window:allow-show", "window:allow-hide",
                    "window:allow-focus", "window:allow-close", "window:allow-minimize",
                    "window:allow-unminimize", "window:allow-start_dragging",
                    "window:allow-set_ignore_cursor_events"},
}};

TEST(CheckCapability, WindowsOfOneGrantHaveItsRightsAndNothingBeyondThem) {
  struct Case {
    const char* operation;
    nlohmann::json args;
    bool allowed;
  };
  const Case cases[] = {
      {"event:listen", {{"event", "status:changed"}}, true},
      {"event:unlisten", {{"event", "status:changed"}, {"id", 1}}, true},
      {"window:show", {}, true},
      {"window:hide", {}, true},
      {"window:focus", {}, true},
      {"window:close", {}, true},
      {"window:minimize", {}, true},
      {"window:unminimize", {}, true},
      {"window:start_dragging", {}, true},
      {"window:set_ignore_cursor_events", {{"ignore", true}}, true},
      {"opener:open_url", {{"url", "https://example.com/"}}, true},
      {"opener:open_url", {{"url", "HTTP://example.com/"}}, true},
      {"opener:open_url", {{"url", "mailto:someone@example.com"}}, true},
      {"opener:open_url", {{"url", "tel:+4912345"}}, true},
      {"opener:open_url", {{"url", "file:///etc/passwd"}}, false},
      {"opener:open_url", {{"url", "/etc/passwd"}}, false},
      {"opener:open_url", {{"url", "javascript:alert(1)"}}, false},
      {"opener:open_url", {}, false},
      {"opener:open_path", {{"path", "/etc"}}, false},
      {"autostart:enable", {}, false},
      {"global-shortcut:register", {{"shortcut", "Alt+Space"}}, false},
      {"window:set_size", {}, false},
      {"window:", {}, false},
  };
  // Every case runs in both windows and must give the same answer, since the one grant covers
  // both.
  for (const char* window : {"main", "hud"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(window) + " " + c.operation + " " + c.args.dump());
      EXPECT_EQ(check_capability(kGrants, window, c.operation, c.args).has_value(), c.allowed);
    }
  }
}

TEST(CheckCapability, RefusesWindowsOutsideTheGrantsAndPermissionsNotGranted) {
  // "settings" is named by no grant, so the first check fails and the message names the window.
  const auto other = check_capability(kGrants, "settings", "event:listen", {{"event", "x"}});
  ASSERT_FALSE(other.has_value());
  EXPECT_EQ(other.error(), "The window \"settings\" may not call event:listen.");

  // The window is covered but lacks the window permission, so the refusal comes from the
  // permission check and carries the page message.
  const std::vector<CapabilityGrant> events_only{
      {.windows = {"main"}, .permissions = {"core:default"}}};
  const auto hide = check_capability(events_only, "main", "window:hide", {});
  ASSERT_FALSE(hide.has_value());
  EXPECT_EQ(hide.error(), "This page may not call window:hide.");
  EXPECT_TRUE(check_capability(events_only, "main", "event:listen", {{"event", "x"}}));
}

TEST(CheckCapability, AWindowHoldsThePermissionsOfTheGrantsThatNameItOnly) {
  // "main" holds the permissions of both grants, while "hud" holds only those of the first.
  const std::vector<CapabilityGrant> grants{
      {.windows = {"main", "hud"}, .permissions = {"core:default"}},
      {.windows = {"main"}, .permissions = {"window:allow-close"}},
  };
  EXPECT_TRUE(check_capability(grants, "main", "window:close", {}));
  EXPECT_TRUE(check_capability(grants, "hud", "event:listen", {{"event", "x"}}));
  const auto close = check_capability(grants, "hud", "window:close", {});
  ASSERT_FALSE(close.has_value());
  EXPECT_EQ(close.error(), "This page may not call window:close.");
}

// Only the presence of a ":" decides, not whether the shell knows the operation.
TEST(IsShellOperation, OnlyNamesWithAColon) {
  EXPECT_TRUE(is_shell_operation("event:listen"));
  EXPECT_FALSE(is_shell_operation("list_bindings"));
}

}  // namespace
}  // namespace glidemark::shell
