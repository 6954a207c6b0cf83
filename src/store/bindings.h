// The statements on the `bindings` table that the command handlers run: list, insert,
// update, delete, enable and reset the learned variants.
//
// Any thread may call these. Each takes the database lock before its first statement and
// releases it after its last; only insert_bindings runs several statements in its hold. Failures
// carry SQLite's message, the row reader's message for a value of the wrong storage class, or
// the JSON writer's message.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recognizer/prepared_binding.h"
#include "recognizer/records.h"
#include "store/database.h"

namespace glidemark::store {

// Every stored binding, newest first (`created_at` descending; equal times in SQLite's
// order). The first row that cannot be read fails the whole load.
[[nodiscard]] Result<std::vector<recognizer::Binding>> load_bindings(Database& db);

// The same list with every binding's templates prepared, kept between calls while the file
// does not change (kept_bindings.h), so that it costs little when nothing changed. The list
// is shared and must not be changed.
[[nodiscard]] Result<std::shared_ptr<const recognizer::PreparedBindings>> load_prepared_bindings(
    Database& db);

// Stores a new binding made from `input`: a new random id, enabled, no variants, never used,
// created and updated now. Gives the binding as stored; nothing is stored on failure.
[[nodiscard]] Result<recognizer::Binding> insert_binding(Database& db,
                                                         const recognizer::BindingInput& input);

// A new binding for insert_bindings: what defines it, and whether it starts on.
struct NewBinding {
  recognizer::BindingInput input;
  bool enabled = true;
  // An action this version cannot read, stored as it is instead of `input.action` (the empty
  // shell command it is listed as).
  std::optional<std::string> unreadable_action = std::nullopt;
};

// Stores several new bindings as insert_binding does, each on or off as given, in one
// transaction: all of them, or on any failure none (the failure is the result). Gives how many
// were stored.
[[nodiscard]] Result<std::size_t> insert_bindings(Database& db,
                                                  std::span<const NewBinding> bindings);

// Replaces the name, saved shape, breaks, action, threshold and rotation flag of the binding
// `id`, sets its `updated_at` to now and clears its learned variants, in one statement: on a
// failure nothing of it is stored. A stored action this version cannot read is kept as it is
// when `input` brings the empty shell command it is listed as. False when no binding has `id`.
[[nodiscard]] Result<bool> update_binding(Database& db, std::string_view id,
                                          const recognizer::BindingInput& input);

// Deletes the binding `id`. Succeeds also when no binding has it.
[[nodiscard]] Result<void> delete_binding(Database& db, std::string_view id);

// Stores the enabled flag of the binding `id` as 1 or 0. Succeeds also when no binding has it.
[[nodiscard]] Result<void> set_binding_enabled(Database& db, std::string_view id, bool enabled);

// Clears the learned variants of the binding `id`. Succeeds also when no binding has it.
[[nodiscard]] Result<void> reset_learning(Database& db, std::string_view id);

}  // namespace glidemark::store
