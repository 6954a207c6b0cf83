// Scoring of many stored templates against one drawn template at once: the work behind
// `score_templates` and the best match (score.h), which give the same bits as scoring the
// templates one by one with the published steps.
//
// Two things make it fast without changing a single bit. The golden-section search visits the
// same few thousand turn angles for every pair of templates (each step only chooses between two
// intervals), so the cosines and sines of every angle it can visit are computed once per
// process, from the very same arithmetic, and looked up. And eight stored templates are searched
// side by side, one per vector lane: each lane adds up its own distances in index order, so the
// sums are those of a plain loop while the lanes hide each other's addition latency.
//
// Pure functions; any thread may call them at any time (the angle tables are built once, on
// first use, thread-safely).
#pragma once

#include <span>

#include "recognizer/normalize.h"

namespace glidemark::recognizer {

// The scores of `drawn` (turned) against each of `stored`, in order, into `scores` (the same
// length): exactly what `score_templates(drawn, *stored[i])` gives.
void score_template_batch(const NormalizedTemplate& drawn,
                          std::span<const NormalizedTemplate* const> stored,
                          std::span<double> scores);

}  // namespace glidemark::recognizer
