/*
 * Implements the learning rule. Both bounds are inclusive, so scores of 0.86 and 0.97 are learned.
 */
#include "capture/learning.h"

#include <algorithm>

namespace glidemark::capture {

bool should_learn(double score) { return score >= kLearnFloor && score <= kLearnCeiling; }

std::vector<recognizer::PointList> with_learned_variant(std::vector<recognizer::PointList> stored,
                                                        const recognizer::PointList& drawn) {
  stored.push_back(drawn);
  // With 4 stored, appending makes 5, and erasing the first one leaves the newest 4.
  if (stored.size() > kMaxVariants) {
    stored.erase(stored.begin(), stored.end() - static_cast<std::ptrdiff_t>(kMaxVariants));
  }
  return stored;
}

}  // namespace glidemark::capture
