// The recogniser against its first, plain form (testing/reference_recognizer.h) over many
// generated drawings and gestures: every score and every answer must have the very same bits.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "recognizer/normalize.h"
#include "recognizer/score.h"
#include "recognizer/template_batch.h"
#include "recognizer/testing/bits.h"
#include "recognizer/testing/random_shapes.h"
#include "recognizer/testing/reference_recognizer.h"
#include "recognizer/testing/shapes.h"

namespace glidemark::recognizer {
namespace {

using testing::bits;
using testing::random_curve;
using testing::sample;

// A drawing of 2 to 200 points: mostly smooth curves, some straight or nearly flat, some
// turned, some with repeated points.
PointList random_drawing(std::mt19937& rng) {
  std::uniform_int_distribution<std::size_t> count(2, 200);
  const std::size_t n = count(rng);
  switch (rng() % 6) {
    case 0: {  // a straight line: a flat box
      PointList line;
      for (std::size_t i = 0; i < n; ++i) line.push_back({0.1 + 0.8 * i / double(n), 0.4});
      return line;
    }
    case 1:
      return testing::turned(testing::hook(), 0.3 * (rng() % 11), {0.5, 0.5});
    case 2: {  // every point twice
      PointList doubled;
      for (const Point& p : sample(random_curve(rng), n / 2 + 2, 0.002, rng)) {
        doubled.push_back(p);
        doubled.push_back(p);
      }
      return doubled;
    }
    default:
      return sample(random_curve(rng), n, 0.003 * (rng() % 3), rng);
  }
}

TEST(ScoreDifferential, EveryPairScoresTheSameBits) {
  std::mt19937 rng(1234);
  std::vector<NormalizedTemplate> templates;
  while (templates.size() < 300) {
    if (auto t = normalize_stroke(random_drawing(rng), rng() % 2 == 0)) templates.push_back(*t);
  }
  std::vector<const NormalizedTemplate*> stored;
  for (const NormalizedTemplate& t : templates) stored.push_back(&t);
  std::vector<double> batch(stored.size());
  for (std::size_t a = 0; a < 40; ++a) {
    const NormalizedTemplate& drawn = templates[a];
    score_template_batch(drawn, stored, batch);
    for (std::size_t b = 0; b < templates.size(); ++b) {
      const double expected = testing::reference_score_templates(drawn, templates[b]);
      ASSERT_EQ(bits(score_templates(drawn, templates[b])), bits(expected)) << a << " vs " << b;
      ASSERT_EQ(bits(batch[b]), bits(expected)) << a << " vs " << b << " in one batch";
    }
  }
}

TEST(ScoreDifferential, BatchesOfEverySizeScoreTheSameBits) {
  std::mt19937 rng(99);
  std::vector<NormalizedTemplate> templates;
  while (templates.size() < 17) {
    if (auto t = normalize_stroke(random_drawing(rng), rng() % 2 == 0)) templates.push_back(*t);
  }
  const NormalizedTemplate drawn = *normalize_stroke(random_drawing(rng), false);
  for (std::size_t size = 1; size <= templates.size(); ++size) {
    SCOPED_TRACE(size);
    std::vector<const NormalizedTemplate*> stored;
    for (std::size_t i = 0; i < size; ++i) stored.push_back(&templates[i]);
    std::vector<double> scores(size);
    score_template_batch(drawn, stored, scores);
    for (std::size_t i = 0; i < size; ++i) {
      EXPECT_EQ(bits(scores[i]), bits(testing::reference_score_templates(drawn, templates[i])));
    }
  }
  // A long list, in a count that leaves a partial batch.
  std::vector<const NormalizedTemplate*> many;
  for (std::size_t i = 0; i < 2021; ++i) many.push_back(&templates[i % templates.size()]);
  std::vector<double> scores(many.size());
  score_template_batch(drawn, many, scores);
  for (std::size_t i = 0; i < many.size(); ++i) {
    ASSERT_EQ(bits(scores[i]), bits(testing::reference_score_templates(drawn, *many[i]))) << i;
  }
}

// Gestures that crowd one another, so that the tie-break on use decides often: a few curves,
// each saved several times with jitter and different use counts, some disabled, some with two
// strokes, one that cannot be normalised.
std::vector<Binding> crowded_bindings(std::mt19937& rng) {
  std::vector<Binding> bindings = testing::random_bindings(30, 0, rng);
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    Binding& b = bindings[i];
    const testing::Curve curve = random_curve(rng);
    b.points = sample(curve, 40 + rng() % 40, 0.003, rng);
    for (std::size_t v = 0; v < rng() % 5; ++v) b.variants.push_back(sample(curve, 50, 0.01, rng));
    b.use_count = static_cast<std::int64_t>(rng() % 4);
    b.enabled = rng() % 7 != 0;
    if (rng() % 5 == 0) b.breaks = {b.points.size() / 2};
    b.threshold = 0.5 + 0.1 * (rng() % 4);
  }
  for (std::size_t i = 10; i < bindings.size(); ++i) {  // near copies of the first ten
    bindings[i].points = bindings[i - 10].points;
    bindings[i].points[rng() % bindings[i].points.size()].x += 0.001 * (rng() % 3);
    bindings[i].rotation_invariant = bindings[i - 10].rotation_invariant;
  }
  bindings[5].points = {{0.5, 0.5}};
  return bindings;
}

TEST(ScoreDifferential, EveryDrawingGetsTheSameAnswer) {
  std::mt19937 rng(2026);
  for (int list = 0; list < 10; ++list) {
    const std::vector<Binding> bindings = crowded_bindings(rng);
    PreparedBindings prepared;
    for (const Binding& b : bindings) {
      prepared.push_back(std::make_shared<const PreparedBinding>(prepare_binding(b)));
    }
    for (int d = 0; d < 40; ++d) {
      const PointList drawn =
          d % 4 == 0 ? bindings[rng() % bindings.size()].points : random_drawing(rng);
      const MatchResult expected = testing::reference_recognize_stroke(bindings, drawn);
      for (const MatchResult& got :
           {recognize_stroke(bindings, drawn), recognize_prepared(prepared, drawn)}) {
        ASSERT_EQ(got, expected) << "list " << list << ", drawing " << d;
        ASSERT_EQ(bits(got.score), bits(expected.score));
      }
    }
  }
}

}  // namespace
}  // namespace glidemark::recognizer
