// The recognition sequence at the end of a drawing, against a real database: the match, its
// use count, the learning decision and the trimming of the learned variants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>

#include "capture/learning.h"
#include "capture/testing/capture_loop_fixture.h"
#include "platform/testing/forwarding_app_handle.h"
#include "recognizer/json_forms.h"
#include "recognizer/normalize.h"
#include "recognizer/score.h"
#include "recognizer/testing/random_shapes.h"
#include "store/bindings.h"
#include "store/unix_time.h"

namespace glidemark::capture {
namespace {

using recognizer::PointList;
using store::testing::column_texts;
using store::testing::exec;
using testing::CaptureLoopTest;
using testing::milliseconds;
using testing::Names;

// A "V" across the pad, `depth` deep: against the saved 0.6-deep one, 0.55 scores 0.973,
// 0.5 scores 0.943 and 0.35 scores 0.841.
PointList vee(double depth) {
  PointList points;
  for (int i = 0; i < 24; ++i) {
    const double u = i / 23.0;
    points.push_back({0.1 + 0.8 * u, 0.2 + depth * (1.0 - std::abs(2.0 * u - 1.0))});
  }
  return points;
}

// A wave, nothing like a "V".
PointList wave(double phase) {
  PointList points;
  for (int i = 0; i < 24; ++i) {
    const double u = i / 23.0;
    points.push_back({0.1 + 0.8 * u, 0.5 + 0.3 * std::sin(2.0 * 3.14159 * u + phase)});
  }
  return points;
}

class RecognitionTest : public CaptureLoopTest {
 protected:
  recognizer::Binding add_binding(const PointList& shape, double threshold = 0.72) {
    auto binding = store::insert_binding(*db_, {.name = "Vee",
                                                .points = shape,
                                                .breaks = {},
                                                .action = recognizer::ShellAction{"echo vee"},
                                                .threshold = threshold,
                                                .rotation_invariant = true});
    EXPECT_TRUE(binding.has_value()) << binding.error();
    return *binding;
  }

  void set_variants(const std::string& json) {
    exec(*db_, "UPDATE bindings SET variants_json = '" + json + "'");
  }

  std::vector<PointList> stored_variants() {
    const auto texts = column_texts(*db_, "SELECT variants_json FROM bindings");
    EXPECT_EQ(texts.size(), 1u);
    return *recognizer::read_variants(texts.at(0));
  }

  // Arms, draws `points` as one stroke and lets the drawing end.
  void draw_gesture(const PointList& points) {
    runtime_->arm();
    lift_and_wait(draw(points, milliseconds(0)) + milliseconds(8));
  }

  std::string last_payload() { return app_->events().back().payload_json; }

  // "hud:result" of `result`, naming a gesture of `threshold` (none: names none).
  static std::string hud_result(const recognizer::MatchResult& result,
                                std::optional<double> threshold) {
    recognizer::Json value = recognizer::match_result_value(result);
    value["threshold"] = threshold ? recognizer::Json(*threshold) : recognizer::Json(nullptr);
    return *recognizer::write_json(value);
  }
};

TEST_F(RecognitionTest, AMatchCountsItsUseStartsItsActionAndReportsTheResult) {
  const recognizer::Binding binding = add_binding(vee(0.6));
  const std::int64_t before = store::unix_now();
  draw_gesture(vee(0.6));
  const std::int64_t after = store::unix_now();

  // The result, then the announcement of the use it counted.
  const Names heard = names();
  ASSERT_GE(heard.size(), 2u);
  EXPECT_EQ((Names{heard.end() - 2, heard.end()}), (Names{"hud:result", "bindings:changed"}));
  const auto bindings = store::load_bindings(*db_);
  ASSERT_TRUE(bindings.has_value());
  const recognizer::MatchResult expected = recognizer::recognize_stroke(*bindings, vee(0.6));
  EXPECT_TRUE(expected.matched);
  EXPECT_EQ(expected.binding_id, binding.id);
  EXPECT_EQ(app_->events().end()[-2].payload_json, hud_result(expected, binding.threshold));

  EXPECT_EQ(bindings->at(0).use_count, 1);
  ASSERT_TRUE(bindings->at(0).last_used_at.has_value());
  EXPECT_GE(*bindings->at(0).last_used_at, before);
  EXPECT_LE(*bindings->at(0).last_used_at, after);
  EXPECT_EQ(started_actions_,
            (std::vector<actions::RunnableAction>{recognizer::ShellAction{"echo vee"}}));
  EXPECT_EQ(auto_hides_, (std::vector<bool>{true}));
  EXPECT_EQ(auto_hide_actions_, (std::vector<bool>{true}));  // it waits on the action
  EXPECT_FALSE(runtime_->is_armed());
  EXPECT_TRUE(hud_visible());  // until the auto-hide
}

// Forwards every event to a recording handle, and calls `on_result` as "hud:result" is emitted.
class ResultProbe final : public platform::testing::ForwardingAppHandle {
 public:
  std::expected<void, std::string> emit(const std::string& event,
                                        const std::string& payload_json) override {
    if (event == "hud:result" && on_result) on_result();
    if (event == "bindings:changed" && on_announce) on_announce();
    return ForwardingAppHandle::emit(event, payload_json);
  }

  std::function<void()> on_result;
  std::function<void()> on_announce;
};

TEST_F(RecognitionTest, TheResultIsReportedBeforeTheUseIsCountedAndTheDrawingLearned) {
  add_binding(vee(0.6));
  const auto probe = std::make_shared<ResultProbe>();
  CaptureServices probed = services();
  probed.app = probe;
  probed.overlay = std::make_shared<HudOverlay>(probe, cursor_);
  std::vector<std::string> at_result;
  CaptureLoop loop(
      std::move(probed),
      {.start_action =
           [&](const actions::RunnableAction&) {
             at_result.push_back("action started");
             return actions::make_action_channel().second;
           },
       .start_auto_hide = [&](bool, std::optional<actions::ActionReceiver>) {
         at_result.push_back("auto-hide started");
       }});
  // The loop holds no lock while it emits, so the store answers here.
  const auto stored = [&] {
    return "use count " + column_texts(*db_, "SELECT use_count FROM bindings").at(0) +
           ", variants " + std::to_string(stored_variants().size());
  };
  probe->on_result = [&] { at_result.push_back("result, " + stored()); };
  probe->on_announce = [&] { at_result.push_back("announced, " + stored()); };

  runtime_->arm();
  Instant now = MonotonicClock::now();
  for (const auto& p : vee(0.5)) {  // scores 0.943: learned
    const DeviceFrame touch{
        .device = testing::kTouchpad, .touches = testing::finger(p.x, p.y), .gone = false};
    loop.pass(&touch, now);
    now += milliseconds(8);
  }
  const DeviceFrame lifted{.device = testing::kTouchpad, .touches = {}, .gone = false};
  loop.pass(&lifted, now);
  loop.pass(nullptr, now + milliseconds(120));

  EXPECT_EQ(at_result,
            (std::vector<std::string>{"action started", "result, use count 0, variants 0",
                                      "auto-hide started", "announced, use count 1, variants 1"}));
  EXPECT_EQ(column_texts(*db_, "SELECT use_count FROM bindings"), (std::vector<std::string>{"1"}));
  EXPECT_EQ(stored_variants(), std::vector<PointList>{vee(0.5)});
}

TEST_F(RecognitionTest, TheNextDrawingIsRecognisedWithTheUseTheLastOneCounted) {
  const recognizer::Binding deep = add_binding(vee(0.6));
  const recognizer::Binding shallow = add_binding(vee(0.5));
  exec(*db_, "UPDATE bindings SET created_at = created_at + 1 WHERE id = '" + shallow.id + "'");
  // Between the two shapes, closer to the shallow one but within the tie window of the deep
  // one: with equal use the shallow one (listed first, newest) is the best.
  const PointList between = vee(0.535);
  const auto unused = store::load_bindings(*db_);
  ASSERT_TRUE(unused.has_value());
  ASSERT_EQ(recognizer::recognize_stroke(*unused, between).binding_id, shallow.id);

  draw_gesture(vee(0.6));  // the deep one, clearly: its use is counted
  draw_gesture(between);   // now the deep one wins the tie on its use
  const auto used = store::load_bindings(*db_);
  ASSERT_TRUE(used.has_value());
  for (const recognizer::Binding& b : *used) {
    EXPECT_EQ(b.use_count, b.id == deep.id ? 2 : 0) << b.id;
  }
}

TEST_F(RecognitionTest, OnlyAConfidentDrawingThatAddsSomethingIsLearned) {
  const struct {
    double depth;
    bool learned;
  } cases[] = {
      {0.5, true},    // scores 0.943: confident, and no template is closer than 0.97
      {0.55, false},  // scores 0.973: the saved shape already says it
      {0.6, false},   // the saved shape itself
      {0.35, false},  // scores 0.841: matched, but below 0.86
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "depth " << c.depth);
    exec(*db_, "DELETE FROM bindings");
    add_binding(vee(0.6));
    started_actions_.clear();
    draw_gesture(vee(c.depth));
    EXPECT_EQ(started_actions_.size(), 1u);  // every case matched
    EXPECT_EQ(stored_variants(),
              c.learned ? std::vector<PointList>{vee(c.depth)} : std::vector<PointList>{});
  }
}

TEST(LearningDecision, BothBoundsAreInclusive) {
  EXPECT_TRUE(should_learn(0.86));
  EXPECT_FALSE(should_learn(0.8599));
  EXPECT_TRUE(should_learn(0.97));  // a template scoring exactly 0.97 does not prevent it
  EXPECT_FALSE(should_learn(std::nextafter(0.97, 1.0)));
}

// The decision taken from the match's score is the one that normalising the drawing again and
// scoring it against each of the matched binding's templates gives.
TEST(LearningDecision, TheMatchScoreDecidesAsScoringTheDrawingAgainWould) {
  std::mt19937 rng(86);
  const std::vector<recognizer::Binding> bindings = recognizer::testing::random_bindings(30, 2, rng);
  recognizer::PreparedBindings prepared;
  for (const recognizer::Binding& b : bindings) {
    prepared.push_back(std::make_shared<const recognizer::PreparedBinding>(recognizer::prepare_binding(b)));
  }
  int learned = 0;
  int not_learned = 0;
  for (int d = 0; d < 300; ++d) {
    // A binding's shape drawn with more or less of a shake: scores from about 0.8 to 1.
    std::normal_distribution<double> shake(0.0, 0.0005 * (d % 40));
    PointList drawn = bindings[rng() % bindings.size()].points;
    for (recognizer::Point& p : drawn) p = {p.x + shake(rng), p.y + shake(rng)};

    const recognizer::MatchResult result = recognizer::recognize_prepared(prepared, drawn);
    if (!result.matched) continue;
    const auto& match = *std::find_if(prepared.begin(), prepared.end(), [&](const auto& p) {
      return p->binding.id == result.binding_id;
    });
    const auto again = recognizer::normalize_stroke(drawn, match->binding.rotation_invariant);
    ASSERT_TRUE(again.has_value());
    const bool adds_something =
        std::none_of(match->templates.begin(), match->templates.end(), [&](const auto& t) {
          return recognizer::score_templates(*again, t) > kLearnCeiling;
        });
    const bool expected = result.score >= kLearnFloor && adds_something;
    ASSERT_EQ(should_learn(result.score), expected) << "drawing " << d << ", score " << result.score;
    ++(expected ? learned : not_learned);
  }
  // Both answers came up often enough for the comparison to mean something.
  EXPECT_GT(learned, 20);
  EXPECT_GT(not_learned, 20);
}

TEST_F(RecognitionTest, TheNewestFourVariantsAreKeptWithTheNewOneLast) {
  add_binding(vee(0.6));
  const std::vector<PointList> old = {wave(0.0), wave(0.5), wave(1.0), wave(1.5)};
  set_variants(*recognizer::write_variants(old));
  draw_gesture(vee(0.5));
  EXPECT_EQ(stored_variants(), (std::vector<PointList>{old[1], old[2], old[3], vee(0.5)}));
}

TEST_F(RecognitionTest, StoredVariantsThatDoNotReadAreReplaced) {
  add_binding(vee(0.6));
  set_variants("not a list of point lists");
  draw_gesture(vee(0.5));
  EXPECT_EQ(stored_variants(), (std::vector<PointList>{vee(0.5)}));
}

TEST_F(RecognitionTest, NoMatchCountsNothingLearnsNothingAndRunsNothing) {
  add_binding(wave(0.0), 0.98);
  draw_gesture(vee(0.5));
  const auto bindings = store::load_bindings(*db_);
  ASSERT_TRUE(bindings.has_value());
  const recognizer::MatchResult expected = recognizer::recognize_stroke(*bindings, vee(0.5));
  EXPECT_FALSE(expected.matched);
  // The closest gesture is named, with its own threshold, so the overlay can read the miss.
  ASSERT_EQ(expected.binding_id, bindings->at(0).id);
  EXPECT_EQ(last_payload(), hud_result(expected, 0.98));
  EXPECT_EQ(bindings->at(0).use_count, 0);
  EXPECT_EQ(bindings->at(0).last_used_at, std::nullopt);
  EXPECT_TRUE(bindings->at(0).variants.empty());
  EXPECT_TRUE(started_actions_.empty());
  EXPECT_EQ(auto_hides_, (std::vector<bool>{false}));
}

TEST_F(RecognitionTest, AStoreThatCannotLoadIsAnEmptyList) {
  exec(*db_, "DROP TABLE bindings");
  draw_gesture(vee(0.5));
  EXPECT_EQ(names().back(), "hud:result");
  EXPECT_EQ(last_payload(), hud_result(recognizer::MatchResult{}, std::nullopt));
  EXPECT_EQ(auto_hides_, (std::vector<bool>{false}));
}

}  // namespace
}  // namespace glidemark::capture
