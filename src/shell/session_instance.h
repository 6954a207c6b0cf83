// One running instance of the program per user session: the process registers its identifier
// on the session bus (GApplication's uniqueness, so the name goes with the process however it
// ends, kill -9 included). The first process to register is the one that runs; a later start
// finds it there and can ask it to show itself instead of running a second time. Without a
// session bus there is nobody to find: the process runs, as the only instance it can know of.
//
// Main thread: the first instance's activation handler runs on the main loop.
#pragma once

#include <gio/gio.h>

#include <expected>
#include <functional>
#include <memory>
#include <string>

namespace glidemark::shell {

class SessionInstance {
 public:
  // Registers `identifier` ("com.glidemark.app") on the session bus. Failure: GLib's message.
  [[nodiscard]] static std::expected<std::unique_ptr<SessionInstance>, std::string> claim(
      const std::string& identifier);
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
