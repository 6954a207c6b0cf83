#include "store/kept_bindings.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "store/binding_row.h"
#include "store/row_reader.h"

namespace glidemark::store {
namespace {

using recognizer::Binding;
using recognizer::PreparedBinding;

// The pager's data version of the main database; absent when SQLite cannot tell it.
std::optional<unsigned> data_version(sqlite3* db) {
  unsigned version = 0;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK) {
    return std::nullopt;
  }
  return version;
}

// A short read, so that the connection notices what other connections committed meanwhile
// (its data version moves when it does).
Result<void> look_at_file(sqlite3* db) {
  auto seen = run_statement(db, "PRAGMA data_version", {});
  if (!seen) return std::unexpected(std::move(seen.error()));
  return {};
}

// The columns that counting a use or switching a binding changes, read as read_binding_row
// reads them.
constexpr const char* kUseColumns =
    "SELECT enabled, last_used_at, use_count FROM bindings WHERE id = ?1";

Result<Binding> with_use_of(const Statement& row, Binding binding) {
  RowReader read(row);
  binding.enabled = read.integer(0) != 0;
  binding.last_used_at = read.optional_integer(1);
  binding.use_count = read.integer(2);
  if (auto status = read.result(); !status) return std::unexpected(std::move(status.error()));
  return binding;
}

bool same_shape(const Binding& a, const Binding& b) {
  return a.points == b.points && a.variants == b.variants && a.breaks == b.breaks &&
         a.rotation_invariant == b.rotation_invariant;
}

// `binding` prepared, taking the templates of `kept` when it has the same shape.
std::shared_ptr<const PreparedBinding> prepared(
    Binding binding, const std::shared_ptr<const PreparedBinding>* kept) {
  if (kept != nullptr && (*kept)->binding == binding) return *kept;
  if (kept != nullptr && same_shape((*kept)->binding, binding)) {
    return std::make_shared<const PreparedBinding>(
        PreparedBinding{std::move(binding), (*kept)->templates});
  }
  return std::make_shared<const PreparedBinding>(recognizer::prepare_binding(std::move(binding)));
}

}  // namespace

Result<std::shared_ptr<const recognizer::PreparedBindings>> KeptBindings::load(sqlite3* db) {
  if (auto looked = look_at_file(db); !looked) {
    version_.reset();
    return std::unexpected(std::move(looked.error()));
  }
  const std::optional<unsigned> version = data_version(db);
  if (version && version_ == version) {
    if (stale_.empty()) return list_;
    auto reread = reread_stale(db);
    if (!reread) {
      version_.reset();
      return std::unexpected(std::move(reread.error()));
    }
    // Kept only when nothing else reached the file meanwhile.
    if (*reread && data_version(db) == version) {
      stale_.clear();
      list_ = std::make_shared<const List>(std::move(**reread));
      return list_;
    }
  }
  return read_all(db);
}

Result<std::shared_ptr<const KeptBindings::List>> KeptBindings::read_all(sqlite3* db) {
  const std::shared_ptr<const List> kept = std::exchange(list_, nullptr);
  version_.reset();
  stale_.clear();
  const std::string select =
      std::string("SELECT ") + kBindingColumns + " FROM bindings ORDER BY created_at DESC";
  auto rows = read_rows(db, select, read_binding_row);
  if (!rows) return std::unexpected(std::move(rows.error()));
  // The version right after the read is the one of the rows read: nothing else runs on the
  // connection in between.
  const std::optional<unsigned> version = data_version(db);

  std::unordered_map<std::string_view, const std::shared_ptr<const PreparedBinding>*> by_id;
  if (kept) {
    for (const auto& entry : *kept) by_id.emplace(entry->binding.id, &entry);
  }
  List list;
  list.reserve(rows->size());
  for (Binding& binding : *rows) {
    const auto found = by_id.find(binding.id);
    list.push_back(prepared(std::move(binding), found == by_id.end() ? nullptr : found->second));
  }
  list_ = std::make_shared<const List>(std::move(list));
  version_ = version;
  return list_;
}

Result<std::optional<KeptBindings::List>> KeptBindings::reread_stale(sqlite3* db) const {
  const std::string whole_row =
      std::string("SELECT ") + kBindingColumns + " FROM bindings WHERE id = ?1";
  List list = *list_;
  for (const Stale& stale : stale_) {
    const auto entry = std::find_if(list.begin(), list.end(),
                                    [&](const auto& e) { return e->binding.id == stale.id; });
    if (entry == list.end()) return std::nullopt;
    const bool use_only = stale.change == RowChange::kUseAndEnabled;
    auto statement = Statement::prepare(db, use_only ? kUseColumns : whole_row);
    if (!statement) return std::unexpected(std::move(statement.error()));
    if (auto bound = statement->bind(1, stale.id); !bound) {
      return std::unexpected(std::move(bound.error()));
    }
    auto row = statement->step();
    if (!row) return std::unexpected(std::move(row.error()));
    if (!*row) return std::nullopt;
    if (use_only) {
      // A value that does not read is left to the whole read, which reports it.
      auto binding = with_use_of(*statement, (*entry)->binding);
      if (!binding) return std::nullopt;
      *entry = std::make_shared<const PreparedBinding>(
          PreparedBinding{std::move(*binding), (*entry)->templates});
    } else {
      auto binding = read_binding_row(*statement);
      if (!binding) return std::unexpected(std::move(binding.error()));
      *entry = prepared(std::move(*binding), &*entry);
    }
  }
  return list;
}

Result<std::int64_t> KeptBindings::run_row_write(sqlite3* db, std::string_view id, RowChange change,
                                                 std::string_view sql,
                                                 std::initializer_list<SqlValue> values) {
  const std::optional<unsigned> before = data_version(db);
  auto changed = run_statement(db, sql, values);
  const std::optional<unsigned> after = data_version(db);
  if (!version_ || before != version_ || !after || after == before) return changed;
  // One commit of ours moves the version by one; more means the connection also noticed
  // another connection's commit, which may have changed any row.
  if (*after == *before + 1) {
    version_ = after;
    const auto known =
        std::find_if(stale_.begin(), stale_.end(), [&](const Stale& s) { return s.id == id; });
    if (known == stale_.end()) {
      stale_.push_back({std::string(id), change});
    } else if (change == RowChange::kAnything) {
      known->change = change;
    }
  } else {
    version_.reset();
  }
  return changed;
}

}  // namespace glidemark::store
