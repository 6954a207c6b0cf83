// The shell's state registry: at most one shared value per type, registered once and looked up
// by its type from any thread. The application registers its `AppState` here at start-up;
// command handlers and callbacks find it through the application handle.
//
// Thread-safety: every member may be called from any thread.
#pragma once

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace glidemark::platform {

class StateRegistry {
 public:
  // Registers `value` under its type. False, and nothing replaced, when a value of that type is
  // registered already or `value` is null.
  template <typename T>
  bool manage(std::shared_ptr<T> value) {
    if (!value) return false;
    std::lock_guard lock(mutex_);
    return values_.try_emplace(std::type_index(typeid(T)), std::move(value)).second;
  }

  // The registered value of type T, or nullptr when none is registered.
  template <typename T>
  [[nodiscard]] std::shared_ptr<T> try_get() const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(std::type_index(typeid(T)));
    return it == values_.end() ? nullptr : std::static_pointer_cast<T>(it->second);
  }

 private:
  mutable std::mutex mutex_;
  // Guarded by mutex_.
  std::unordered_map<std::type_index, std::shared_ptr<void>> values_;
};

}  // namespace glidemark::platform
