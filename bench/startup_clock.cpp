#include "startup_clock.h"

#include <gio/gio.h>

#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace startup_clock {

namespace {

double exec_ns = 0;
// The serial of the registration call this process sent, 0 until then.
std::atomic<guint32> registration_serial{0};

// Runs on the bus connection's worker thread for every message sent and received.
GDBusMessage* watch_registration(GDBusConnection*, GDBusMessage* message, gboolean incoming,
                                 gpointer) {
  if (!incoming) {
    const char* member = g_dbus_message_get_member(message);
    if (member && g_str_equal(member, "RegisterStatusNotifierItem")) {
      registration_serial.store(g_dbus_message_get_serial(message));
    }
    return message;
  }
  const guint32 serial = registration_serial.load();
  if (serial != 0 && g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_METHOD_RETURN &&
      g_dbus_message_get_reply_serial(message) == serial) {
    registration_serial.store(0);
    print_figure("tray registered");
    // The processor time all of the process's threads spent until then: what the program did,
    // apart from how long a loaded machine kept it waiting.
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    const double cpu_ms = (used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1e3 +
                          (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e3;
    std::printf("processor time to tray registered: %.0f ms\n", cpu_ms);
    std::fflush(stdout);
  }
  return message;
}

}  // namespace

bool read_exec_time() {
  const char* start = std::getenv("STARTUP_EXEC_NS");
  if (!start) {
    std::fputs("STARTUP_EXEC_NS is not set: run bench/startup\n", stderr);
    return false;
  }
  exec_ns = std::atof(start);
  return true;
}

double ms_since_exec() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return (static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec) - exec_ns) /
         1e6;
}

void print_figure(const char* what) {
  std::printf("exec to %s: %.0f ms\n", what, ms_since_exec());
  std::fflush(stdout);
}

void print_when_tray_registered() {
  // The shared connection, the one the tray icon registers on; it lives with the process.
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) {
    std::fputs("no session bus: the tray's registration is not timed\n", stderr);
    return;
  }
  g_dbus_connection_add_filter(bus, watch_registration, nullptr, nullptr);
}

}  // namespace startup_clock
