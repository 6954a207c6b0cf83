/*
 * Validates gesture input and carries the binding commands from the caller to the store, turning
 * each store result into an answer. Create and update run check_binding_input before any store
 * call, so refused input reaches neither the store nor any listener. After a change the store
 * accepted, "bindings:changed" is emitted before the command answers. Delete, enable and reset
 * pass the store result straight to changed. Create and update read their results themselves,
 * because create answers the new binding and update must tell apart a row that is missing.
 */
#include "app/commands/bindings.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "recognizer/json_forms.h"
#include "store/bindings.h"

namespace glidemark::app::commands {
namespace {

// Emits "bindings:changed" after a change that succeeded and answers null; a failure is
// answered as it is.
Answer changed(platform::AppHandle& app, const store::Result<void>& change) {
  // Returning before emit_event keeps a failed change silent, so listeners only hear of changes
  // the store accepted.
  if (!change) return reply_error(change.error());
  emit_event(app, kBindingsChanged);
  return reply_null();
}

}  // namespace

std::expected<void, std::string> check_binding_input(const recognizer::BindingInput& input) {
  // The range test is negated so that NaN is refused too, since every comparison with NaN is
  // false; for example 0.0 and 1.0 pass, while -0.01 and 1.5 fail.
  if (!(input.threshold >= 0.0 && input.threshold <= 1.0)) {
    return std::unexpected("A gesture's sensitivity must be between 0 and 1.");
  }
  // Characters of UTF-8 text: every byte but the continuation bytes starts one.
  const auto characters = std::ranges::count_if(
      input.name, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  // Because characters are counted rather than bytes, 200 two-byte "é" (400 bytes) pass, while 201
  // one-byte characters fail.
  if (static_cast<std::size_t>(characters) > kMaxNameLength) {
    return std::unexpected("A gesture's name can be at most " + std::to_string(kMaxNameLength) +
                           " characters long.");
  }
  // Starting at 0 with a strict test refuses a break at point 0, a repeated break and a falling
  // one; for example {2, 2} fails on its second 2, and a break equal to points.size() fails
  // because no point has that index.
  std::uint64_t previous = 0;
  for (const std::uint64_t start : input.breaks) {
    if (start <= previous || start >= input.points.size()) {
      return std::unexpected("A gesture's strokes must each start at a later point of its shape.");
    }
    previous = start;
  }
  // An empty breaks list passes and stands for a single stroke.
  return {};
}

Answer list_bindings(AppState& state) {
  // A store failure answers the store's own text; otherwise the bindings are written in the order
  // the store returns them.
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
  if (auto valid = check_binding_input(input); !valid) return reply_error(std::move(valid.error()));
  auto binding = store::insert_binding(*state.db, input);
  if (!binding) return reply_error(std::move(binding.error()));
  emit_event(app, kBindingsChanged);
  // The answer is the row the store made, so it carries the id and timestamps the store assigned,
  // not just the input echoed back.
  return reply_text(recognizer::write_binding(*binding));
}

Answer update_binding(platform::AppHandle& app, AppState& state, const std::string& id,
                      const recognizer::BindingInput& input) {
  if (auto valid = check_binding_input(input); !valid) return reply_error(std::move(valid.error()));
  auto updated = store::update_binding(*state.db, id, input);
  if (!updated) return reply_error(std::move(updated.error()));
  // The store's value tells whether a row matched; false becomes kGestureGone, with no event
  // emitted.
  if (!*updated) return reply_error(kGestureGone);
  // An empty successful result makes changed only emit and answer null.
  return changed(app, {});
}

Answer delete_binding(platform::AppHandle& app, AppState& state, const std::string& id) {
  // changed looks only at success, so an id that no row has still emits and answers null.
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
