#include "app/commands/bindings.h"

#include <utility>

#include "recognizer/json_forms.h"
#include "store/bindings.h"

namespace glidemark::app::commands {
namespace {

// Emits "bindings:changed" after a change that succeeded and answers null; a failure is
// answered as it is.
Answer changed(platform::AppHandle& app, const store::Result<void>& change) {
  if (!change) return reply_error(change.error());
  emit_event(app, kBindingsChanged);
  return reply_null();
}

}  // namespace

Answer list_bindings(AppState& state) {
  auto bindings = store::load_bindings(*state.db);
  if (!bindings) return reply_error(std::move(bindings.error()));
  recognizer::Json list = recognizer::Json::array();
  for (const recognizer::Binding& binding : *bindings) {
    list.push_back(recognizer::binding_value(binding));
  }
  return reply_value(list);
}

Answer create_binding(platform::AppHandle& app, AppState& state,
                      const recognizer::BindingInput& input) {
  auto binding = store::insert_binding(*state.db, input);
  if (!binding) return reply_error(std::move(binding.error()));
  emit_event(app, kBindingsChanged);
  return reply_text(recognizer::write_binding(*binding));
}

Answer update_binding(platform::AppHandle& app, AppState& state, const std::string& id,
                      const recognizer::BindingInput& input) {
  auto updated = store::update_binding(*state.db, id, input);
  if (!updated) return reply_error(std::move(updated.error()));
  if (!*updated) return reply_error(kGestureGone);
  return changed(app, {});
}

Answer delete_binding(platform::AppHandle& app, AppState& state, const std::string& id) {
  return changed(app, store::delete_binding(*state.db, id));
}

Answer set_binding_enabled(platform::AppHandle& app, AppState& state, const std::string& id,
                           bool enabled) {
  return changed(app, store::set_binding_enabled(*state.db, id, enabled));
}

Answer reset_learning(platform::AppHandle& app, AppState& state, const std::string& id) {
  return changed(app, store::reset_learning(*state.db, id));
}

}  // namespace glidemark::app::commands
