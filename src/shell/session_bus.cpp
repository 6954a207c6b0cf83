#include "shell/session_bus.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace glidemark::shell {

namespace {

// Cancels a GCancellable once `patience` has passed, unless it is destroyed first.
class CancelAfter {
 public:
  CancelAfter(GCancellable* cancellable, std::chrono::milliseconds patience)
      : thread_([this, cancellable, patience] {
          std::unique_lock lock(mutex_);
          if (!stopped_.wait_for(lock, patience, [this] { return stop_; })) {
            g_cancellable_cancel(cancellable);
          }
        }) {}
  ~CancelAfter() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    stopped_.notify_one();
    thread_.join();
  }
  CancelAfter(const CancelAfter&) = delete;
  CancelAfter& operator=(const CancelAfter&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable stopped_;
  // Guarded by mutex_.
  bool stop_ = false;
  // Last: it starts once the members above exist.
  std::thread thread_;
};

std::string patience_text(std::chrono::milliseconds patience) {
  if (patience < std::chrono::seconds(1)) return std::to_string(patience.count()) + " ms";
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(patience).count();
  return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

// An address that every D-Bus library refuses at once (an unknown transport).
constexpr const char* kNoBus = "disabled:";

// What the first ask found, kept for the process.
struct Found {
  GDBusConnection* bus = nullptr;
  std::string failure;
};

Found connect(std::chrono::milliseconds patience) {
  GError* error = nullptr;
  GDBusConnection* bus = nullptr;
  const bool out_of_patience = within_patience(patience, [&](GCancellable* cancellable) {
    bus = g_bus_get_sync(G_BUS_TYPE_SESSION, cancellable, &error);
  });
  if (bus) return {.bus = bus, .failure = {}};
  if (out_of_patience) {
    // GTK and WebKit ask for the bus themselves, without a time-out: from here on every ask in
    // the process fails at once, as without a bus, instead of hanging on the silent one.
    g_setenv("DBUS_SESSION_BUS_ADDRESS", kNoBus, TRUE);
  }
  std::string failure = out_of_patience
                            ? silent_bus_text(patience)
                            : std::string("no session bus: ") + (error ? error->message : "");
  g_clear_error(&error);
  return {.bus = nullptr, .failure = std::move(failure)};
}

}  // namespace

bool within_patience(std::chrono::milliseconds patience,
                     const std::function<void(GCancellable*)>& call) {
  GCancellable* cancellable = g_cancellable_new();
  {
    const CancelAfter deadline(cancellable, patience);
    call(cancellable);
  }
  const bool out_of_patience = g_cancellable_is_cancelled(cancellable);
  g_object_unref(cancellable);
  return out_of_patience;
}

std::string silent_bus_text(std::chrono::milliseconds patience) {
  return "the session bus did not answer within " + patience_text(patience);
}

std::expected<GDBusConnection*, std::string> session_bus(std::chrono::milliseconds patience) {
  static std::mutex mutex;
  static std::optional<Found> found;
  std::lock_guard lock(mutex);
  if (!found) found = connect(patience);
  if (!found->bus) return std::unexpected(found->failure);
  return G_DBUS_CONNECTION(g_object_ref(found->bus));
}

GDBusConnection* session_bus_or_null() { return session_bus().value_or(nullptr); }

}  // namespace glidemark::shell
