#include "capture/start_capture.h"

#include <mutex>
#include <optional>
#include <utility>

#include "capture/contact_frame.h"
#include "platform/detached_thread.h"

namespace glidemark::capture {
namespace {

std::string device_count_text(std::size_t count) {
  return std::to_string(count) + " multitouch device(s)";
}

// The capture thread that has not started yet, and the reports, for a start whose framework
// may hand over devices later. Shared by the start and the framework's device watch.
class CaptureProgress {
 public:
  CaptureProgress(FrameReceiver receiver, CaptureServices services, CaptureReport report)
      : loop_(std::in_place, std::move(receiver), std::move(services)),
        report_(std::move(report)) {}

  // The outcome of the start: the count of a change that came during it wins over the list's.
  Result<std::string> finish_start(Result<std::size_t> devices, platform::Privacy& privacy) {
    std::lock_guard lock(mutex_);
    at_start_done_ = true;
    Result<std::string> outcome =
        changed_count_ ? outcome_of(*changed_count_)
        : devices      ? Result<std::string>(device_count_text(*devices))
                       : std::unexpected(std::move(devices.error()));
    if (!outcome && outcome.error() == kNoMultitouchDevices &&
        privacy.check_listen_event_access() == platform::kListenAccessDenied) {
      // An empty list says nothing of why; a touchpad this user may not open is the common
      // reason on Linux, and one the user can mend.
      outcome = std::unexpected(std::string(kTouchpadUnreadable));
    }
    if (outcome) start_loop();
    if (report_) report_(outcome, true);
    return outcome;
  }

  // Runs on a thread of the framework's.
  void devices_changed(std::size_t count) {
    std::lock_guard lock(mutex_);
    if (!at_start_done_) {
      changed_count_ = count;
      return;
    }
    const Result<std::string> outcome = outcome_of(count);
    if (outcome) start_loop();
    if (report_) report_(outcome, false);
  }

 private:
  static Result<std::string> outcome_of(std::size_t count) {
    if (count == 0) return std::unexpected(std::string(kNoMultitouchDevices));
    return device_count_text(count);
  }

  void start_loop() {
    if (!loop_) return;
    platform::start_detached_thread(
        "glidemark-capture", "failed to spawn capture thread",
        [receiver = std::move(loop_->first), services = std::move(loop_->second)]() mutable {
          capture_loop(std::move(receiver), std::move(services));
        });
    loop_.reset();
  }

  // Guarded by mutex_, which is held while the report runs, so reports keep their order.
  std::mutex mutex_;
  std::optional<std::pair<FrameReceiver, CaptureServices>> loop_;  // until the thread starts
  const CaptureReport report_;
  bool at_start_done_ = false;
  std::optional<std::size_t> changed_count_;  // a change that came before the start ended
};

}  // namespace

Result<std::string> start_capture(CaptureServices services, platform::Privacy& privacy,
                                  const std::string& library_path, CaptureReport report) {
  return start_capture_with(frame_sender(), library_path, on_contact_frame, std::move(services),
                            privacy, std::move(report));
}

Result<std::string> start_capture_with(FrameSenderCell& cell, const std::string& library_path,
                                       MTContactFrameCallback callback, CaptureServices services,
                                       platform::Privacy& privacy, CaptureReport report) {
  auto [sender, receiver] = make_frame_channel(kFrameChannelSlots);
  if (!cell.set(std::move(sender))) {
    Result<std::string> outcome = std::unexpected(std::string("capture already started"));
    if (report) report(outcome, true);
    return outcome;
  }
  auto progress = std::make_shared<CaptureProgress>(std::move(receiver), std::move(services),
                                                    std::move(report));
  // The watch keeps the progress only when the framework has one; otherwise it goes with the
  // start, and with it the services of a failed start.
  auto devices =
      start_multitouch(library_path, callback, [&cell, progress](const DeviceChange& change) {
        // The notice first: a drawing on the device that went ends before anything else is said.
        if (!change.present) deliver_device_gone(cell, change.device);
        progress->devices_changed(change.count);
      });
  return progress->finish_start(std::move(devices), privacy);
}

}  // namespace glidemark::capture
