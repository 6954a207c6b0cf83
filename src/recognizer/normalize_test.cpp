#include "recognizer/normalize.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include "recognizer/testing/shapes.h"

namespace glidemark::recognizer {
namespace {

using ::testing::DoubleNear;
using ::testing::Each;
using ::testing::Field;
using testing::hook;
using testing::kTickFirst;
using testing::kTriangle;
using testing::kTwoStrokes;
using testing::turned;

struct Extent {
  double min_x, max_x, min_y, max_y;
};

Extent extent_of(const TemplatePoints& points) {
  Extent e{points[0].x, points[0].x, points[0].y, points[0].y};
  for (const Point& p : points) {
    e.min_x = std::min(e.min_x, p.x);
    e.max_x = std::max(e.max_x, p.x);
    e.min_y = std::min(e.min_y, p.y);
    e.max_y = std::max(e.max_y, p.y);
  }
  return e;
}

double histogram_sum(const NormalizedTemplate& t) {
  double sum = 0.0;
  for (double v : t.histogram) sum += v;
  return sum;
}

void expect_points_near(const TemplatePoints& actual, const TemplatePoints& expected,
                        double tolerance) {
  for (std::size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(actual[i].x, expected[i].x, tolerance);
    EXPECT_NEAR(actual[i].y, expected[i].y, tolerance);
  }
}

TEST(NormalizeStroke, ListsWithoutLengthGiveNoTemplate) {
  struct Case {
    const char* name;
    PointList points;
  };
  const Case cases[] = {
      {"empty", {}},
      {"one point", {{0.4, 0.4}}},
      {"two identical points", {{0.4, 0.4}, {0.4, 0.4}}},
      {"many identical points", PointList(20, Point{0.1, 0.9})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(normalize_stroke(c.points, true).has_value());
    EXPECT_FALSE(normalize_stroke(c.points, false).has_value());
  }
}

bool all_finite(const NormalizedTemplate& t) {
  for (const Point& p : t.points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  }
  return std::ranges::all_of(t.histogram, [](double v) { return std::isfinite(v); });
}

PointList scaled(const PointList& points, int exponent) {
  PointList out;
  for (const Point& p : points)
    out.push_back({std::ldexp(p.x, exponent), std::ldexp(p.y, exponent)});
  return out;
}

TEST(NormalizeStroke, HugeFiniteCoordinatesGiveTheTemplateOfTheSameShape) {
  // The template does not depend on size: the hook made 2^k times larger, up to 1e301, gives
  // the unit hook's template bit for bit, where squared distances would overflow from 1e154.
  for (const bool invariant : {false, true}) {
    const auto unit = normalize_stroke(hook(), invariant);
    ASSERT_TRUE(unit.has_value());
    for (const int exponent : {400, 512, 600, 900, 1000}) {
      SCOPED_TRACE(exponent);
      const auto huge = normalize_stroke(scaled(hook(), exponent), invariant);
      ASSERT_TRUE(huge.has_value());
      EXPECT_TRUE(*huge == *unit);
    }
  }
  // Differences and sums beyond the largest double stay finite too.
  constexpr double kMax = std::numeric_limits<double>::max();
  const PointList extremes[] = {
      {{-kMax, -kMax}, {kMax, kMax}},
      {{kMax, 0.0}, {-kMax, 0.0}, {kMax, 1.0}},
      {{kMax, kMax}, {kMax, kMax * 0.5}, {kMax * 0.5, kMax}, {kMax, kMax}},
  };
  for (const PointList& points : extremes) {
    for (const bool invariant : {false, true}) {
      const auto t = normalize_stroke(points, invariant);
      ASSERT_TRUE(t.has_value());
      EXPECT_TRUE(all_finite(*t));
      EXPECT_NEAR(histogram_sum(*t), 1.0, 1e-12);
    }
  }
}

TEST(NormalizeStroke, TwoPointsGiveEvenlySpacedPointsFromTheFirst) {
  // A diagonal is stretched per axis into the box corner to corner, so the 48 points step by
  // 250 / 47 on both axes, starting at the first input point's corner.
  const auto t = normalize_stroke({{0.2, 0.7}, {0.6, 0.3}}, false);
  ASSERT_TRUE(t.has_value());
  const double step = kBoxSide / 47.0;
  for (std::size_t i = 0; i < kTemplatePoints; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(t->points[i].x, -125.0 + step * static_cast<double>(i), 1e-9);
    EXPECT_NEAR(t->points[i].y, 125.0 - step * static_cast<double>(i), 1e-9);
  }
}

TEST(NormalizeStroke, HorizontalLineIsScaledUniformlyIntoTheMiddleRow) {
  const auto t = normalize_stroke({{0.1, 0.5}, {0.4, 0.5}, {0.9, 0.5}}, false);
  ASSERT_TRUE(t.has_value());
  const Extent e = extent_of(t->points);
  EXPECT_NEAR(e.min_x, -125.0, 1e-9);
  EXPECT_NEAR(e.max_x, 125.0, 1e-9);
  // Every y sits at the middle of the box, so after centring all are 0 up to the rounding of
  // the mean.
  EXPECT_THAT(t->points, Each(Field(&Point::y, DoubleNear(0.0, 1e-9))));

  // The whole path lies in the first row, spread over its four columns.
  for (std::size_t cell = 0; cell < kHistogramCells; ++cell) {
    SCOPED_TRACE(cell);
    if (cell < kHistogramColumns) {
      EXPECT_NEAR(t->histogram[cell], 0.25, 0.03);
    } else {
      EXPECT_EQ(t->histogram[cell], 0.0);
    }
  }
  EXPECT_NEAR(histogram_sum(*t), 1.0, 1e-12);
}

TEST(NormalizeStroke, AspectLimitChoosesBetweenStretchingAndUniformScale) {
  struct Case {
    const char* name;
    double width;
    double expected_height;
  };
  // A closed rectangle one unit high; the resampled points run along all four sides, so their
  // bounding box is exactly the rectangle.
  const Case cases[] = {
      {"ratio exactly 4 is stretched", 4.0, 250.0},
      {"ratio just above 4 keeps its aspect", 4.001, 250.0 / 4.001},
      {"ratio 10 keeps its aspect", 10.0, 25.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PointList rectangle = {{0, 0}, {c.width, 0}, {c.width, 1}, {0, 1}, {0, 0}};
    const auto t = normalize_stroke(rectangle, false);
    ASSERT_TRUE(t.has_value());
    const Extent e = extent_of(t->points);
    EXPECT_NEAR(e.max_x - e.min_x, 250.0, 1e-9);
    EXPECT_NEAR(e.max_y - e.min_y, c.expected_height, 1e-9);
  }
}

TEST(NormalizeStroke, PathOnTheFarEdgesFallsInTheLastCells) {
  // A square drawn along its own bounding box: the midpoints of the right and top sides lie on
  // the far edges and count in the last column and row; the middle cells stay empty.
  const auto t = normalize_stroke({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, false);
  ASSERT_TRUE(t.has_value());
  for (std::size_t row = 0; row < kHistogramRows; ++row) {
    for (std::size_t column = 0; column < kHistogramColumns; ++column) {
      SCOPED_TRACE(row * kHistogramColumns + column);
      const bool border = row == 0 || row == 3 || column == 0 || column == 3;
      const double cell = t->histogram[row * kHistogramColumns + column];
      if (border) {
        EXPECT_GT(cell, 0.05);
      } else {
        EXPECT_EQ(cell, 0.0);
      }
    }
  }
  EXPECT_NEAR(histogram_sum(*t), 1.0, 1e-12);
}

TEST(NormalizeStroke, UniformScaleCentresTheShortSideBeforeTheHistogram) {
  // A thin shape keeps its aspect; its histogram still uses its own bounding box, so a path
  // that rises in its right half fills the upper rows there.
  const auto t = normalize_stroke({{0, 0}, {5, 0}, {10, 1}}, false);
  ASSERT_TRUE(t.has_value());
  EXPECT_NEAR(histogram_sum(*t), 1.0, 1e-12);
  EXPECT_GT(t->histogram[0], 0.0);
  EXPECT_GT(t->histogram[3 * kHistogramColumns + 3], 0.0);
  EXPECT_EQ(t->histogram[3 * kHistogramColumns + 0], 0.0);
}

TEST(NormalizeStroke, RotationInvariantTemplateIgnoresTheDrawingsAngle) {
  const auto reference = normalize_stroke(hook(), true);
  ASSERT_TRUE(reference.has_value());
  EXPECT_FALSE(reference->rotation_sensitive);
  // The first point lies on the positive x axis as seen from the centroid.
  EXPECT_GT(reference->points[0].x, 0.0);
  EXPECT_NEAR(reference->points[0].y, 0.0, 1e-9);

  for (double angle : {0.3, 1.0, 2.5, -2.0, std::numbers::pi}) {
    SCOPED_TRACE(angle);
    const auto t = normalize_stroke(turned(hook(), angle, {0.4, 0.7}), true);
    ASSERT_TRUE(t.has_value());
    expect_points_near(t->points, reference->points, 1e-9);
    for (std::size_t cell = 0; cell < kHistogramCells; ++cell) {
      EXPECT_NEAR(t->histogram[cell], reference->histogram[cell], 1e-9);
    }
  }
}

TEST(NormalizeStroke, RotationSensitiveTemplateTurnsWithTheDrawing) {
  // A quarter turn about the centre of the shape's square bounding box maps the box onto
  // itself, so the template of the turned drawing is the template turned a quarter.
  const auto reference = normalize_stroke(hook(), false);
  const auto t = normalize_stroke(turned(hook(), std::numbers::pi / 2, {0.5, 0.5}), false);
  ASSERT_TRUE(reference.has_value());
  ASSERT_TRUE(t.has_value());
  EXPECT_TRUE(t->rotation_sensitive);
  expect_points_near(t->points, rotate_points(reference->points, std::numbers::pi / 2), 1e-9);
  EXPECT_GT(std::abs(t->points[0].x - reference->points[0].x), 1.0);
}

TEST(NormalizeStroke, LongSegmentYieldsSeveralPoints) {
  // Ten units flat, then one unit up: 43 of the 48 points (0 to 42 intervals of 11/47) lie on
  // the first segment, which after uniform scaling is the lowest row of points.
  const auto t = normalize_stroke({{0, 0}, {10, 0}, {10, 1}}, false);
  ASSERT_TRUE(t.has_value());
  const double lowest = extent_of(t->points).min_y;
  const auto on_first_segment =
      std::count_if(t->points.begin(), t->points.end(),
                    [&](const Point& p) { return std::abs(p.y - lowest) < 1e-9; });
  EXPECT_EQ(on_first_segment, 43);
  for (std::size_t i = 1; i < 43; ++i) {
    EXPECT_NEAR(t->points[i].x - t->points[i - 1].x, kBoxSide * (11.0 / 47.0) / 10.0, 1e-9);
  }
}

TEST(NormalizeStroke, WalkThatEndsShortIsPaddedWithTheLastPoint) {
  // Rounding leaves this closed triangle's walk one point short; the padding repeats its last
  // input point, which is also its first, so the template ends exactly where it starts.
  for (bool rotation_invariant : {false, true}) {
    SCOPED_TRACE(rotation_invariant);
    const auto t = normalize_stroke(kTriangle, rotation_invariant);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->points.back(), t->points.front());
    EXPECT_NE(t->points[kTemplatePoints - 2], t->points.front());
  }
}

TEST(NormalizeStroke, AnyDrawingGivesACentredTemplateWithAFullHistogram) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> coordinate(0.0, 1.0);
  std::uniform_int_distribution<int> count(2, 150);
  for (int round = 0; round < 200; ++round) {
    PointList points(static_cast<std::size_t>(count(rng)));
    for (Point& p : points) p = {coordinate(rng), coordinate(rng)};
    SCOPED_TRACE(round);
    for (bool rotation_invariant : {false, true}) {
      const auto t = normalize_stroke(points, rotation_invariant);
      ASSERT_TRUE(t.has_value());
      const Point c = centroid(t->points);
      EXPECT_NEAR(c.x, 0.0, 1e-9);
      EXPECT_NEAR(c.y, 0.0, 1e-9);
      const Extent e = extent_of(t->points);
      EXPECT_LE(e.max_x - e.min_x, 250.0 + 1e-9);
      EXPECT_LE(e.max_y - e.min_y, 250.0 + 1e-9);
      EXPECT_NEAR(histogram_sum(*t), 1.0, 1e-12);
    }
  }
}

TEST(RotatePoints, TurnsAboutTheCentroid) {
  TemplatePoints points;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Alternating between (3, 1) and (1, 1): centroid (2, 1).
    points[i] = i % 2 == 0 ? Point{3.0, 1.0} : Point{1.0, 1.0};
  }
  const TemplatePoints quarter = rotate_points(points, std::numbers::pi / 2);
  EXPECT_NEAR(quarter[0].x, 2.0, 1e-12);
  EXPECT_NEAR(quarter[0].y, 2.0, 1e-12);
  EXPECT_NEAR(quarter[1].x, 2.0, 1e-12);
  EXPECT_NEAR(quarter[1].y, 0.0, 1e-12);
  const Point c = centroid(quarter);
  EXPECT_NEAR(c.x, 2.0, 1e-12);
  EXPECT_NEAR(c.y, 1.0, 1e-12);
}

const PointList kVariant = {{0.1, 0.25}, {0.85, 0.2}, {0.5, 0.55}, {0.45, 0.9}};

TEST(BindingTemplates, SavedShapeThenVariantsThenReorderedShape) {
  struct Case {
    const char* name;
    PointList points;
    BreakList breaks;
    std::vector<PointList> variants;
    std::vector<PointList> expected;  // the lists whose templates are given, in order
  };
  const Case cases[] = {
      {"one break gives the reordered shape",
       kTwoStrokes,
       {2},
       {kVariant},
       {kTwoStrokes, kVariant, kTickFirst}},
      {"no break", kTwoStrokes, {}, {kVariant}, {kTwoStrokes, kVariant}},
      {"break at 0", kTwoStrokes, {0}, {}, {kTwoStrokes}},
      {"break at the point count", kTwoStrokes, {4}, {}, {kTwoStrokes}},
      {"two breaks", kTwoStrokes, {1, 2}, {}, {kTwoStrokes}},
      {"unreadable saved shape keeps the variants",
       {{0.3, 0.3}},
       {},
       {kVariant, kTwoStrokes},
       {kVariant, kTwoStrokes}},
      {"unreadable variant is left out", kTwoStrokes, {}, {{}, kVariant}, {kTwoStrokes, kVariant}},
      {"nothing readable", {}, {}, {{{0.5, 0.5}}}, {}},
  };
  for (bool rotation_invariant : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(rotation_invariant);
      Binding binding;
      binding.points = c.points;
      binding.breaks = c.breaks;
      binding.variants = c.variants;
      binding.rotation_invariant = rotation_invariant;
      std::vector<NormalizedTemplate> expected;
      for (const PointList& list : c.expected) {
        expected.push_back(*normalize_stroke(list, rotation_invariant));
      }
      EXPECT_EQ(binding_templates(binding), expected);
    }
  }
}

}  // namespace
}  // namespace glidemark::recognizer
