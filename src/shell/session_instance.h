// One running instance of the program per user session: the process registers its identifier
// on the session bus (GApplication's uniqueness, so the name goes with the process however it
// ends, kill -9 included). The first process to register is the one that runs; a later start
// finds it there and can ask it to show itself instead of running a second time. Without a
// session bus there is nobody to find: the claim fails and the caller runs on its own. A bus
// that accepts and never answers is waited for no longer than the claim's patience: the claim
// then fails as without a bus.
//
// Main thread: the first instance's activation handler runs on the main loop.
#pragma once

#include <gio/gio.h>

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "shell/session_bus.h"

namespace glidemark::shell {

class SessionInstance {
 public:
  // Registers `identifier` ("com.glidemark.app") on the session bus, waiting at most
  // `patience` for the bus (session_bus.h). Failure: session_bus's; GLib's message when the
  // name cannot be had (another program holds it); "the session bus did not answer within N
  // seconds" when the registration itself ran out of patience.
  [[nodiscard]] static std::expected<std::unique_ptr<SessionInstance>, std::string> claim(
      const std::string& identifier, std::chrono::milliseconds patience = kBusPatience);
  ~SessionInstance();

  SessionInstance(const SessionInstance&) = delete;
  SessionInstance& operator=(const SessionInstance&) = delete;

  // True when another process of this session registered first and runs.
  [[nodiscard]] bool running_elsewhere() const;

  // For a later start: asks the running instance to activate (its handler runs there) and
  // waits until the request has left. Failure: GLib's message.
  [[nodiscard]] std::expected<void, std::string> activate_running();

  // For the running instance: `handler` runs on the main loop whenever a later start asks.
  void on_activate(std::function<void()> handler);

 private:
  explicit SessionInstance(GApplication* application);
  static void activated(GApplication*, gpointer self);

  GApplication* const application_;
  std::function<void()> handler_;
};

}  // namespace glidemark::shell
