#include "capture/start_capture.h"

#include <utility>

#include "capture/contact_frame.h"
#include "platform/detached_thread.h"

namespace glidemark::capture {

Result<std::string> start_capture(CaptureServices services, platform::Privacy& privacy,
                                  const std::string& library_path) {
  return start_capture_with(frame_sender(), library_path, on_contact_frame, std::move(services),
                            privacy);
}

Result<std::string> start_capture_with(FrameSenderCell& cell, const std::string& library_path,
                                       MTContactFrameCallback callback, CaptureServices services,
                                       platform::Privacy& privacy) {
  auto [sender, receiver] = make_frame_channel(kFrameChannelSlots);
  if (!cell.set(std::move(sender))) return std::unexpected(std::string("capture already started"));
  auto devices = start_multitouch(library_path, callback);
  if (!devices) {
    // An empty list says nothing of why; a touchpad this user may not open is the common
    // reason on Linux, and one the user can mend.
    if (devices.error() == kNoMultitouchDevices &&
        privacy.check_listen_event_access() == platform::kListenAccessDenied) {
      return std::unexpected(std::string(kTouchpadUnreadable));
    }
    return std::unexpected(std::move(devices.error()));
  }
  platform::start_detached_thread(
      "glidemark-capture", "failed to spawn capture thread",
      [receiver = std::move(receiver), services = std::move(services)]() mutable {
        capture_loop(std::move(receiver), std::move(services));
      });
  return std::to_string(*devices) + " multitouch device(s)";
}

}  // namespace glidemark::capture
