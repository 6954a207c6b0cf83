/*
 * Carries out each DesktopControl by trying the desktop's ways in turn and reporting either
 * success or a sentence for the user. perform only routes a control to one private method. Every
 * session-bus request goes through call(), which takes a reference to the single connection that
 * bus() keeps under mutex_. Concurrent requests therefore share one connection, and a lost
 * connection is made again on the next call. Failures that reach fail() have their causes joined
 * with "; ", so one stderr line shows why every way was refused.
 */
#include "platform/linux_desktop_controls.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <variant>

#include "platform/desktop_choice.h"
#include "platform/run_program.h"
#include "platform/x11_showing_desktop.h"

namespace glidemark::platform {
namespace {

using Outcome = std::expected<void, std::string>;

// Only this method sets auto_start. The three methods below leave that field out.
constexpr BusMethod kPortalScreenshot = {"org.freedesktop.portal.Desktop",
                                         "/org/freedesktop/portal/desktop",
                                         "org.freedesktop.portal.Screenshot", "Screenshot",
                                         /*auto_start=*/true};
// Get and Set of the standard Properties interface, both addressed to GNOME Shell's object. The
// overview visitor reads and writes OverviewActive through them.
constexpr BusMethod kGnomeShellGet = {"org.gnome.Shell", "/org/gnome/Shell",
                                      "org.freedesktop.DBus.Properties", "Get"};
constexpr BusMethod kGnomeShellSet = {"org.gnome.Shell", "/org/gnome/Shell",
                                      "org.freedesktop.DBus.Properties", "Set"};
// KWin's component in kglobalaccel. invokeShortcut takes the shortcut's name from KWinShortcut
// ("Expose", "ExposeClass").
constexpr BusMethod kKWinShortcut = {"org.kde.kglobalaccel", "/component/kwin",
                                     "org.kde.kglobalaccel.Component", "invokeShortcut"};

// The user's sentence, with the cause written where a developer looks for it.
Outcome fail(const char* what, const std::string& cause, std::string sentence) {
  // Only the sentence reaches the caller. The technical cause is visible only on standard error.
  std::fprintf(stderr, "[glidemark] %s: %s\n", what, cause.c_str());
  return std::unexpected(std::move(sentence));
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable and an empty one give the same "".
  return value != nullptr ? value : "";
}

}  // namespace

// Only the desktop name is read here. display_name and bus_address stay "", which DesktopSession
// takes as $DISPLAY and this session's bus, and limit keeps its 2500 ms.
DesktopSession this_session() {
  DesktopSession session;
  session.current_desktop = environment("XDG_CURRENT_DESKTOP");
  return session;
}

LinuxDesktopControls::LinuxDesktopControls(Keyboard& keyboard, DesktopSession session)
    : keyboard_(keyboard), session_(std::move(session)) {}

Outcome LinuxDesktopControls::perform(DesktopControl control) {
  switch (control) {
    case DesktopControl::kLockScreen:
      return lock_screen();
    case DesktopControl::kShowDesktop:
      return show_desktop();
    case DesktopControl::kScreenshotRegion:
      return screenshot_region();
    case DesktopControl::kShowAllWindows:
    case DesktopControl::kShowAppWindows:
      return show_overview(control);
  }
  // Each enumerator returns inside the switch, so reaching this point requires a control value
  // outside DesktopControl.
  std::unreachable();
}

// The fallback runs whether loginctl is missing, exits non-zero or outlasts session_.limit. With
// both failing, the stderr cause is loginctl's error, then "; ", then xdg-screensaver's.
Outcome LinuxDesktopControls::lock_screen() {
  auto locked = run_program({"loginctl", "lock-session"}, session_.limit);
  if (locked) return {};
  auto fallback = run_program({"xdg-screensaver", "lock"}, session_.limit);
  if (fallback) return {};
  return fail("locking the screen", locked.error() + "; " + fallback.error(),
              "Couldn't lock the screen.");
}

Outcome LinuxDesktopControls::show_desktop() {
  auto toggled = toggle_showing_desktop(session_.display_name);
  if (toggled) return {};
  return fail("showing the desktop", toggled.error(),
              "Showing the desktop isn't available on this desktop.");
}

// The desktop's own program is tried only after the portal call fails. start_program succeeds once
// the program has started, without waiting for the user's pick. Causes pile up in order: the
// portal's, then the start's, or a note that no program is known for this desktop.
Outcome LinuxDesktopControls::screenshot_region() {
  auto portal = portal_screenshot();
  if (portal) return {};
  std::string cause = portal.error();
  if (auto command = region_capture_command(session_.current_desktop)) {
    auto started = start_program(*command);
    if (started) return {};
    cause += "; " + started.error();
  } else {
    cause += "; no region-capture program known for desktop \"" + session_.current_desktop + "\"";
  }
  return fail("taking a region screenshot", cause,
              "Taking a screenshot of a region isn't available on this desktop.");
}

// Tokens are numbered per object under mutex_, so two threads never send the same one. The
// pre-increment makes the first token "glidemark1".
Outcome LinuxDesktopControls::portal_screenshot() {
  std::string token;
  {
    std::lock_guard lock(mutex_);
    token = "glidemark" + std::to_string(++requests_);
  }
  // The options are a string-keyed dictionary (a{sv}) with two entries: the handle token and
  // interactive=true, which lets the user pick the region.
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
  g_variant_builder_add(&options, "{sv}", "interactive", g_variant_new_boolean(TRUE));
  // The portal answers with its request at once; the user's pick arrives later, as the
  // request's Response, and the portal saves the picture itself.
  return call(kPortalScreenshot, g_variant_new("(sa{sv})", "", &options), G_VARIANT_TYPE("(o)"));
}

// A desktop with no way for this overview is answered at once with its sentence. That path does
// not go through fail, so no cause is written to stderr.
Outcome LinuxDesktopControls::show_overview(DesktopControl control) {
  const bool all = control == DesktopControl::kShowAllWindows;
  const char* what = all ? "showing all windows" : "showing the front application's windows";
  auto way =
      overview_way(session_.current_desktop, all ? Overview::kAllWindows : Overview::kAppWindows);
  if (!way) {
    return std::unexpected(std::string(all ? "Showing all windows isn't available on this desktop."
                                           : "Showing the front application's windows isn't "
                                             "available on this desktop."));
  }
  // Each member handles one alternative of the way that overview_way chose. The holder self gives
  // access to call() and keyboard_.
  struct Visitor {
    LinuxDesktopControls& self;
    Outcome operator()(const GnomeShellOverview&) const {
      // The overview opens or closes again, as its own key does.
      VariantPtr reply;
      if (auto got =
              self.call(kGnomeShellGet, g_variant_new("(ss)", "org.gnome.Shell", "OverviewActive"),
                        G_VARIANT_TYPE("(v)"), &reply);
          !got) {
        // A failed Get returns before any Set, so the overview is left as it was.
        return got;
      }
      GVariant* boxed = nullptr;
      // The boxed value comes out as a new reference, which value owns from here on.
      g_variant_get(reply.get(), "(v)", &boxed);
      VariantPtr value(boxed);
      // A value that is not a boolean counts as inactive, so the Set that follows opens the
      // overview.
      const bool active = g_variant_is_of_type(value.get(), G_VARIANT_TYPE_BOOLEAN) &&
                          g_variant_get_boolean(value.get());
      return self.call(kGnomeShellSet,
                       g_variant_new("(ssv)", "org.gnome.Shell", "OverviewActive",
                                     g_variant_new_boolean(!active)),
                       nullptr);
    }
    Outcome operator()(const KWinShortcut& shortcut) const {
      return self.call(kKWinShortcut, g_variant_new("(s)", shortcut.name.c_str()), nullptr);
    }
    // Down and up carry the same flags. A failed down returns without posting the up; the open
    // source is destroyed on return, either way.
    Outcome operator()(const DefaultShortcut& shortcut) const {
      auto source = self.keyboard_.open_source();
      if (!source) return std::unexpected(source.error());
      for (bool down : {true, false}) {
        if (auto posted = (*source)->post_key({shortcut.key_code, down, shortcut.flags}); !posted) {
          return posted;
        }
      }
      return {};
    }
  };
  auto shown = std::visit(Visitor{*this}, *way);
  if (shown) return {};
  return fail(
      what, shown.error(),
      all ? "Couldn't show all windows." : "Couldn't show the front application's windows.");
}

// The reference is taken under mutex_ and handed out as a separate BusPtr. A caller thus keeps a
// usable connection even if another thread replaces bus_ meanwhile. A closed connection is
// replaced before use.
std::expected<BusPtr, std::string> LinuxDesktopControls::bus() {
  std::lock_guard lock(mutex_);
  if (!bus_ || g_dbus_connection_is_closed(bus_.get())) {
    auto connected = connect_bus(session_.bus_address);
    if (!connected) return std::unexpected(connected.error());
    bus_ = std::move(*connected);
  }
  return BusPtr(G_DBUS_CONNECTION(g_object_ref(bus_.get())));
}

Outcome LinuxDesktopControls::call(const BusMethod& method, GVariant* parameters,
                                   const GVariantType* reply_type, VariantPtr* reply) {
  auto connection = bus();
  // parameters normally arrive floating from g_variant_new. Sinking and then unreffing frees such
  // a value, which is never sent here. A value that was not floating keeps its count.
  if (!connection) {
    g_variant_unref(g_variant_ref_sink(parameters));
    return std::unexpected(connection.error());
  }
  auto answer = call_bus_method(connection->get(), method, parameters, reply_type, session_.limit);
  if (!answer) return std::unexpected(answer.error());
  // The reply is written only on success, and only when the caller asked for it.
  if (reply != nullptr) *reply = std::move(*answer);
  return {};
}

}  // namespace glidemark::platform
