/*
 * Tests the binding commands through the fixture's call, which runs a named command with JSON
 * arguments and records its answer and the events emitted before that answer. Rows are seeded with
 * add_binding or with raw SQL through store::testing::exec, and are read back with stored_bindings
 * to check what the store really holds. The cases cover creation, the validation edges, updates
 * that keep use statistics, commands on ids no row has, and a dropped table that makes every store
 * call fail.
 */
#include "app/commands/bindings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/testing/command_fixture.h"
#include "recognizer/json_forms.h"
#include "store/testing/store_fixture.h"

namespace glidemark::app::commands {
namespace {

using testing::CommandTest;
using testing::gesture;
using testing::input_json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class BindingCommands : public CommandTest {};

TEST_F(BindingCommands, AnEmptyStoreListsAsAnEmptyArray) {
  EXPECT_EQ(call("list_bindings").json(), "[]");
}

TEST_F(BindingCommands, CreateStoresTheInputUnchangedAndAnswersTheNewBinding) {
  // A name of two spaces shows that create neither trims nor refuses blank names; only the checks
  // of check_binding_input apply.
  const auto called =
      call("create_binding", R"({"input":{"name":"  ","points":[[0,0],[1,0],[1,1]],)"
                             R"("action":{"type":"keybind","keys":["cmd","k"]},)"
                             R"("threshold":0.8,"rotation_invariant":false}})");
  EXPECT_THAT(called.events_before_answer, ElementsAre("bindings:changed"));
  const auto stored = stored_bindings();
  ASSERT_EQ(stored.size(), 1u);
  const recognizer::Binding& b = stored[0];
  EXPECT_EQ(b.name, "  ");
  EXPECT_TRUE(b.breaks.empty());
  EXPECT_TRUE(b.enabled);
  EXPECT_TRUE(b.variants.empty());
  EXPECT_EQ(b.last_used_at, std::nullopt);
  EXPECT_EQ(b.use_count, 0);
  // A fresh row starts with equal creation and update times.
  EXPECT_EQ(b.created_at, b.updated_at);
  // Both the create answer and the listed element match write_binding of the row read back, so the
  // answer is the stored record rather than the input.
  EXPECT_EQ(called.json(), *recognizer::write_binding(b));
  EXPECT_EQ(call("list_bindings").json(), "[" + *recognizer::write_binding(b) + "]");
}

TEST_F(BindingCommands, ValuesAGestureMayNotHoldAreRefusedByCreateAndUpdate) {
  const std::string kept = add_binding(gesture("Kept"));
  const char* sensitivity = "A gesture's sensitivity must be between 0 and 1.";
  const char* strokes = "A gesture's strokes must each start at a later point of its shape.";
  const struct Case {
    const char* name;
    std::function<void(recognizer::BindingInput&)> change;
    std::string error;
  } cases[] = {
      {"below zero", [](auto& in) { in.threshold = -0.01; }, sensitivity},
      {"above one", [](auto& in) { in.threshold = 1.5; }, sensitivity},
      {"a name too long", [](auto& in) { in.name = std::string(201, 'n'); },
       "A gesture's name can be at most 200 characters long."},
      {"a break at the first point", [](auto& in) { in.breaks = {0}; }, strokes},
      {"a break past the last point", [](auto& in) { in.breaks = {in.points.size()}; }, strokes},
      {"breaks going back", [](auto& in) { in.breaks = {3, 2}; }, strokes},
      {"a break twice", [](auto& in) { in.breaks = {2, 2}; }, strokes},
  };
  // Each case spoils one field of an otherwise valid gesture and expects the same sentence from
  // both create and update.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recognizer::BindingInput input = gesture("Changed");
    c.change(input);
    EXPECT_EQ(call("create_binding", R"({"input":)" + input_json(input) + "}").error(), c.error);
    // Update targets a row that exists, so its refusal comes from validation and not from a
    // missing id.
    EXPECT_EQ(call("update_binding", R"({"id":")" + kept + R"(","input":)" + input_json(input) + "}")
                  .error(),
              c.error);
  }
  // After every case the store still holds only "Kept" and no event was emitted, which shows
  // refusal happens before the store is touched.
  ASSERT_EQ(stored_bindings().size(), 1u);
  EXPECT_EQ(stored_bindings()[0].name, "Kept");
  EXPECT_THAT(app_->events(), IsEmpty());

  // The edges themselves are fine: 0 and 1, a name of 200 characters (not bytes).
  recognizer::BindingInput edge = gesture("\u00e9");
  // The name is cleared and rebuilt as 200 two-byte "é": 400 bytes but 200 characters, which sits
  // exactly at the limit. Threshold 1.0 is the top of its range.
  edge.name = "";
  for (int i = 0; i < 200; ++i) edge.name += "\u00e9";
  edge.threshold = 1.0;
  call("create_binding", R"({"input":)" + input_json(edge) + "}").json();
  // A second row proves the edge input was accepted.
  EXPECT_EQ(stored_bindings().size(), 2u);
}

TEST_F(BindingCommands, TwoCreatesWithOneInputMakeTwoBindings) {
  const std::string args = R"({"input":)" + input_json(gesture("Twice")) + "}";
  call("create_binding", args).json();
  call("create_binding", args).json();
  const auto stored = stored_bindings();
  ASSERT_EQ(stored.size(), 2u);
  // Identical input sent twice yields two rows with distinct ids, so create does not merge
  // duplicates.
  EXPECT_NE(stored[0].id, stored[1].id);
}

TEST_F(BindingCommands, UpdateReplacesTheShapeAndDropsLearnedVariants) {
  const std::string id = add_binding(gesture("Old"));
  // Raw SQL gives the row learned variants and use statistics, so the test can show that update
  // clears only the variants.
  store::testing::exec(*state_->db,
                       "UPDATE bindings SET variants_json = '[[[0,0],[1,1]]]', use_count = 4, "
                       "last_used_at = 77, updated_at = 5 WHERE id = '" + id + "'");
  const auto called =
      call("update_binding", R"({"id":")" + id + R"(","input":)" + input_json(gesture("New")) + "}");
  EXPECT_EQ(called.json(), "null");
  EXPECT_THAT(called.events_before_answer, ElementsAre("bindings:changed"));
  const recognizer::Binding b = stored_bindings().at(0);
  EXPECT_EQ(b.name, "New");
  // The action follows the new input, replaced together with the name.
  EXPECT_EQ(b.action, recognizer::Action(recognizer::ShellAction{"echo New"}));
  EXPECT_TRUE(b.variants.empty());
  // use_count and last_used_at survive the update, while updated_at moves past its seeded 5.
  EXPECT_EQ(b.use_count, 4);
  EXPECT_EQ(b.last_used_at, 77);
  EXPECT_GT(b.updated_at, 5);
}

TEST_F(BindingCommands, UpdatingAGestureThatIsGoneChangesNothing) {
  EXPECT_EQ(call("update_binding", R"({"id":"nope","input":)" + input_json(gesture("X")) + "}")
                .error(),
            "That gesture no longer exists.");
  // A missing id creates no row and emits nothing.
  EXPECT_THAT(stored_bindings(), IsEmpty());
  EXPECT_THAT(app_->event_names(), IsEmpty());
}

TEST_F(BindingCommands, DeleteEnableAndResetEmitAlsoForAnIdNoRowHas) {
  const std::string id = add_binding(gesture("Kept"));
  // With no WHERE clause every row gets variants and updated_at 5, so later checks can see reset
  // clear the variants without touching updated_at.
  store::testing::exec(*state_->db,
                       "UPDATE bindings SET variants_json = '[[[0,0],[1,1]]]', updated_at = 5");
  // One argument object serves all three commands; the enabled field is the one
  // set_binding_enabled reads.
  const std::string unknown = R"({"id":"unknown","enabled":false})";
  for (const char* command : {"delete_binding", "set_binding_enabled", "reset_learning"}) {
    SCOPED_TRACE(command);
    app_->clear();
    const auto called = call(command, unknown);
    EXPECT_EQ(called.json(), "null");
    EXPECT_THAT(called.events_before_answer, ElementsAre("bindings:changed"));
  }
  // The commands on the unknown id left the real row in place.
  EXPECT_EQ(stored_bindings().size(), 1u);

  call("set_binding_enabled", R"({"id":")" + id + R"(","enabled":false})").json();
  call("reset_learning", R"({"id":")" + id + R"("})").json();
  recognizer::Binding b = stored_bindings().at(0);
  EXPECT_FALSE(b.enabled);
  EXPECT_TRUE(b.variants.empty());
  // Enabling and resetting leave updated_at at 5.
  EXPECT_EQ(b.updated_at, 5);

  app_->clear();
  call("delete_binding", R"({"id":")" + id + R"("})").json();
  call("delete_binding", R"({"id":")" + id + R"("})").json();
  // The second delete finds no row, yet it still emits, giving two events.
  EXPECT_THAT(app_->event_names(), ElementsAre("bindings:changed", "bindings:changed"));
  EXPECT_THAT(stored_bindings(), IsEmpty());
}

TEST_F(BindingCommands, AStoreFailureIsAnsweredAndEmitsNothing) {
  // Dropping the table makes every store call fail with SQLite's "no such table" message.
  store::testing::exec(*state_->db, "DROP TABLE bindings");
  for (const char* command : {"list_bindings", "delete_binding", "set_binding_enabled",
                              "reset_learning", "create_binding"}) {
    SCOPED_TRACE(command);
    const auto called =
        call(command, R"({"id":"a","enabled":true,"input":)" + input_json(gesture("X")) + "}");
    EXPECT_THAT(called.error(), ::testing::HasSubstr("no such table: bindings"));
  }
  // No command emitted anything after its store call failed.
  EXPECT_THAT(app_->event_names(), IsEmpty());
}

}  // namespace
}  // namespace glidemark::app::commands
