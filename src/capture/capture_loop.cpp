#include "capture/capture_loop.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "actions/action_threads.h"
#include "capture/learning.h"
#include "platform/detached_thread.h"
#include "recognizer/json_forms.h"
#include "recognizer/score.h"
#include "store/bindings.h"
#include "store/learning.h"
#include "store/unix_time.h"

namespace glidemark::capture {
namespace {

template <typename... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};

constexpr const char* kNoPayload = "null";

std::string point_payload(const CaptureEvent::Point& event) {
  auto text = recognizer::write_json(recognizer::point_value(event.point));
  return text ? std::move(*text) : kNoPayload;
}

// The result as the overlay reads it: the MatchResult, then the "threshold" of the gesture it
// names (null when it names none), against which the overlay reads a miss's score.
std::string hud_result_payload(const recognizer::MatchResult& result,
                               const recognizer::PreparedBinding* named) {
  recognizer::Json value = recognizer::match_result_value(result);
  value["threshold"] =
      named ? recognizer::Json(named->binding.threshold) : recognizer::Json(nullptr);
  auto text = recognizer::write_json(value);
  return text ? std::move(*text) : kNoPayload;
}

void sleep_on_clock(std::chrono::milliseconds wait) { std::this_thread::sleep_for(wait); }

// The action's outcome as soon as it arrives within `wait`, or none once `wait` has passed.
std::optional<actions::ActionOutcome> outcome_on_clock(actions::ActionReceiver& outcome,
                                                       std::chrono::milliseconds wait) {
  return outcome.receive(std::chrono::steady_clock::now() + wait);
}

}  // namespace

CaptureEffects thread_effects(const CaptureServices& services) {
  return {
      .start_action =
          [app = services.app, host = services.action_host](const actions::RunnableAction& action) {
            return actions::start_gesture_action(action, host, *app);
          },
      .start_auto_hide =
          [overlay = services.overlay](bool matched,
                                       std::optional<actions::ActionReceiver> action) {
            platform::start_detached_thread(
                nullptr, "failed to spawn auto-hide thread",
                [overlay, matched, action = std::move(action)]() mutable {
                  if (!action) return overlay->hud_auto_hide(matched, sleep_on_clock);
                  overlay->hud_auto_hide_after_action(
                      [&](std::chrono::milliseconds wait) {
                        return outcome_on_clock(*action, wait);
                      },
                      sleep_on_clock);
                });
          },
  };
}

CaptureLoop::CaptureLoop(CaptureServices services, CaptureEffects effects)
    : services_(std::move(services)), effects_(std::move(effects)) {}

CaptureLoop::PassStart CaptureLoop::begin_pass() {
  // The arm is read before the configuration: a pause sets `paused` before it clears the arm,
  // so a pass never sees the arm gone while the pause that took it is still unseen.
  // One read of the arm: its instant and whether it is there cannot disagree.
  const auto armed_at = services_.runtime->armed_at();
  PassStart start{services_.runtime->effective_config(), armed_at.has_value(), false};
  start.arm_lost = tracker_.observe_arm(start.armed, armed_at);
  return start;
}

std::optional<std::chrono::milliseconds> CaptureLoop::frame_wait(const PassStart& start) const {
  const bool pause_took_arm = start.arm_lost && start.config.paused;
  // A recording's arm never lapses: it waits for the page's stroke, with nothing due by time.
  const bool arm_lapses = start.armed && !services_.runtime->recording_mode();
  if (tracker_.active() || arm_lapses || pause_took_arm) return kFrameWait;
  return std::nullopt;
}

void CaptureLoop::finish_pass(const PassStart& start, const DeviceFrame* frame, Instant now) {
  events_.clear();
  const bool was_drawing = tracker_.active();
  if (frame != nullptr && frame->gone) {
    tracker_.on_device_gone(frame->device, events_);
  } else if (frame != nullptr) {
    tracker_.on_frame(start.config, start.armed, frame->device, frame->touches, now, events_);
  }
  // A drawing that ends here has used its arm, and its result must stay up for its moment.
  const bool ended = tracker_.end_if_lifted(start.config, now, events_);

  if (!tracker_.active() && !ended && !services_.runtime->recording_mode()) {
    const auto armed_at = services_.runtime->armed_at();
    if (armed_at && now - *armed_at > kArmLapse) {
      services_.runtime->disarm();
      events_.push_back({CaptureEvent::Cancel{}});
    } else if (!was_drawing && start.config.paused && start.arm_lost) {
      // A pause took away an arm that no drawing had used: take its overlay down too, so it
      // does not stay up with the cursor hidden. (A drawing in progress cancels itself.)
      events_.push_back({CaptureEvent::Cancel{}});
    }
  }

  tracker_.drop_if_unarmed(start.config, start.armed, events_);
  for (const CaptureEvent& event : events_) dispatch(event);
}

void CaptureLoop::emit(const std::string& event, const std::string& payload_json) {
  (void)services_.app->emit(event, payload_json);
}

void CaptureLoop::dispatch(const CaptureEvent& event) {
  const bool recording = services_.recording();
  std::visit(Overloaded{
                 [&](const CaptureEvent::Begin&) {
                   if (recording) {
                     emit("record:begin", kNoPayload);
                   } else {
                     services_.overlay->show_hud();
                     emit("hud:begin", kNoPayload);
                   }
                 },
                 [&](const CaptureEvent::Point& point) {
                   emit(recording ? "record:point" : "hud:point", point_payload(point));
                 },
                 [&](const CaptureEvent::Lift&) {
                   emit(recording ? "record:lift" : "hud:lift", kNoPayload);
                 },
                 [&](const CaptureEvent::End& end) {
                   if (recording) {
                     services_.runtime->disarm();
                     const auto payload = recognizer::write_stroke(end.stroke);
                     emit("record:end", payload ? *payload : kNoPayload);
                   } else {
                     recognize(end.stroke);
                   }
                 },
                 [&](const CaptureEvent::Cancel&) {
                   if (recording) {
                     // The arm stays: the page's next stroke needs no new one.
                     emit("record:cancel", kNoPayload);
                   } else {
                     services_.runtime->disarm();
                     emit("hud:cancel", kNoPayload);
                     services_.overlay->hide_hud();
                   }
                 },
             },
             event.value);
}

void CaptureLoop::recognize(const recognizer::Stroke& drawing) {
  services_.runtime->disarm();
  // The store keeps the decoded bindings and their templates while nothing changes them.
  auto loaded = store::load_prepared_bindings(*services_.db);
  const std::shared_ptr<const recognizer::PreparedBindings> bindings =
      loaded ? std::move(*loaded) : std::make_shared<const recognizer::PreparedBindings>();
  // Recognition sees one continuous path: the breaks are not passed on.
  const recognizer::MatchResult result = recognizer::recognize_prepared(*bindings, drawing.points);

  // The gesture the result names: the match, or the closest one of a miss.
  const recognizer::PreparedBinding* named = nullptr;
  if (result.binding_id) {
    const auto found = std::find_if(bindings->begin(), bindings->end(), [&](const auto& prepared) {
      return prepared->binding.id == *result.binding_id;
    });
    if (found != bindings->end()) named = found->get();
  }
  const recognizer::PreparedBinding* matched = result.matched ? named : nullptr;
  std::optional<actions::ActionReceiver> action;
  if (matched != nullptr)
    action = effects_.start_action(actions::runnable_action(matched->binding));
  emit("hud:result", hud_result_payload(result, named));
  // The auto-hide starts after the result is sent, so the outcome it reports comes after it.
  effects_.start_auto_hide(result.matched, std::move(action));
  // The writes wait for their commit to reach the disk, so they come after the result instead
  // of delaying it. They still run in this pass: the next drawing is recognised against the
  // new use count and variants.
  if (matched != nullptr) count_and_learn(*matched, result.score, drawing.points);
}

void CaptureLoop::count_and_learn(const recognizer::PreparedBinding& prepared, double score,
                                  const recognizer::PointList& drawn) {
  store::record_binding_use(*services_.db, prepared.binding.id, store::unix_now());
  if (should_learn(score)) {
    store::update_learned_variants(*services_.db, prepared.binding.id,
                                   [&drawn](std::vector<recognizer::PointList> stored) {
                                     return with_learned_variant(std::move(stored), drawn);
                                   });
  }
  // An open gestures screen shows the use count, the last use and the learned variants.
  emit("bindings:changed", kNoPayload);
}

void capture_loop(FrameReceiver receiver, CaptureServices services) {
  CaptureEffects effects = thread_effects(services);
  // Set before the first pass reads the runtime: no change after that read goes unseen.
  services.runtime->set_change_listener([waker = receiver.waker()] { waker.wake(); });
  CaptureLoop loop(std::move(services), std::move(effects));
  while (true) {
    const CaptureLoop::PassStart start = loop.begin_pass();
    const auto wait = loop.frame_wait(start);
    Received received = wait ? receiver.receive_for(*wait) : receiver.receive();
    if (received.status == ReceiveStatus::kClosed) return;
    const DeviceFrame* frame = received.status == ReceiveStatus::kFrame ? &received.frame : nullptr;
    loop.finish_pass(start, frame, MonotonicClock::now());
  }
}

}  // namespace glidemark::capture
