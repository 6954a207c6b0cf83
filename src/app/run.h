// The program's start: configures the shell (launch at login with "--autostart", the setup hook,
// the window-event listener and the command dispatcher), builds the application context on a
// thread of its own with an 8 MiB stack, builds the shell and runs its event loop on the main
// thread. Called by main() on the main thread; never returns.
//
// Exit: the status the loop was asked to exit with; 101 when the application context could not
// be built; 1 with "Glidemark failed to start: {error}" when the shell could not be built, and
// after "Failed to setup app: {error}" when setup failed.
#pragma once

namespace glidemark::app {

[[noreturn]] void run();

}  // namespace glidemark::app
