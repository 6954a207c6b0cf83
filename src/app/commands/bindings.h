// The binding commands: listing and editing the stored gestures. Each command that changes the
// store emits "bindings:changed" (no payload) after the change and before it answers; a store
// failure is answered with the store's text and emits nothing. Run by the dispatcher's lane.
#pragma once

#include <cstddef>
#include <expected>
#include <string>

#include "app/app_state.h"
#include "app/commands/answer.h"
#include "recognizer/records.h"

namespace glidemark::app::commands {

inline constexpr const char* kBindingsChanged = "bindings:changed";
inline constexpr const char* kGestureGone = "That gesture no longer exists.";

// The longest name a gesture may have, in characters.
inline constexpr std::size_t kMaxNameLength = 200;

// Whether `input` may be stored: its threshold within [0, 1], its name at most
// kMaxNameLength characters, its breaks increasing and each inside the points (after the first).
// Failure, a sentence for the user: "A gesture's sensitivity must be between 0 and 1.", "A
// gesture's name can be at most 200 characters long.", "A gesture's strokes must each start at
// a later point of its shape.".
[[nodiscard]] std::expected<void, std::string> check_binding_input(
    const recognizer::BindingInput& input);

// Every binding, newest first, as a JSON array of Binding objects.
[[nodiscard]] Answer list_bindings(AppState& state);

// Stores a new binding made from `input` and answers it.
[[nodiscard]] Answer create_binding(platform::AppHandle& app, AppState& state,
                                    const recognizer::BindingInput& input);

// Replaces the binding's shape, name, action, threshold and rotation flag and drops its learned
// variants; answers null, or "That gesture no longer exists." when no binding has `id`.
[[nodiscard]] Answer update_binding(platform::AppHandle& app, AppState& state,
                                    const std::string& id, const recognizer::BindingInput& input);

// These three answer null and emit also when no binding has `id`.
[[nodiscard]] Answer delete_binding(platform::AppHandle& app, AppState& state,
                                    const std::string& id);
[[nodiscard]] Answer set_binding_enabled(platform::AppHandle& app, AppState& state,
                                         const std::string& id, bool enabled);
[[nodiscard]] Answer reset_learning(platform::AppHandle& app, AppState& state,
                                    const std::string& id);

}  // namespace glidemark::app::commands
