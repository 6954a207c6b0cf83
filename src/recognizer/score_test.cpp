/*
 * Table-driven unit tests of template scoring, action summaries, effective thresholds, stroke
 * recognition and collision search, each case labelled with SCOPED_TRACE. template_of turns a
 * shape into a template and binding makes a test binding with a fixed threshold and action;
 * sensitive clears the rotation flag. Several expected values are scores measured at runtime with
 * score_templates, so the tests pin down how results are chosen rather than exact shape scores.
 */
#include "recognizer/score.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "recognizer/normalize.h"
#include "recognizer/testing/shapes.h"

namespace glidemark::recognizer {
namespace {

using testing::arc;
using testing::hook;
using testing::kTickFirst;
using testing::kTriangle;
using testing::kTwoStrokes;
using testing::turned;

// A single point gives no template, so bindings saved with it have no usable templates.
const PointList kUnreadable = {{0.5, 0.5}};

NormalizedTemplate template_of(const PointList& points, bool rotation_invariant) {
  auto t = normalize_stroke(points, rotation_invariant);
  // A failed normalisation is recorded, and a default template is returned so that the test can go
  // on.
  EXPECT_TRUE(t.has_value());
  return t.value_or(NormalizedTemplate{});
}

Binding binding(const char* id, PointList points, std::int64_t use_count = 0) {
  Binding b;
  b.id = id;
  b.name = std::string("gesture ") + id;
  b.points = std::move(points);
  // The action summary of this action is "true", which ThresholdBoundary checks.
  b.action = ShellAction{"true"};
  b.threshold = 0.5;
  b.use_count = use_count;
  return b;
}

// Clears the rotation flag that other tests leave at Binding's default.
Binding sensitive(Binding b) {
  b.rotation_invariant = false;
  return b;
}

TEST(ScoreTemplates, TemplateAgainstItselfScoresOne) {
  for (const PointList& shape : {hook(), arc(0.5), kTriangle, kTwoStrokes}) {
    for (bool rotation_invariant : {true, false}) {
      const NormalizedTemplate t = template_of(shape, rotation_invariant);
      // An exact 1.0 in both modes, including for a shape with two strokes.
      EXPECT_EQ(score_templates(t, t), 1.0);
    }
  }
}

TEST(ScoreTemplates, EachDistanceCapsItsShareOfTheScore) {
  struct Case {
    const char* name;
    double point_distance;      // between every pair of points, at any turn
    double histogram_distance;  // half the sum of the cell differences
    double expected;
  };
  // The expected values fit 1 − 0.75·min(d/scale, 1) − 0.25·min(h/0.65, 1): half the point scale
  // gives 1 − 0.375 = 0.625, and half of 0.65 gives 1 − 0.125 = 0.875.
  const Case cases[] = {
      {"same points and histogram", 0.0, 0.0, 1.0},
      {"point distance at the scale", 176.7766952966369, 0.0, 0.25},
      {"point distance beyond the scale", 400.0, 0.0, 0.25},
      {"half the point scale", 176.7766952966369 / 2, 0.0, 0.625},
      {"histogram distance at the scale", 0.0, 0.65, 0.75},
      {"histograms apart", 0.0, 1.0, 0.75},
      {"half the histogram scale", 0.0, 0.325, 0.875},
      {"nothing alike", 400.0, 1.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All points of a template in one place: turning them about their centroid moves nothing,
    // so the distance is the same for every turn the search tries.
    NormalizedTemplate drawn;
    NormalizedTemplate stored;
    stored.points.fill(Point{c.point_distance, 0.0});
    const double h = c.histogram_distance;
    // drawn holds {h, 1−h, 0} and stored holds {0, 1−h, h}, so the cells differ by h, 0 and h, and
    // half their sum is h.
    drawn.histogram[0] = h;
    drawn.histogram[1] = 1.0 - h;
    stored.histogram[1] = 1.0 - h;
    stored.histogram[2] = h;
    EXPECT_NEAR(score_templates(drawn, stored), c.expected, 1e-12);
  }
}

TEST(ScoreTemplates, RotationSearchIsNarrowOnlyWhenBothAreRotationSensitive) {
  struct Case {
    const char* name;
    double turn;
    bool drawn_sensitive;
    bool turn_undone;
  };
  // A turn is undone only if it lies inside the search window; the narrow window applies only when
  // both templates are rotation-sensitive.
  const Case cases[] = {
      {"narrow search undoes a small turn", 0.2, true, true},
      {"narrow search cannot undo half a radian", 0.5, true, false},
      {"wide search undoes half a radian", 0.5, false, true},
      {"wide search undoes the other way", -0.7, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NormalizedTemplate drawn = template_of(hook(), false);
    drawn.rotation_sensitive = c.drawn_sensitive;
    // The same template turned, histogram and all.
    NormalizedTemplate stored = template_of(hook(), false);
    // Only the points are turned; the histogram stays equal, so the point distance alone separates
    // the cases.
    stored.points = rotate_points(stored.points, c.turn);
    const double score = score_templates(drawn, stored);
    if (c.turn_undone) {
      EXPECT_GT(score, 0.999);
    } else {
      EXPECT_LT(score, 0.97);
    }
  }
}

TEST(ScoreTemplates, RotationInvariantTemplatesOfATurnedShapeScoreNearlyOne) {
  const NormalizedTemplate stored = template_of(hook(), true);
  for (double angle : {0.5, 1.5, 3.0, -2.2}) {
    SCOPED_TRACE(angle);
    // Turned about a point away from the shape, so the normalisation must also undo the shift.
    const NormalizedTemplate drawn = template_of(turned(hook(), angle, {0.2, 0.9}), true);
    EXPECT_GT(score_templates(drawn, stored), 0.999);
  }
}

TEST(ActionSummary, DescribesEachKindOfAction) {
  struct Case {
    const char* name;
    Action action;
    std::string expected;
  };
  // The last case shows that builtin_name can replace a name with other words, not just
  // underscores with blanks.
  const Case cases[] = {
      {"shell command unchanged", ShellAction{"say  hi_there"}, "say  hi_there"},
      {"keys as Linux shows them", KeybindAction{{"ctrl", "shift", "k"}}, "Ctrl+Shift+K"},
      {"one key", KeybindAction{{"f5"}}, "F5"},
      {"no keys", KeybindAction{{}}, ""},
      {"launch target unchanged", LaunchAction{"https://example.com/a_b"},
       "https://example.com/a_b"},
      {"builtin with blanks", BuiltinAction{"volume_up"}, "volume up"},
      {"builtin with two underscores", BuiltinAction{"show_desktop_now"}, "show desktop now"},
      {"builtin named for what it does here", BuiltinAction{"mission_control"}, "window overview"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(action_summary(c.action), c.expected);
  }
}

TEST(EffectiveThreshold, AddsAPerVariantSurchargeWithinBounds) {
  struct Case {
    double threshold;
    std::size_t variants;
    double expected;
  };
  // The exact floating results are expected: 0.82 plus the 0.08 cap gives 0.8999999999999999, 0.95
  // + 0.06 is held at 0.98, and -0.05 + 0.04 is held at 0.
  const Case cases[] = {
      {0.82, 0, 0.82},
      {0.82, 1, 0.82 + 0.02},
      {0.82, 4, 0.8999999999999999},
      {0.82, 9, 0.8999999999999999},
      {0.95, 3, 0.98},
      {1.5, 0, 0.98},
      {-0.5, 0, 0.0},
      {-0.05, 2, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.threshold);
    SCOPED_TRACE(c.variants);
    Binding b = binding("a", hook());
    b.threshold = c.threshold;
    b.variants.assign(c.variants, hook());
    EXPECT_EQ(effective_threshold(b), c.expected);
  }
}

TEST(RecognizeStroke, EmptyResultWhenNothingCanBeScored) {
  Binding disabled = binding("a", hook());
  disabled.enabled = false;
  struct Case {
    const char* name;
    std::vector<Binding> bindings;
    PointList drawn;
  };
  const Case cases[] = {
      {"no bindings", {}, hook()},
      {"only disabled bindings", {disabled}, hook()},
      {"one-point drawing", {binding("a", hook())}, {{0.3, 0.3}}},
      {"drawing without length", {binding("a", hook())}, {{0.3, 0.3}, {0.3, 0.3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(recognize_stroke(c.bindings, c.drawn), MatchResult{});
  }
}

TEST(RecognizeStroke, MatchNamesTheBindingAndSummarisesItsAction) {
  Binding b = binding("a", hook());
  b.action = BuiltinAction{"volume_up"};
  b.threshold = 0.8;
  // The drawing is the saved shape itself, so it scores 1.0, above the 0.8 threshold.
  const MatchResult expected{.matched = true,
                             .binding_id = "a",
                             .name = "gesture a",
                             .score = 1.0,
                             .action_summary = "volume up"};
  EXPECT_EQ(recognize_stroke({b}, hook()), expected);
}

TEST(RecognizeStroke, ThresholdBoundary) {
  // The drawing is close to the saved shape but not the same; s is its exact score.
  const PointList drawn = arc(0.45);
  const PointList saved = arc(0.5);
  const double s = score_templates(template_of(drawn, true), template_of(saved, true));
  // Below 0.98, so the variant case raises the threshold to s + 0.02 rather than having it held at
  // 0.98 while still at or below s, which would match.
  ASSERT_LT(s, 0.98);

  struct Case {
    const char* name;
    double threshold;
    std::vector<PointList> variants;
    bool matched;
  };
  const Case cases[] = {
      {"score equal to the threshold", s, {}, true},
      {"threshold just above the score", std::nextafter(s, 1.0), {}, false},
      {"a variant raises the threshold", s, {saved}, false},
      {"well below the threshold", s - 0.1, {saved, saved}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Binding b = binding("a", saved);
    b.threshold = c.threshold;
    b.variants = c.variants;
    const MatchResult result = recognize_stroke({b}, drawn);
    EXPECT_EQ(result.matched, c.matched);
    // The best binding is reported whether or not it matched.
    EXPECT_EQ(result.binding_id, "a");
    EXPECT_EQ(result.name, "gesture a");
    EXPECT_EQ(result.score, s);
    EXPECT_EQ(result.action_summary, "true");
  }
}

TEST(RecognizeStroke, BindingFlagChoosesTheDrawingsTemplate) {
  // The binding's flag chooses which normalisation of the drawing it is scored against; a turn of
  // 1.2 radians is undone only in the invariant one.
  const PointList drawn = turned(hook(), 1.2, {0.5, 0.5});
  const MatchResult invariant = recognize_stroke({binding("a", hook())}, drawn);
  const MatchResult narrow = recognize_stroke({sensitive(binding("a", hook()))}, drawn);
  EXPECT_GT(invariant.score, 0.999);
  EXPECT_LT(narrow.score, 0.9);
}

TEST(RecognizeStroke, ScoresTheBestOfEveryTemplate) {
  struct Case {
    const char* name;
    PointList drawn;
    BreakList breaks;
    std::vector<PointList> variants;
  };
  const Case cases[] = {
      {"learned variant", kTriangle, {}, {arc(0.5), kTriangle}},
      {"second stroke drawn first", kTickFirst, {2}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Binding b = binding("a", kTwoStrokes);
    b.breaks = c.breaks;
    b.variants = c.variants;
    EXPECT_EQ(recognize_stroke({b}, c.drawn).score, 1.0);
  }
}

TEST(RecognizeStroke, CloseScoresAreDecidedByUseAgainstTheCurrentBest) {
  // Flat arcs against a hump, scored without rotation: about 0.659, 0.674 and 0.689.
  const PointList drawn = arc(0.5);
  const NormalizedTemplate t = template_of(drawn, false);
  const double a = score_templates(t, template_of(arc(0.05), false));
  const double b = score_templates(t, template_of(arc(0.10), false));
  const double c = score_templates(t, template_of(arc(0.15), false));
  ASSERT_LT(a, b);
  ASSERT_LT(b - a, 0.02);
  ASSERT_LT(b, c);
  ASSERT_LT(c - b, 0.02);
  ASSERT_GE(c - a, 0.02);

  // A is the first best; B is within 0.02 and used more, so it replaces A; C is within 0.02
  // of B and used less, so B stays although C scored highest.
  const std::vector<Binding> walk = {sensitive(binding("A", arc(0.05), 5)),
                                     sensitive(binding("B", arc(0.10), 9)),
                                     sensitive(binding("C", arc(0.15), 0))};
  const MatchResult result = recognize_stroke(walk, drawn);
  EXPECT_EQ(result.binding_id, "B");
  EXPECT_EQ(result.score, b);

  // With C first, A is more than 0.02 below and cannot replace it, but B still can.
  const MatchResult reversed = recognize_stroke({walk[2], walk[0], walk[1]}, drawn);
  EXPECT_EQ(reversed.binding_id, "B");
  const MatchResult alone = recognize_stroke({walk[2], walk[0]}, drawn);
  EXPECT_EQ(alone.binding_id, "C");
}

TEST(RecognizeStroke, TieBreaks) {
  Binding never_read = binding("n", hook(), 3);
  // An infinite coordinate makes every score against this shape not-a-number, as the assertion
  // below checks.
  never_read.points = {{std::numeric_limits<double>::infinity(), 0.0}, {0.0, 0.0}};
  ASSERT_TRUE(
      std::isnan(score_templates(template_of(hook(), true), template_of(never_read.points, true))));
  struct Case {
    const char* name;
    std::vector<Binding> bindings;
    const char* best;
    double score;
  };
  const Case cases[] = {
      {"equal scores and uses keep the earlier",
       {binding("a", hook(), 2), binding("b", hook(), 2)},
       "a",
       1.0},
      {"equal scores, later used more",
       {binding("a", hook(), 2), binding("b", hook(), 3)},
       "b",
       1.0},
      {"equal scores, earlier used more",
       {binding("a", hook(), 3), binding("b", hook(), -1)},
       "a",
       1.0},
      {"disabled binding is passed over",
       {[] {
          // Used 9 times, which would win any tie if it were enabled; it is skipped entirely
          // instead.
          Binding b = binding("a", hook(), 9);
          b.enabled = false;
          return b;
        }(),
        binding("b", arc(0.5))},
       "b",
       score_templates(template_of(hook(), true), template_of(arc(0.5), true))},
      {"binding without templates competes with 0", {binding("e", kUnreadable, 0)}, "e", 0.0},
      {"a real score replaces a binding without templates",
       {binding("e", kUnreadable, 10), binding("a", hook(), 0)},
       "a",
       1.0},
      {"more use replaces a binding without templates",
       {binding("e", kUnreadable, 0), binding("f", kUnreadable, 1)},
       "f",
       0.0},
      {"equal use keeps a binding without templates",
       {binding("e", kUnreadable, 1), binding("f", kUnreadable, 1)},
       "e",
       0.0},
      {"a shape that scores not-a-number competes with 0",
       {never_read, binding("f", kUnreadable, 2)},
       "n",
       0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MatchResult result = recognize_stroke(c.bindings, hook());
    EXPECT_EQ(result.binding_id, c.best);
    EXPECT_EQ(result.score, c.score);
  }
}

TEST(FindCollision, ReportsTheClosestSavedShapeAtOrAboveTheFloor) {
  // Against this drawing the flat arc scores exactly 0.65 (checked below); a slightly flatter
  // one scores just under it.
  const PointList drawn = arc(0.3);
  // A measured value chosen so that the score is exactly 0.65, which shows the floor is inclusive.
  const PointList at_floor = arc(0.016325521021842034);
  const PointList under_floor = arc(0.0163);
  const NormalizedTemplate t = template_of(drawn, false);
  // Drawing and saved shapes are all normalised without rotation.
  const auto shape = [](const char* id, PointList points) {
    return sensitive(binding(id, std::move(points)));
  };
  ASSERT_EQ(score_templates(t, template_of(at_floor, false)), 0.65);
  ASSERT_LT(score_templates(t, template_of(under_floor, false)), 0.65);

  Binding disabled = shape("d", drawn);
  disabled.enabled = false;
  // Its saved shape gives no template, so its variant equal to the drawing is never scored.
  Binding variant_only = shape("v", kUnreadable);
  variant_only.variants = {drawn};
  // Only its triangle is scored, and the triangle stays under the floor against the drawing.
  Binding learned_elsewhere = shape("l", kTriangle);
  learned_elsewhere.variants = {drawn};
  Binding infinite = shape("i", drawn);
  // A single infinite coordinate is enough to make the saved shape's score not-a-number.
  infinite.points[3].y = std::numeric_limits<double>::infinity();
  ASSERT_TRUE(std::isnan(score_binding_shape(t, infinite)->score));

  struct Case {
    const char* name;
    std::vector<Binding> bindings;
    PointList drawn;
    std::optional<std::string> exclude_id;
    std::optional<CollisionMatch> expected;
  };
  const Case cases[] = {
      {"no bindings", {}, drawn, std::nullopt, std::nullopt},
      {"drawing without a template", {shape("a", drawn)}, {{0.1, 0.1}}, std::nullopt, std::nullopt},
      {"score exactly at the floor",
       {shape("a", at_floor)},
       drawn,
       std::nullopt,
       CollisionMatch{"gesture a", 0.65}},
      {"score under the floor", {shape("a", under_floor)}, drawn, std::nullopt, std::nullopt},
      {"highest score wins",
       {shape("a", at_floor), shape("b", drawn), shape("c", under_floor)},
       drawn,
       std::nullopt,
       CollisionMatch{"gesture b", 1.0}},
      {"later of two identical shapes",
       {shape("a", drawn), shape("b", drawn)},
       drawn,
       std::nullopt,
       CollisionMatch{"gesture b", 1.0}},
      {"the edited gesture is left out",
       {shape("a", drawn), shape("b", drawn)},
       drawn,
       "b",
       CollisionMatch{"gesture a", 1.0}},
      {"id compared exactly", {shape("a", drawn)}, drawn, "A", CollisionMatch{"gesture a", 1.0}},
      {"disabled gesture reported",
       {disabled},
       drawn,
       std::nullopt,
       CollisionMatch{"gesture d", 1.0}},
      {"variants play no part",
       {variant_only, learned_elsewhere},
       drawn,
       std::nullopt,
       std::nullopt},
      {"not-a-number score is left out",
       {infinite, shape("a", drawn)},
       drawn,
       std::nullopt,
       CollisionMatch{"gesture a", 1.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(find_collision_in(c.bindings, c.drawn, false, c.exclude_id), c.expected);
  }
}

TEST(FindCollision, DrawingAndShapesUseTheirOwnRotationFlags) {
  // The saved shape is a quarter turn of the drawing: undone only when both are normalised
  // to their indicative angle.
  const PointList drawn = hook();
  const PointList saved = turned(hook(), std::numbers::pi / 2, {0.5, 0.5});
  // The flag normalises only the drawing; the saved shape uses the binding's own flag. In the
  // mixed call the drawing is sensitive and the shape is not.
  const auto invariant = find_collision_in({binding("a", saved)}, drawn, true, std::nullopt);
  ASSERT_TRUE(invariant.has_value());
  EXPECT_GT(invariant->score, 0.999);
  const auto mixed = find_collision_in({binding("a", saved)}, drawn, false, std::nullopt);
  // Either no collision is found or it scores low; both show the quarter turn was not undone.
  EXPECT_TRUE(!mixed.has_value() || mixed->score < 0.9);
}

TEST(ScoreBindingShape, ScoresTheSavedShapeAloneOrGivesNothing) {
  Binding b = binding("a", kTriangle);
  b.variants = {hook()};
  const NormalizedTemplate drawn = template_of(hook(), true);
  const auto match = score_binding_shape(drawn, b);
  ASSERT_TRUE(match.has_value());
  EXPECT_EQ(match->name, "gesture a");
  // The score is the triangle's, even though the variant equals the drawing exactly.
  EXPECT_EQ(match->score, score_templates(drawn, template_of(kTriangle, true)));

  b.points = kUnreadable;
  // With no template from the saved shape, the variant is not used as a fallback.
  EXPECT_FALSE(score_binding_shape(drawn, b).has_value());
}

}  // namespace
}  // namespace glidemark::recognizer
