// The web-view application shell on GTK 3 and WebKitGTK 4.1: windows showing embedded pages,
// the page bridge to the program's command dispatcher, events to every window, the tray icon,
// the global shortcut, launch at login, the opener, a task pool and the state registry, all
// reached by the program through platform::AppHandle. It knows nothing of what the program
// does with them.
//
// Start-up: Builder::build opens the X11 display; Shell::run creates every window of the
// context (hidden), calls the setup hook once on the main thread and runs the event loop until
// an exit is requested. The web context and the windows' web views come once the loop runs
// after setup, when the tray icon is registered (or at once without one): the windows take
// every call before that, and pages listen to events only once they have loaded. Started with
// "--automation", the shell lets a WebDriver session drive its first window.
//
// Build and run on the main thread; the handle may be used from any thread.
#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app_handle.h"
#include "platform/invoke.h"
#include "shell/shell_config.h"

namespace glidemark::shell {

// Called once after the windows exist, before any command or callback. A failure ends the
// program: "Failed to setup app: {error}".
using SetupHook = std::function<std::expected<void, std::string>(
    const std::shared_ptr<platform::AppHandle>& app, const std::vector<std::string>& args)>;

// Called for each window event; true when the shell's default handling must not run (a close
// request then leaves the window open). Main thread.
using WindowEventHook =
    std::function<bool(platform::AppHandle& app, const std::string& label, platform::WindowEvent)>;

class ShellApp;

class Shell {
 public:
  ~Shell();
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  // Creates the windows, calls the setup hook and runs the event loop. Answers the exit code
  // that was requested, or 1 when setup failed.
  int run();

  std::shared_ptr<platform::AppHandle> handle() const;

 private:
  friend class Builder;
  explicit Shell(std::shared_ptr<ShellApp> app);

  const std::shared_ptr<ShellApp> app_;
};

class Builder {
 public:
  Builder& launch_at_login(std::unique_ptr<platform::LaunchAtLogin> login);
  Builder& setup(SetupHook hook);
  Builder& on_window_event(WindowEventHook hook);
  Builder& invoke_handler(platform::CommandDispatcher dispatcher);

  // Builds the shell for `context`, with the program's arguments `args` (without its own
  // name). Failure: no X11 display can be opened, or launch at login was not given.
  [[nodiscard]] std::expected<std::unique_ptr<Shell>, std::string> build(
      ShellConfig context, std::vector<std::string> args);

 private:
  std::unique_ptr<platform::LaunchAtLogin> login_;
  SetupHook setup_;
  WindowEventHook window_event_;
  platform::CommandDispatcher dispatcher_;
};

// The arguments the process was started with, without the program's own name.
[[nodiscard]] std::vector<std::string> process_arguments();

}  // namespace glidemark::shell
