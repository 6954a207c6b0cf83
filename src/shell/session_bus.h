// The process's connection to the session bus, asked for once and waited for at most a bounded
// time: a bus that accepts and never answers is, for the rest of the process, no bus, so the
// single-instance claim, the tray, the exit and the libraries that ask for the bus themselves
// (GTK, WebKit) do not hang on it. GLib shares the connection within the process. Any thread
// may call; the first call belongs at the start, before other threads run, since a bus that
// ran out of patience is taken out of the process's environment (DBUS_SESSION_BUS_ADDRESS
// becomes an address that is refused at once).
#pragma once

#include <gio/gio.h>

#include <chrono>
#include <expected>
#include <functional>
#include <string>

namespace glidemark::shell {

// How long the first ask waits for the session bus: it answers within milliseconds when it
// works.
inline constexpr std::chrono::milliseconds kBusPatience{5000};

// A new reference to the session bus. The first call connects, waiting at most `patience`
// (later calls answer what it found, whatever their patience). Failure, the end of a sentence:
// "no session bus: " and GLib's message, or "the session bus did not answer within N seconds"
// (in milliseconds below one second).
[[nodiscard]] std::expected<GDBusConnection*, std::string> session_bus(
    std::chrono::milliseconds patience = kBusPatience);

// The session bus if there is one, else null (a new reference, or null).
[[nodiscard]] GDBusConnection* session_bus_or_null();

// Runs `call` with a cancellable that is cancelled once `patience` has passed (GLib's bus calls,
// the handshake and a name request, have no time-out of their own but stop when cancelled).
// Answers whether the patience ran out.
[[nodiscard]] bool within_patience(std::chrono::milliseconds patience,
                                   const std::function<void(GCancellable*)>& call);

// "the session bus did not answer within N seconds" ("1 second", or "N ms" below one second).
[[nodiscard]] std::string silent_bus_text(std::chrono::milliseconds patience);

}  // namespace glidemark::shell
