// Method calls on a D-Bus message bus through GIO, for the desktop services that have no
// library of their own here (the desktop portal, GNOME Shell, KWin's shortcuts). A connection
// is thread-safe: any thread may call through it, and calls block until the answer or the
// time limit.
#pragma once

#include <gio/gio.h>

#include <chrono>
#include <expected>
#include <memory>
#include <string>

namespace glidemark::platform {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using BusPtr = std::unique_ptr<GDBusConnection, GObjectUnref>;

struct VariantUnref {
  void operator()(GVariant* value) const { g_variant_unref(value); }
};
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

// Connects to the message bus at the D-Bus address `address`; an empty address is this
// session's bus. The connection is this caller's own (not GIO's shared one), and losing it
// never ends the process. Fails with GIO's message.
[[nodiscard]] std::expected<BusPtr, std::string> connect_bus(const std::string& address);

struct BusMethod {
  const char* bus_name;
  const char* object_path;
  const char* interface_name;
  const char* method_name;
  // Whether the bus may start the service when nothing owns its name yet.
  bool auto_start = false;
};

// Calls `method` with `parameters` (a tuple; a floating reference is taken over) and answers its
// reply, of type `reply_type` (null: any). Fails with the method's name and GIO's message
// ("org.gnome.Shell.OverviewActive: GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown: ...").
[[nodiscard]] std::expected<VariantPtr, std::string> call_bus_method(
    GDBusConnection* bus, const BusMethod& method, GVariant* parameters,
    const GVariantType* reply_type, std::chrono::milliseconds limit);

}  // namespace glidemark::platform
