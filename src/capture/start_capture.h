// `start_capture`: the start-up step that connects the program to the trackpad. Run once by
// setup, on the main thread, after the application state exists. In order: makes the 256-slot
// frame channel and puts its sending end into `frame_sender`; loads the multitouch framework,
// registers `on_contact_frame` on every device and starts it; starts the capture thread
// "glidemark-capture" running `capture_loop`. The thread, the framework and its devices then
// live until the process exits.
//
// Success answers the device-count text ("2 multitouch device(s)"). Failures, in the order
// they are checked: "capture already started" (the cell was set before, by a start that
// succeeded or failed); "MultitouchSupport unavailable: " with the loader's text; the
// loader's text for a missing entry point; "no multitouch devices found", or, when the host
// denies this process the reading of input devices at that moment (Input Monitoring: on Linux,
// touchpads exist and none opens), the sentence `kTouchpadUnreadable`. A failed start leaves
// the cell set, starts no thread and lets go of the services.
#pragma once

#include <functional>
#include <string>

#include "capture/capture_loop.h"
#include "capture/frame_sender.h"
#include "capture/multitouch_loader.h"
#include "platform/privacy.h"

namespace glidemark::capture {

// Why no device was found when touchpads exist that this user may not read.
inline constexpr const char* kTouchpadUnreadable =
    "The touchpad can't be read. Add your user to the \"input\" group, then log out and back "
    "in.";

// An outcome of capture: the device-count text or the error text. `at_start` is true for the
// outcome of the start itself, false for a change while the program runs.
using CaptureReport = std::function<void(const Result<std::string>& outcome, bool at_start)>;

// Starts capture with the process's `frame_sender`, `on_contact_frame` and the framework at
// `library_path` (the program's own build unless a test names another). `privacy` is asked
// only when the framework finds no device at the start.
[[nodiscard]] Result<std::string> start_capture(
    CaptureServices services, platform::Privacy& privacy,
    const std::string& library_path = multitouch_library_path(), CaptureReport report = {});

// The same with a cell and a callback of the caller's, so a test can start capture more than
// once in one process. The callback is what devices call; it must deliver into `cell`.
[[nodiscard]] Result<std::string> start_capture_with(FrameSenderCell& cell,
                                                     const std::string& library_path,
                                                     MTContactFrameCallback callback,
                                                     CaptureServices services,
                                                     platform::Privacy& privacy,
                                                     CaptureReport report = {});

}  // namespace glidemark::capture
