// The binding commands: listing and editing the stored gestures. Each command that changes the
// store emits "bindings:changed" (no payload) after the change and before it answers; a store
// failure is answered with the store's text and emits nothing. Run by the dispatcher's lane.
#pragma once

#include <string>

#include "app/app_state.h"
#include "app/commands/answer.h"
#include "recognizer/records.h"

namespace glidemark::app::commands {

inline constexpr const char* kBindingsChanged = "bindings:changed";
inline constexpr const char* kGestureGone = "That gesture no longer exists.";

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
