/*
 * Builds the capture thread's services from the state, fetches the registered state or ends the
 * process, and forwards exit requests to the event loop.
 */
#include "app/app_state.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace glidemark::app {

capture::CaptureServices capture_services(const std::shared_ptr<AppState>& state,
                                          std::shared_ptr<platform::AppHandle> app,
                                          actions::ActionHost action_host) {
  // The recording reader copies the shared pointer, which keeps the state alive, and it reads the
  // flag afresh at each call instead of once here.
  return {
      .app = std::move(app),
      .runtime = state->runtime,
      .db = state->db,
      .overlay = state->overlay,
      .recording = [state] { return state->recording.get(); },
      .action_host = std::move(action_host),
  };
}

std::shared_ptr<AppState> required_state(platform::AppHandle& app, const char* who) {
  auto state = app.state().try_get<AppState>();
  // A missing state is a fault of the program, so the process ends here instead of handing back
  // null.
  if (!state) {
    std::fprintf(stderr, "[glidemark] %s ran before the application state was registered\n", who);
    std::abort();
  }
  return state;
}

void exit_app(platform::AppHandle& app) { app.request_exit(0); }

}  // namespace glidemark::app
