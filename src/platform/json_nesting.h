// How deeply a parsed JSON value nests, measured without recursion. The JSON library parses and
// destroys values of any depth with stacks of its own, but copies, compares and writes them
// recursively: a value from outside the program is measured here before any of that happens to
// it. Pure; any thread may call.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace glidemark::platform {

// The deepest nesting that a message from a page may carry: far above what any command's
// arguments need (a gesture's points sit four levels down), far below what the stack bears.
inline constexpr std::size_t kMaxJsonNesting = 64;

// Whether `value` holds arrays or objects nested more than `limit` levels deep (a scalar is
// level 0, `[]` level 1).
[[nodiscard]] inline bool nests_deeper_than(const nlohmann::json& value, std::size_t limit) {
  std::vector<std::pair<const nlohmann::json*, std::size_t>> pending{{&value, 0}};
  while (!pending.empty()) {
    const auto [next, depth] = pending.back();
    pending.pop_back();
    if (!next->is_structured()) continue;
    if (depth + 1 > limit) return true;
    for (const auto& member : *next) pending.emplace_back(&member, depth + 1);
  }
  return false;
}

}  // namespace glidemark::platform
