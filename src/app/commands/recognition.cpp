/*
 * Answers the recognition and recording commands from the shared application state. The scoring
 * commands load bindings from the store, normalize the drawn points into templates and compare
 * them with the recognizer's scorer; nothing is written and no event is sent. The recording
 * commands check shared state in a fixed order (capture error, pause, open hold, session number)
 * before handing the work to the recording-session functions, which switch the capture runtime.
 */
#include "app/commands/recognition.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "app/commands/bindings.h"
#include "app/gesture_pause.h"
#include "app/recording_session.h"
#include "recognizer/json_forms.h"
#include "recognizer/normalize.h"
#include "recognizer/score.h"
#include "store/bindings.h"
#include "store/collision.h"

namespace glidemark::app::commands {

Answer score_against(AppState& state, const std::string& id, const recognizer::PointList& points) {
  auto bindings = store::load_bindings(*state.db);
  if (!bindings) return reply_error(std::move(bindings.error()));
  // The binding is looked up among all stored bindings, so a disabled one is still scored.
  const auto binding = std::ranges::find(*bindings, id, &recognizer::Binding::id);
  if (binding == bindings->end()) return reply_error(kGestureGone);
  // The drawn stroke is normalized with the binding's own rotation flag so that it matches the
  // form of that binding's templates; no result means the stroke is too short.
  const auto drawn = recognizer::normalize_stroke(points, binding->rotation_invariant);
  if (!drawn) return reply_error(kStrokeTooShort);
  const std::vector<recognizer::NormalizedTemplate> templates =
      recognizer::binding_templates(*binding);
  // No templates means even the saved shape cannot be read, as with a shape of a single point.
  if (templates.empty()) return reply_error(kShapeUnreadable);
  // best starts at 0 and NaN scores are skipped, so templates that all score NaN answer 0.
  double best = 0.0;
  for (const recognizer::NormalizedTemplate& stored : templates) {
    const double score = recognizer::score_templates(*drawn, stored);
    if (!std::isnan(score)) best = std::max(best, score);
  }
  return reply_value(best);
}

Answer score_shapes(const recognizer::PointList& drawn, const recognizer::PointList& target,
                    bool rotation_invariant) {
  const auto drawn_template = recognizer::normalize_stroke(drawn, rotation_invariant);
  const auto target_template = recognizer::normalize_stroke(target, rotation_invariant);
  // When either side yields no template, the answer is 0.0 rather than an error.
  if (!drawn_template || !target_template) return reply_value(0.0);
  return reply_value(recognizer::score_templates(*drawn_template, *target_template));
}

Answer recognize_points(AppState& state, const recognizer::PointList& points) {
  auto bindings = store::load_bindings(*state.db);
  // On a store failure an empty list is used, so the recognizer sees no bindings.
  const std::vector<recognizer::Binding> none;
  return reply_text(recognizer::write_match_result(
      recognizer::recognize_stroke(bindings ? *bindings : none, points)));
}

Answer check_collision(AppState& state, const recognizer::PointList& points,
                       bool rotation_invariant, const std::optional<std::string>& exclude_id) {
  return reply_text(recognizer::write_collision(
      store::find_collision(*state.db, points, rotation_invariant, exclude_id)));
}

Answer start_recording(AppState& state) {
  // The capture error is tested first, so it is the answer even while gestures are paused.
  if (auto error = state.capture_error.get()) return reply_error(std::move(*error));
  if (state.runtime->is_paused()) return reply_error(kPausedNoRecording);
  return reply_value(open_recording_session(state));
}

Answer arm_recording(AppState& state) {
  // Arming needs a session already open in the recording hold.
  if (!state.recording_hold.get().open) return reply_error(kNotRecording);
  if (state.runtime->is_paused()) return reply_error(kPausedNoRecording);
  arm_recording_session(state);
  return reply_null();
}

Answer stop_recording(platform::AppHandle& app, AppState& state,
                      const std::optional<std::uint64_t>& session) {
  // A given session number that differs from the current one marks a stale stop, which is answered
  // with no effect; without a number the stop always proceeds.
  if (session && *session != state.session.get()) return reply_null();
  // While the main window is hidden its session records nothing: an arm or overlay up now is
  // the shortcut's own.
  if (!close_recording_session(state)) return reply_null();
  // Nothing shows the overlay while the main window records, so one still up is the shortcut's,
  // whose arm the session took over: nothing else would take it down now.
  dismiss_overlay(app, state);
  return reply_null();
}

// The points are accepted and ignored.
Answer debug_inject_stroke(const recognizer::PointList&) { return reply_null(); }

}  // namespace glidemark::app::commands
