/*
 * Runs the `bindings` table statements declared in bindings.h on a connection lent by Database.
 * Reads, inserts and deletes go through with_connection; updates that name one row go through
 * with_kept_bindings and KeptBindings::run_row_write with a RowChange kind. encode_shape turns a
 * BindingInput into its three JSON column texts before any statement runs, so a value the JSON
 * writers refuse fails the call with nothing written. insert_row is the one insert path, shared by
 * the single insert and the batch, and the batch wraps its rows in one explicit transaction.
 */
#include "store/bindings.h"

#include <cstddef>
#include <span>
#include <string>
#include <utility>

#include "recognizer/json_forms.h"
#include "store/binding_row.h"
#include "store/unix_time.h"
#include "store/uuid.h"

namespace glidemark::store {
namespace {

using recognizer::Binding;
using recognizer::BindingInput;

// Resets the learned variants to an empty JSON array; reset_learning uses it, while update_binding
// clears them inside its own UPDATE.
constexpr const char* kClearVariants = "UPDATE bindings SET variants_json = '[]' WHERE id = ?1";

// The JSON column texts of a binding's saved shape and action.
struct EncodedShape {
  std::string points;
  std::string breaks;
  std::string action;
};

// Encodes points, then breaks, then action, and stops at the first writer error, so the failure
// reported is that of the first column that could not be written; no database access happens here.
Result<EncodedShape> encode_shape(const BindingInput& input) {
  auto points = recognizer::write_points(input.points);
  if (!points) return std::unexpected(std::move(points.error()));
  auto breaks = recognizer::write_breaks(input.breaks);
  if (!breaks) return std::unexpected(std::move(breaks.error()));
  auto action = recognizer::write_action(input.action);
  if (!action) return std::unexpected(std::move(action.error()));
  return EncodedShape{std::move(*points), std::move(*breaks), std::move(*action)};
}

// Flags are bound as the integers 1 and 0, the values the tests read back from `enabled` and
// `rotation_invariant`.
std::int64_t as_integer(bool flag) { return flag ? 1 : 0; }

}  // namespace

// The select is built from kBindingColumns, so its column order is the one read_binding_row reads.
Result<std::vector<Binding>> load_bindings(Database& db) {
  const std::string select =
      std::string("SELECT ") + kBindingColumns + " FROM bindings ORDER BY created_at DESC";
  return db.with_connection(
      [&](sqlite3* connection) { return read_rows(connection, select, read_binding_row); });
}

Result<std::shared_ptr<const recognizer::PreparedBindings>> load_prepared_bindings(Database& db) {
  return db.with_kept_bindings(
      [](sqlite3* connection, KeptBindings& kept) { return kept.load(connection); });
}

namespace {

// Inserts one binding made from `input` on a connection whose lock is held.
Result<Binding> insert_row(sqlite3* connection, const BindingInput& input, std::int64_t now,
                           bool enabled = true,
                           const std::optional<std::string>& unreadable_action = std::nullopt) {
  // The returned Binding is assembled here rather than read back after the insert: variants start
  // empty, last_used_at unset and use_count 0, matching the literal 0 in the INSERT.
  Binding binding{
      .id = new_uuid(),
      .name = input.name,
      .enabled = enabled,
      .points = input.points,
      .breaks = input.breaks,
      .variants = {},
      .action = input.action,
      .threshold = input.threshold,
      .rotation_invariant = input.rotation_invariant,
      .created_at = now,
      .updated_at = now,
      .last_used_at = std::nullopt,
      .use_count = 0,
      .unreadable_action = unreadable_action,
  };
  auto encoded = encode_shape(input);
  if (!encoded) return std::unexpected(std::move(encoded.error()));
  // The raw stored text replaces the encoded placeholder action, so the row keeps it unchanged;
  // encode_shape still ran on the placeholder.
  if (unreadable_action) encoded->action = *unreadable_action;
  // Placeholders are not in list order: ?8 binds `now` to both created_at and updated_at, and ?9,
  // the last value in the list, carries enabled.
  auto inserted = run_statement(
      connection,
      "INSERT INTO bindings (id, name, enabled, points_json, stroke_breaks_json, action_json, "
      "threshold, rotation_invariant, created_at, updated_at, use_count) "
      "VALUES (?1, ?2, ?9, ?3, ?4, ?5, ?6, ?7, ?8, ?8, 0)",
      {std::string_view(binding.id), std::string_view(binding.name),
       std::string_view(encoded->points), std::string_view(encoded->breaks),
       std::string_view(encoded->action), binding.threshold, as_integer(binding.rotation_invariant),
       now, as_integer(binding.enabled)});
  if (!inserted) return std::unexpected(std::move(inserted.error()));
  return binding;
}

}  // namespace

Result<Binding> insert_binding(Database& db, const BindingInput& input) {
  // The time is taken before the lock is requested, so a wait for the lock does not move
  // created_at.
  const std::int64_t now = unix_now();
  return db.with_connection(
      [&](sqlite3* connection) { return insert_row(connection, input, now); });
}

Result<std::size_t> insert_bindings(Database& db, std::span<const NewBinding> bindings) {
  // One timestamp serves every row of the batch, so they all share created_at and their
  // newest-first order among themselves is SQLite's.
  const std::int64_t now = unix_now();
  return db.with_connection([&](sqlite3* connection) -> Result<std::size_t> {
    // BEGIN IMMEDIATE takes the write lock at the start, so the inserts commit together; without
    // it each insert would commit on its own.
    if (auto begun = execute_batch(connection, "BEGIN IMMEDIATE;"); !begun) {
      return std::unexpected(std::move(begun.error()));
    }
    // A default Result<void> holds success; it becomes the first insert error, or else the COMMIT
    // result.
    Result<void> done;
    for (const NewBinding& binding : bindings) {
      if (auto inserted = insert_row(connection, binding.input, now, binding.enabled,
                                     binding.unreadable_action);
          !inserted) {
        done = std::unexpected(std::move(inserted.error()));
        break;
      }
    }
    // COMMIT runs only when every insert succeeded.
    if (done) done = execute_batch(connection, "COMMIT;");
    if (!done) {
      // A failed COMMIT may have ended the transaction already; the rollback's own error adds
      // nothing then.
      (void)execute_batch(connection, "ROLLBACK;");
      return std::unexpected(std::move(done.error()));
    }
    // On success the count is the span's size, since any failed row ends the call with an error;
    // an empty span commits an empty transaction and gives 0.
    return bindings.size();
  });
}

Result<bool> update_binding(Database& db, std::string_view id, const BindingInput& input) {
  const std::int64_t now = unix_now();
  // Encoding happens before the lock, so a refused input never takes it; the action text may still
  // be replaced inside the lock.
  auto encoded = encode_shape(input);
  if (!encoded) return std::unexpected(std::move(encoded.error()));
  // One statement: the new shape and the end of the old learned drawings are stored together
  // or not at all.
  return db.with_kept_bindings([&](sqlite3* connection, KeptBindings& kept) -> Result<bool> {
    // The pages list a stored action this version cannot read as an empty shell command and
    // send that back with every edit: the stored text is kept then, never rewritten.
    if (input.action == recognizer::Action(recognizer::ShellAction{})) {
      // No row gives an empty optional: the placeholder encoding stays, and the UPDATE then
      // changes nothing and the call gives false.
      auto stored = query_text(connection, "SELECT action_json FROM bindings WHERE id=?1", {id});
      if (!stored) return std::unexpected(std::move(stored.error()));
      // Only a stored text that read_action rejects is kept; a readable stored action is replaced
      // by the empty shell command that was sent.
      if (*stored && !recognizer::read_action(**stored)) encoded->action = std::move(**stored);
    }
    // Goes through KeptBindings with RowChange::kAnything, the kind reset_learning also passes,
    // while set_binding_enabled passes kUseAndEnabled.
    auto updated = kept.run_row_write(
        connection, id, RowChange::kAnything,
        "UPDATE bindings SET name=?1, points_json=?2, stroke_breaks_json=?3, action_json=?4, "
        "threshold=?5, rotation_invariant=?6, updated_at=?7, variants_json='[]' WHERE id=?8",
        {std::string_view(input.name), std::string_view(encoded->points),
         std::string_view(encoded->breaks), std::string_view(encoded->action), input.threshold,
         as_integer(input.rotation_invariant), now, id});
    if (!updated) return std::unexpected(std::move(updated.error()));
    // Zero changed rows means no binding has `id`, which is false rather than an error.
    return *updated > 0;
  });
}

// A plain statement under the connection lock, without KeptBindings; an absent id changes no row
// and still succeeds.
Result<void> delete_binding(Database& db, std::string_view id) {
  return run_locked(db, "DELETE FROM bindings WHERE id=?1", {id});
}

Result<void> set_binding_enabled(Database& db, std::string_view id, bool enabled) {
  // Only `enabled` is written; updated_at stays as it was, as the tests check.
  return run_row_write_locked(db, id, RowChange::kUseAndEnabled,
                              "UPDATE bindings SET enabled=?1 WHERE id=?2",
                              {as_integer(enabled), id});
}

Result<void> reset_learning(Database& db, std::string_view id) {
  // Only variants_json changes; updated_at is left alone.
  return run_row_write_locked(db, id, RowChange::kAnything, kClearVariants, {id});
}

}  // namespace glidemark::store
