// The recogniser's scoring and best match as first written: one template at a time, the turns'
// cosines and sines computed on each evaluation, every binding's templates built on each call.
// Kept for the differential test, which checks that the recogniser gives the very same bits;
// for tests only.
#pragma once

#include <vector>

#include "recognizer/normalize.h"
#include "recognizer/records.h"

namespace glidemark::recognizer::testing {

[[nodiscard]] double reference_score_templates(const NormalizedTemplate& drawn,
                                               const NormalizedTemplate& stored);

[[nodiscard]] MatchResult reference_recognize_stroke(const std::vector<Binding>& bindings,
                                                     const PointList& drawn);

}  // namespace glidemark::recognizer::testing
