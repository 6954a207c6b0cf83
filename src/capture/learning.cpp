#include "capture/learning.h"

#include <algorithm>

#include "recognizer/normalize.h"
#include "recognizer/score.h"

namespace glidemark::capture {

bool should_learn(const recognizer::PreparedBinding& prepared, double score,
                  const recognizer::PointList& drawn) {
  if (score < kLearnFloor) return false;
  const auto template_of_drawing =
      recognizer::normalize_stroke(drawn, prepared.binding.rotation_invariant);
  if (!template_of_drawing) return false;
  const auto& templates = prepared.templates;
  return std::none_of(templates.begin(), templates.end(), [&](const auto& stored) {
    return recognizer::score_templates(*template_of_drawing, stored) > kLearnCeiling;
  });
}

std::vector<recognizer::PointList> with_learned_variant(std::vector<recognizer::PointList> stored,
                                                        const recognizer::PointList& drawn) {
  stored.push_back(drawn);
  if (stored.size() > kMaxVariants) {
    stored.erase(stored.begin(), stored.end() - static_cast<std::ptrdiff_t>(kMaxVariants));
  }
  return stored;
}

}  // namespace glidemark::capture
