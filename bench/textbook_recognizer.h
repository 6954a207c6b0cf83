// The textbook one-stroke recogniser, written from its published description with the care an
// engineer would give it, as the yardstick of the recogniser benchmark: resample to 64 points,
// turn to the indicative angle, scale to a 250-unit square, move the centroid to the origin,
// and score each template by its smallest mean point distance over a golden-section search of
// +-45 degrees down to 2 degrees. The drawing's centroid is found once per drawing, each point
// is turned as it is compared, the search allocates nothing, and preparing a stroke allocates
// only its resampled list, which the later steps change in place.
//
// `TextbookRecognizer` prepares its templates once; `recognize_unprepared` prepares them again
// on every call. Benchmark code only; pure, any thread.
#pragma once

#include <cstddef>
#include <vector>

#include "recognizer/records.h"

namespace glidemark::bench {

using recognizer::Point;
using recognizer::PointList;

// The best template and its score (1 - distance / half the square's diagonal).
struct TextbookMatch {
  std::size_t index = 0;
  double score = 0.0;
};

// A stroke resampled, turned, scaled and moved as the recogniser compares it.
[[nodiscard]] PointList textbook_prepare(const PointList& points);

class TextbookRecognizer {
 public:
  explicit TextbookRecognizer(const std::vector<PointList>& templates);
  [[nodiscard]] TextbookMatch recognize(const PointList& drawn) const;

 private:
  std::vector<PointList> templates_;
};

[[nodiscard]] TextbookMatch recognize_unprepared(const std::vector<PointList>& templates,
                                                 const PointList& drawn);

}  // namespace glidemark::bench
