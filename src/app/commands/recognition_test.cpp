/*
 * Tests the recognition and recording commands through the fixture's call, using the stroke shapes
 * from recognizer::testing (hook and arc). Scoring tests check the answers together with the
 * stored use counts and the absence of events. Recording tests drive the shared state directly,
 * setting the arm, the overlay, the pause, the hold and the capture error, then check the
 * runtime's armed and recording flags, the session numbers and the overlay's events.
 */
#include "app/commands/recognition.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/testing/command_fixture.h"
#include "recognizer/json_forms.h"
#include "recognizer/testing/shapes.h"
#include "store/testing/store_fixture.h"

namespace glidemark::app::commands {
namespace {

using testing::Called;
using testing::CommandTest;
using testing::gesture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string points_json(const recognizer::PointList& points) {
  return *recognizer::write_points(points);
}

class RecognitionCommands : public CommandTest {
 protected:
  Called score_against(const std::string& id, const recognizer::PointList& points) {
    return call("score_against", R"({"id":")" + id + R"(","points":)" + points_json(points) + "}");
  }
};

TEST_F(RecognitionCommands, ScoreAgainstAnswersItsThreeTextsInOrder) {
  const std::string gone = add_binding(gesture("Gone"));
  // Deleting the binding leaves an id that no row has.
  call("delete_binding", R"({"id":")" + gone + R"("})").json();
  // A saved shape of one point has no template.
  recognizer::BindingInput dot = gesture("Dot");
  // A saved shape of a single point yields no template.
  dot.points = {{0.5, 0.5}};
  const std::string unreadable = add_binding(dot);

  EXPECT_EQ(score_against(gone, recognizer::testing::hook()).error(),
            "That gesture no longer exists.");
  // A one-point drawn stroke fails first, even against the unreadable binding, so the stroke is
  // checked before the saved shape.
  EXPECT_EQ(score_against(unreadable, {{0.1, 0.1}}).error(), "That stroke was too short to read.");
  // A readable stroke gets past that check and reaches the empty-template test.
  EXPECT_EQ(score_against(unreadable, recognizer::testing::hook()).error(),
            "That gesture's saved shape is unreadable.");
}

TEST_F(RecognitionCommands, ScoreAgainstTakesTheBestOfTheShapeAndItsVariantsEnabledOrNot) {
  const std::string id = add_binding(gesture("Hook"));
  // The binding is disabled first, so scoring it shows that disabled bindings are still scored.
  call("set_binding_enabled", R"({"id":")" + id + R"(","enabled":false})").json();
  const recognizer::PointList drawn = recognizer::testing::arc(0.4);
  // An arc scores below 1 against the hook shape alone.
  const double alone = std::stod(score_against(id, drawn).json());
  EXPECT_GE(alone, 0.0);
  EXPECT_LT(alone, 1.0);
  // Storing the drawn stroke itself as a variant raises the best score to 1.0.
  store::testing::exec(*state_->db, "UPDATE bindings SET variants_json = '[" +
                                        points_json(drawn) + "]'");
  EXPECT_EQ(score_against(id, drawn).json(), "1.0");
  // The single event comes from set_binding_enabled; scoring added none.
  EXPECT_THAT(app_->event_names(), ::testing::ElementsAre("bindings:changed"));
}

TEST_F(RecognitionCommands, ScoreShapesAnswersZeroWithoutATemplate) {
  const std::string hook = points_json(recognizer::testing::hook());
  // An empty target gives no template and so a score of 0.0, while the hook against itself scores
  // 1.0.
  EXPECT_EQ(call("score_shapes", R"({"drawn":)" + hook + R"(,"target":[],"rotationInvariant":true})")
                .json(),
            "0.0");
  EXPECT_EQ(call("score_shapes",
                 R"({"drawn":)" + hook + R"(,"target":)" + hook + R"(,"rotationInvariant":true})")
                .json(),
            "1.0");
}

TEST_F(RecognitionCommands, RecognizePointsWithNothingStoredIsTheEmptyResult) {
  // With nothing stored, the answer is the unmatched result with a score of 0.
  EXPECT_EQ(call("recognize_points",
                 R"({"points":)" + points_json(recognizer::testing::hook()) + "}")
                .json(),
            R"({"matched":false,"binding_id":null,"name":null,"score":0.0,"action_summary":null})");
}

TEST_F(RecognitionCommands, RecognizePointsRunsNothingAndCountsNoUse) {
  const std::string id = add_binding(gesture("Hook"));
  const std::string answer =
      call("recognize_points", R"({"points":)" + points_json(recognizer::testing::hook()) + "}")
          .json();
  EXPECT_EQ(answer, R"({"matched":true,"binding_id":")" + id +
                        R"(","name":"Hook","score":1.0,"action_summary":"echo Hook"})");
  // Recognizing counts no use and emits no event.
  EXPECT_EQ(stored_bindings().at(0).use_count, 0);
  EXPECT_THAT(app_->event_names(), IsEmpty());
}

TEST_F(RecognitionCommands, RecordingSessionsAndTheStaleStop) {
  EXPECT_EQ(call("arm_recording").error(), "Not recording.");
  // Session numbers start at 1, and a second start without a stop gets 2.
  EXPECT_EQ(call("start_recording").json(), "1");
  EXPECT_TRUE(state_->recording.get());
  EXPECT_TRUE(state_->runtime->recording_mode());
  EXPECT_TRUE(state_->runtime->is_armed());
  EXPECT_EQ(call("start_recording").json(), "2");

  // After a disarm, arm_recording arms the runtime again.
  state_->runtime->disarm();
  EXPECT_EQ(call("arm_recording").json(), "null");
  EXPECT_TRUE(state_->runtime->is_armed());

  // A stop left over from session 1 changes nothing.
  EXPECT_EQ(call("stop_recording", R"({"session":1})").json(), "null");
  EXPECT_TRUE(state_->recording.get());
  EXPECT_TRUE(state_->runtime->is_armed());

  // The stop naming the current session ends recording and disarms the runtime.
  EXPECT_EQ(call("stop_recording", R"({"session":2})").json(), "null");
  EXPECT_FALSE(state_->recording.get());
  EXPECT_FALSE(state_->runtime->recording_mode());
  EXPECT_FALSE(state_->runtime->is_armed());
  EXPECT_EQ(call("arm_recording").error(), "Not recording.");
}

TEST_F(RecognitionCommands, AStopTakesDownTheShortcutsOverlayWhoseArmTheSessionTookOver) {
  // The shortcut's arm and overlay are up before recording starts, so the stop must take the
  // overlay down: "hud:cancel" is emitted and the window is hidden.
  state_->runtime->arm();
  state_->overlay->show_hud();
  const std::string session = call("start_recording").json();
  app_->clear();
  EXPECT_EQ(call("stop_recording", R"({"session":)" + session + "}").json(), "null");
  EXPECT_THAT(app_->event_names(), ::testing::ElementsAre("hud:cancel"));
  EXPECT_FALSE(app_->recording_window("hud")->visible());
}

TEST_F(RecognitionCommands, AStopWithoutSessionDisarmsTheHotkeysArm) {
  state_->runtime->arm();
  // A null session is not treated as stale, so the stop proceeds and disarms the hotkey's arm.
  EXPECT_EQ(call("stop_recording", R"({"session":null})").json(), "null");
  EXPECT_FALSE(state_->runtime->is_armed());
}

TEST_F(RecognitionCommands, RecordingRefusesWhilePausedOrWithoutCapture) {
  state_->runtime->set_paused(true);
  EXPECT_EQ(call("start_recording").error(), "Gestures are paused. Resume them to record.");
  // The hold is opened directly so that arm_recording gets past its open-session check to the
  // pause test.
  state_->recording_hold.set({.open = true});
  EXPECT_EQ(call("arm_recording").error(), "Gestures are paused. Resume them to record.");
  EXPECT_FALSE(state_->runtime->is_armed());

  state_->capture_error.set("no multitouch devices found");
  // With gestures still paused, the capture error is answered first, and the session number stays
  // at 0.
  EXPECT_EQ(call("start_recording").error(), "no multitouch devices found");
  EXPECT_EQ(state_->session.get(), 0u);
}

TEST_F(RecognitionCommands, DebugInjectStrokeAcceptsAPointListAndDoesNothing) {
  // Points given as pairs and as x/y objects are both accepted.
  EXPECT_EQ(call("debug_inject_stroke", R"({"points":[[0,0],{"x":1,"y":1}]})").json(), "null");
  EXPECT_THAT(app_->events(), IsEmpty());
}

}  // namespace
}  // namespace glidemark::app::commands
