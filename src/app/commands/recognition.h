// The recognition and recording commands. The scoring commands only read: they count no use,
// learn nothing, emit nothing and never show the overlay. The recording commands switch the
// shared capture state; the strokes reach the page as the capture thread's "record:" events.
// Run by the dispatcher's lane.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/app_state.h"
#include "app/commands/answer.h"
#include "recognizer/records.h"

namespace glidemark::app::commands {

inline constexpr const char* kStrokeTooShort = "That stroke was too short to read.";
inline constexpr const char* kShapeUnreadable = "That gesture's saved shape is unreadable.";
inline constexpr const char* kPausedNoRecording = "Gestures are paused. Resume them to record.";
inline constexpr const char* kNotRecording = "Not recording.";

// The best score of `points` against the binding `id`'s saved shape and learned variants (and
// its strokes reordered, for two strokes). Errors, tested in this order: the store's text,
// "That gesture no longer exists.", "That stroke was too short to read.", "That gesture's saved
// shape is unreadable.".
[[nodiscard]] Answer score_against(AppState& state, const std::string& id,
                                   const recognizer::PointList& points);

// The score of `drawn` against `target`; 0 when either yields no template.
[[nodiscard]] Answer score_shapes(const recognizer::PointList& drawn,
                                  const recognizer::PointList& target, bool rotation_invariant);

// The MatchResult of `points` against every enabled binding; a store failure counts as no
// bindings.
[[nodiscard]] Answer recognize_points(AppState& state, const recognizer::PointList& points);

// The CollisionMatch of `points` among the stored shapes (leaving out `exclude_id`), or null.
[[nodiscard]] Answer check_collision(AppState& state, const recognizer::PointList& points,
                                     bool rotation_invariant,
                                     const std::optional<std::string>& exclude_id);

// Opens a new recording session and arms the first stroke; answers the session number. Fails
// with the capture error when capture did not start, or when gestures are paused. The main
// window records only while it is shown (recording_session.h).
[[nodiscard]] Answer start_recording(AppState& state);

// Arms a further stroke of the open session. Fails with "Not recording." or the paused text.
[[nodiscard]] Answer arm_recording(AppState& state);

// Ends the recording (disarming, also an arm of the hotkey) and takes down an overlay still up
// (the shortcut's, whose arm the session took over), unless `session` names a session other
// than the current one: a stop left over from an earlier recording changes nothing. With the
// main window hidden it only ends the session: the arm and the overlay are the shortcut's.
[[nodiscard]] Answer stop_recording(platform::AppHandle& app, AppState& state,
                                    const std::optional<std::uint64_t>& session);

// Accepts a point list and does nothing with it.
[[nodiscard]] Answer debug_inject_stroke(const recognizer::PointList& points);

}  // namespace glidemark::app::commands
