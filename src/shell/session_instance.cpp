#include "shell/session_instance.h"

#include <utility>

#include "shell/session_bus.h"

namespace glidemark::shell {

namespace {

std::string error_text(GError* error) {
  std::string message = error ? error->message : "unknown error";
  if (error) g_error_free(error);
  return message;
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
  g_object_unref(*bus);
  GCancellable* cancellable = g_cancellable_new();
  GError* error = nullptr;
  bool registered = false;
  {
    const CancelAfter deadline(cancellable, patience);
    registered = g_application_register(application, cancellable, &error);
  }
  const bool out_of_patience = g_cancellable_is_cancelled(cancellable);
  g_object_unref(cancellable);
  if (!registered) {
    if (out_of_patience) {
      g_clear_error(&error);
      return std::unexpected("the session bus did not answer within " + patience_text(patience));
    }
    return std::unexpected(error_text(error));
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
