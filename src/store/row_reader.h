// Reads the fields of one result row column by column and keeps the first failure, so a row
// reader can read every field in turn and check once at the end. After a failure every
// further read gives an empty value and the failure stays the one reported.
//
// Used on the thread that owns the statement, for the current row only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "store/statement.h"

namespace glidemark::store {

class RowReader {
 public:
  explicit RowReader(const Statement& row) : row_(row) {}

  // The checked readers of Statement (see statement.h for the storage classes each accepts).
  std::string text(int column) { return keep(row_.text(column)); }
  std::int64_t integer(int column) { return keep(row_.integer(column)); }
  std::optional<std::int64_t> optional_integer(int column) {
    return keep(row_.optional_integer(column));
  }
  double real(int column) { return keep(row_.real(column)); }

  // Nothing when every read succeeded, else the first failure.
  [[nodiscard]] Result<void> result() const {
    if (error_) return std::unexpected(*error_);
    return {};
  }

 private:
  template <typename T>
  T keep(Result<T> value) {
    if (error_) return T{};
    if (!value) {
      error_ = std::move(value.error());
      return T{};
    }
    return std::move(*value);
  }

  const Statement& row_;
  std::optional<std::string> error_;
};

}  // namespace glidemark::store
