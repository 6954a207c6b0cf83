/*
 * Wraps GIO's blocking D-Bus calls. connect_bus resolves an address and opens a private
 * connection. call_bus_method sends one method call on that connection and hands back the reply,
 * owned by a VariantPtr. Every GError on the way is turned into text by take_message, which also
 * frees it.
 */
#include "platform/dbus_call.h"

namespace glidemark::platform {
namespace {

// Takes ownership of `error`: its message, or a placeholder when it is null, is copied before
// g_clear_error frees it.
std::string take_message(GError* error) {
  std::string message = error != nullptr ? error->message : "unknown error";
  g_clear_error(&error);
  return message;
}

}  // namespace

std::expected<BusPtr, std::string> connect_bus(const std::string& address) {
  GError* error = nullptr;
  std::string resolved = address;
  // An empty address is first resolved to the session bus's address, so both cases reach the same
  // connection call.
  if (resolved.empty()) {
    gchar* session = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (session == nullptr) return std::unexpected("no session bus: " + take_message(error));
    resolved = session;
    g_free(session);
  }
  // The flags make this a client that authenticates and registers with the bus daemon, which a
  // connection to a message bus needs before it can call named services.
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
      resolved.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (bus == nullptr)
    return std::unexpected("cannot connect to " + resolved + ": " + take_message(error));
  // Turned off so that the connection closing does not end the process.
  g_dbus_connection_set_exit_on_close(bus, FALSE);
  return BusPtr(bus);
}

std::expected<VariantPtr, std::string> call_bus_method(GDBusConnection* bus,
                                                       const BusMethod& method,
                                                       GVariant* parameters,
                                                       const GVariantType* reply_type,
                                                       std::chrono::milliseconds limit) {
  GError* error = nullptr;
  // The limit is narrowed to gint for GIO's timeout in milliseconds. When auto_start is false, the
  // flag that stops the bus from starting the service is passed.
  GVariant* reply = g_dbus_connection_call_sync(
      bus, method.bus_name, method.object_path, method.interface_name, method.method_name,
      parameters, reply_type,
      method.auto_start ? G_DBUS_CALL_FLAGS_NONE : G_DBUS_CALL_FLAGS_NO_AUTO_START,
      static_cast<gint>(limit.count()), nullptr, &error);
  if (reply == nullptr) {
    return std::unexpected(std::string(method.interface_name) + "." + method.method_name + ": " +
                           take_message(error));
  }
  return VariantPtr(reply);
}

}  // namespace glidemark::platform
