/*
 * Turns one row of the bindings load SELECT into a recognizer Binding. RowReader reads the typed
 * columns by index, and a storage-class error fails the whole row. The JSON columns are parsed
 * afterwards and fall back to empty values instead of failing.
 */
#include "store/binding_row.h"

#include <string>
#include <utility>
#include <vector>

#include "recognizer/json_forms.h"
#include "store/row_reader.h"

namespace glidemark::store {
namespace {

// The list held by a JSON column; empty when the column is not text or does not read.
template <typename List>
List json_list(const Statement& row, int column, Result<List> (*read)(std::string_view)) {
  // A column that is not text, NULL included, gives no text here and so an empty list, without an
  // error.
  auto text = row.text(column);
  if (!text) return List{};
  return read(*text).value_or(List{});
}

}  // namespace

Result<recognizer::Binding> read_binding_row(const Statement& row) {
  RowReader read(row);
  recognizer::Binding binding;
  binding.id = read.text(0);
  binding.name = read.text(1);
  binding.enabled = read.integer(2) != 0;
  const std::string points_json = read.text(3);
  const std::string action_json = read.text(4);
  binding.threshold = read.real(5);
  binding.rotation_invariant = read.integer(6) != 0;
  binding.created_at = read.integer(7);
  binding.updated_at = read.integer(8);
  binding.last_used_at = read.optional_integer(9);
  binding.use_count = read.integer(10);
  // The error is checked once, after every typed column is read, so a bad column fails the row
  // before any JSON is parsed.
  if (auto status = read.result(); !status) return std::unexpected(std::move(status.error()));

  binding.points = recognizer::read_points(points_json).value_or(recognizer::PointList{});
  if (auto action = recognizer::read_action(action_json)) {
    binding.action = std::move(*action);
  } else {
    binding.action = recognizer::ShellAction{};
    binding.unreadable_action = action_json;
  }
  // Columns 11 and 12 are read from the row directly instead of through RowReader, so their
  // storage class never fails the row.
  binding.variants = json_list(row, 11, recognizer::read_variants);
  binding.breaks = json_list(row, 12, recognizer::read_breaks);
  return binding;
}

}  // namespace glidemark::store
