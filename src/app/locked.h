// `Locked<T>`: one value behind a mutex of its own, held only for the single read or write
// (or read-and-write) that needs it. The application state keeps each of its small values in
// one, so no code ever holds two of them at once. Any thread may call every member.
#pragma once

#include <mutex>
#include <utility>

namespace glidemark::app {

template <typename T>
class Locked {
 public:
  Locked() = default;
  explicit Locked(T value) : value_(std::move(value)) {}

  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

  T get() const {
    std::lock_guard lock(mutex_);
    return value_;
  }

  void set(T value) {
    std::lock_guard lock(mutex_);
    value_ = std::move(value);
  }

  // Replaces the value with `change(value)` in one hold and answers the new value.
  template <typename Change>
  T update(Change&& change) {
    std::lock_guard lock(mutex_);
    value_ = std::forward<Change>(change)(std::move(value_));
    return value_;
  }

 private:
  mutable std::mutex mutex_;
  // Guarded by mutex_.
  T value_{};
};

}  // namespace glidemark::app
