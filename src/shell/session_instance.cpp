/*
 * Claims one instance per session through GApplication registration on the session bus. claim
 * first takes the shared bus so that its failure is reported, then registers within a deadline,
 * and on failure asks the bus daemon who owns the name to word the error. The instance owns the
 * GApplication and routes its activate signal to a stored handler, which a later start triggers
 * with activate_running.
 */
#include "shell/session_instance.h"

#include <utility>

#include "shell/session_bus.h"

namespace glidemark::shell {

namespace {

// Takes ownership of `error`: the message is copied before the error is freed, and a null error
// reads as "unknown error".
std::string error_text(GError* error) {
  std::string message = error ? error->message : "unknown error";
  if (error) g_error_free(error);
  return message;
}

// Lets a unique_ptr drop the reference that session_bus handed out.
struct Unref {
  void operator()(GDBusConnection* bus) const noexcept { g_object_unref(bus); }
};

// Whether some other connection owns `name` on `bus` (one second at most to tell).
bool name_held_elsewhere(GDBusConnection* bus, const std::string& name) {
  // Asks the bus daemon for the name's owner; a failed call, such as for a name with no owner,
  // counts as not held elsewhere.
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner",
      g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, 1000,
      nullptr, nullptr);
  if (!reply) return false;
  const gchar* owner = nullptr;
  g_variant_get(reply, "(&s)", &owner);
  // Compares the owner with this connection's unique name, so a name owned here is not held
  // elsewhere.
  const bool elsewhere = g_strcmp0(owner, g_dbus_connection_get_unique_name(bus)) != 0;
  g_variant_unref(reply);
  return elsewhere;
}

}  // namespace

std::expected<std::unique_ptr<SessionInstance>, std::string> SessionInstance::claim(
    const std::string& identifier, std::chrono::milliseconds patience) {
  GApplication* application = g_application_new(identifier.c_str(), G_APPLICATION_DEFAULT_FLAGS);
  std::unique_ptr<SessionInstance> instance(new SessionInstance(application));
  // Connected before registering, so that no activation of the first instance goes unanswered.
  g_signal_connect(application, "activate", G_CALLBACK(&SessionInstance::activated),
                   instance.get());
  // Asked first, so that its failure is told: GApplication runs without a bus silently.
  auto bus = session_bus(patience);
  if (!bus) return std::unexpected(std::move(bus.error()));
  const std::unique_ptr<GDBusConnection, Unref> bus_kept(*bus);
  GError* error = nullptr;
  bool registered = false;
  // The registration has its own deadline; when it runs out, the result is reported as a silent
  // bus whatever GLib's error says.
  const bool out_of_patience = within_patience(patience, [&](GCancellable* cancellable) {
    registered = g_application_register(application, cancellable, &error);
  });
  if (!registered) {
    if (out_of_patience) {
      g_clear_error(&error);
      return std::unexpected(silent_bus_text(patience));
    }
    // error_text frees `error` in either branch; the owner check separates a foreign holder of the
    // name from other registration failures.
    return std::unexpected(name_held_elsewhere(bus_kept.get(), identifier)
                               ? "another program holds the name " + identifier +
                                     " on the session bus and does not answer as this one (" +
                                     error_text(error) + ")"
                               : error_text(error));
  }
  return instance;
}

SessionInstance::SessionInstance(GApplication* application) : application_(application) {}

SessionInstance::~SessionInstance() { g_object_unref(application_); }

bool SessionInstance::running_elsewhere() const {
  return g_application_get_is_remote(application_);
}

std::expected<void, std::string> SessionInstance::activate_running() {
  g_application_activate(application_);
  // The request is sent without waiting for an answer: flush it before the process ends.
  GDBusConnection* bus = g_application_get_dbus_connection(application_);
  GError* error = nullptr;
  // Without a connection there is nothing to flush, and the request counts as sent.
  if (bus && !g_dbus_connection_flush_sync(bus, nullptr, &error)) {
    return std::unexpected(error_text(error));
  }
  return {};
}

void SessionInstance::on_activate(std::function<void()> handler) { handler_ = std::move(handler); }

void SessionInstance::activated(GApplication*, gpointer self) {
  auto* instance = static_cast<SessionInstance*>(self);
  if (instance->handler_) instance->handler_();
}

}  // namespace glidemark::shell
