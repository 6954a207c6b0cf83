/*
 * Serves one D-Bus object for tests on a private GLib main context owned by its own thread. It
 * connects to a given bus address, exports the first interface of some introspection XML and
 * claims a well-known name. Method calls and property gets and sets are logged as text lines under
 * a mutex, with replies and property values kept as GVariant text. start waits on a promise for
 * the thread's setup verdict, and the destructor raises stopping_ and wakes the context so the
 * thread leaves its loop and tears down.
 */
#include "platform/testing/bus_stand_in.h"

#include <gio/gio.h>

#include <chrono>

namespace glidemark::platform::testing {

// Static vtable callbacks; each receives as data the BusStandIn registered with the object.
struct StandInCallbacks {
  static std::string text_of(GVariant* value) {
    gchar* printed = g_variant_print(value, FALSE);
    std::string text = printed;
    g_free(printed);
    return text;
  }

  static void method_call(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                          const gchar* method, GVariant* parameters,
                          GDBusMethodInvocation* invocation, gpointer data) {
    auto* self = static_cast<BusStandIn*>(data);
    // A method with no scripted reply answers the empty tuple.
    std::string reply = "()";
    {
      std::lock_guard lock(self->mutex_);
      self->calls_.push_back(std::string(method) + " " + text_of(parameters));
      if (auto it = self->service_.replies.find(method); it != self->service_.replies.end()) {
        reply = it->second;
      }
    }
    g_dbus_method_invocation_return_value(
        invocation, g_variant_parse(nullptr, reply.c_str(), nullptr, nullptr, nullptr));
  }

  static GVariant* get_property(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                const gchar* name, GError** error, gpointer data) {
    auto* self = static_cast<BusStandIn*>(data);
    std::lock_guard lock(self->mutex_);
    self->calls_.push_back(std::string("get ") + name);
    auto it = self->properties_.find(name);
    // An unknown property fails with UnknownProperty; stored text that does not parse fails with
    // the parser's error.
    if (it == self->properties_.end()) {
      g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no %s", name);
      return nullptr;
    }
    return g_variant_parse(nullptr, it->second.c_str(), nullptr, nullptr, error);
  }

  static gboolean set_property(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                               const gchar* name, GVariant* value, GError**, gpointer data) {
    auto* self = static_cast<BusStandIn*>(data);
    std::lock_guard lock(self->mutex_);
    // A set always succeeds and replaces the stored text, so later gets and property() see the
    // printed new value.
    self->properties_[name] = text_of(value);
    self->calls_.push_back(std::string("set ") + name + " " + text_of(value));
    return TRUE;
  }
};

namespace {

const GDBusInterfaceVTable kVTable = {StandInCallbacks::method_call,
                                      StandInCallbacks::get_property,
                                      StandInCallbacks::set_property,
                                      {}};

// Copies the message and frees the error; a null error gives "unknown error".
std::string take_message(GError* error) {
  std::string message = error != nullptr ? error->message : "unknown error";
  g_clear_error(&error);
  return message;
}

}  // namespace

// The context is owned by this object; the serving thread makes it its thread default.
BusStandIn::BusStandIn(StandInService service)
    : service_(std::move(service)),
      context_(g_main_context_new()),
      properties_(service_.properties) {}

BusStandIn::~BusStandIn() {
  // Only a started thread is stopped; the wakeup breaks the blocking iteration so the loop
  // rechecks stopping_.
  if (thread_.joinable()) {
    stopping_.store(true);
    g_main_context_wakeup(context_);
    thread_.join();
  }
  g_main_context_unref(context_);
}

std::expected<std::unique_ptr<BusStandIn>, std::string> BusStandIn::start(StandInService service) {
  std::unique_ptr<BusStandIn> stand_in(new BusStandIn(std::move(service)));
  std::promise<std::string> started;
  auto outcome = started.get_future();
  stand_in->thread_ = std::thread(&BusStandIn::serve, stand_in.get(), std::move(started));
  if (outcome.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    // The thread is stuck in a blocking GIO call: it cannot be joined, so it is left behind
    // together with its object.
    stand_in->thread_.detach();
    (void)stand_in.release();
    return std::unexpected(std::string("the stand-in did not start within ten seconds"));
  }
  // The thread sends an empty string on success, or the failure text.
  if (std::string error = outcome.get(); !error.empty()) return std::unexpected(error);
  return stand_in;
}

void BusStandIn::serve(std::promise<std::string> started) {
  g_main_context_push_thread_default(context_);
  GError* error = nullptr;
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
      service_.address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  GDBusNodeInfo* node = nullptr;
  guint registration = 0;
  std::string failure;
  // Setup steps run in order, each only after the previous one succeeded; the first failure is
  // recorded and the rest are skipped.
  if (bus == nullptr) {
    failure = "cannot connect: " + take_message(error);
  } else if ((node = g_dbus_node_info_new_for_xml(service_.introspection_xml.c_str(), &error)) ==
             nullptr) {
    failure = "bad introspection: " + take_message(error);
  } else if ((registration = g_dbus_connection_register_object(bus, service_.object_path.c_str(),
                                                               node->interfaces[0], &kVTable, this,
                                                               nullptr, &error)) == 0) {
    failure = "cannot export: " + take_message(error);
  } else {
    GVariant* owned = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", service_.name.c_str(), 4u /* do not queue */), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, 10'000, nullptr, &error);
    if (owned == nullptr) {
      failure = "cannot own " + service_.name + ": " + take_message(error);
    } else {
      guint32 answer = 0;
      g_variant_get(owned, "(u)", &answer);
      g_variant_unref(owned);
      // With do-not-queue, reply 1 means this connection became the primary owner; any other reply
      // leaves the name with someone else.
      if (answer != 1) failure = "cannot own " + service_.name + ": it has an owner";
    }
  }
  // The verdict is sent before the loop so start returns at once; a failed setup skips the loop
  // and goes straight to cleanup.
  const bool serving = failure.empty();
  started.set_value(std::move(failure));
  while (serving && !stopping_.load()) g_main_context_iteration(context_, TRUE);

  // Cleanup undoes only the steps that succeeded, then restores the previous thread-default
  // context.
  if (registration != 0) g_dbus_connection_unregister_object(bus, registration);
  if (node != nullptr) g_dbus_node_info_unref(node);
  if (bus != nullptr) {
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
  }
  g_main_context_pop_thread_default(context_);
}

std::vector<std::string> BusStandIn::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::string BusStandIn::property(const std::string& name) const {
  std::lock_guard lock(mutex_);
  auto it = properties_.find(name);
  // A property neither given at start nor set reads as the empty string.
  return it != properties_.end() ? it->second : "";
}

}  // namespace glidemark::platform::testing
