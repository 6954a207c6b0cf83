/*
 * Exercises the bindings store against a fresh database from StoreTest. Each test inserts rows
 * through the public functions, edits columns directly with exec to set up states those functions
 * never write, and checks both the returned values and the raw column text. The fixture helpers
 * record a failure with EXPECT yet return an empty value, so a test can go on and report its later
 * checks too.
 */
#include "store/bindings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/testing/store_fixture.h"
#include "store/unix_time.h"

namespace glidemark::store {
namespace {

using recognizer::Binding;
using recognizer::BindingInput;
using testing::column_texts;
using testing::exec;
using Texts = std::vector<std::string>;

// Four points with one break at 2 and a keybind action; only the name varies, so equal names give
// equal inputs.
BindingInput sample_input(const std::string& name) {
  return BindingInput{
      .name = name,
      .points = {{0.1, 0.2}, {0.5, 0.5}, {0.9, 0.2}, {0.9, 0.9}},
      .breaks = {2},
      .action = recognizer::KeybindAction{{"cmd", "c"}},
      .threshold = 0.75,
      .rotation_invariant = false,
  };
}

class BindingsTest : public testing::StoreTest {
 protected:
  void SetUp() override { db_ = open(); }

  Binding insert(const std::string& name) {
    // value_or keeps a failed insert from throwing; the EXPECT has already recorded its error.
    auto binding = insert_binding(*db_, sample_input(name));
    EXPECT_TRUE(binding.has_value()) << binding.error();
    return binding.value_or(Binding{});
  }

  std::vector<Binding> load() {
    auto bindings = load_bindings(*db_);
    EXPECT_TRUE(bindings.has_value()) << bindings.error();
    return bindings.value_or(std::vector<Binding>{});
  }

  std::vector<std::string> names() {
    std::vector<std::string> result;
    for (const Binding& binding : load()) result.push_back(binding.name);
    return result;
  }

  std::shared_ptr<Database> db_;
};

TEST_F(BindingsTest, InsertStoresANewEnabledUnusedBinding) {
  const std::int64_t before = unix_now();
  const Binding binding = insert("Copy");
  const std::int64_t after = unix_now();

  // The version-4 random UUID text form: the fixed 4 and the [89ab] digit sit in the version and
  // variant positions.
  EXPECT_THAT(binding.id,
              ::testing::MatchesRegex(
                  "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
  const BindingInput input = sample_input("Copy");
  EXPECT_EQ(binding.name, input.name);
  EXPECT_EQ(binding.points, input.points);
  EXPECT_EQ(binding.breaks, input.breaks);
  EXPECT_EQ(binding.action, input.action);
  EXPECT_EQ(binding.threshold, input.threshold);
  EXPECT_EQ(binding.rotation_invariant, input.rotation_invariant);
  EXPECT_TRUE(binding.enabled);
  EXPECT_TRUE(binding.variants.empty());
  // created_at must fall between the two clock readings taken around the insert.
  EXPECT_GE(binding.created_at, before);
  EXPECT_LE(binding.created_at, after);
  EXPECT_EQ(binding.updated_at, binding.created_at);
  EXPECT_EQ(binding.last_used_at, std::nullopt);
  EXPECT_EQ(binding.use_count, 0);

  // Comparing with load() checks that the returned Binding equals what is read back.
  EXPECT_EQ(load(), std::vector<Binding>{binding});
  // Concatenation shows the raw stored values: 1 and 0 are integer flags, 'never' stands for a
  // NULL last_used_at, and the breaks are stored as [2].
  EXPECT_EQ(column_texts(*db_,
                         "SELECT enabled || ' ' || rotation_invariant || ' ' || "
                         "ifnull(last_used_at, 'never') || ' ' || use_count || ' ' || "
                         "variants_json || ' ' || stroke_breaks_json FROM bindings"),
            Texts{"1 0 never 0 [] [2]"});
}

TEST_F(BindingsTest, LoadListsNewestFirst) {
  EXPECT_TRUE(load().empty());
  const std::string ids[] = {insert("Old").id, insert("New").id, insert("Middle").id,
                             insert("Same as middle").id};
  // Insert times may coincide, so created_at is rewritten to 10, 30, 20, 20 to force an order: New
  // (30), the two rows at 20 in either order, then Old (10).
  const std::int64_t times[] = {10, 30, 20, 20};
  for (int i = 0; i < 4; ++i) {
    exec(*db_, "UPDATE bindings SET created_at = " + std::to_string(times[i]) + " WHERE id = '" +
                   ids[i] + "'");
  }
  const Texts listed = names();
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(listed.front(), "New");
  // The tie at 20 has no defined order, so the middle two are compared unordered.
  EXPECT_THAT(Texts(listed.begin() + 1, listed.end() - 1),
              ::testing::UnorderedElementsAre("Middle", "Same as middle"));
  EXPECT_EQ(listed.back(), "Old");
}

TEST_F(BindingsTest, OneUnreadableRowFailsTheWholeLoad) {
  insert("Good");
  const Binding bad = insert("Bad");
  // A REAL in last_used_at is a storage class the row reader refuses; one such row makes the whole
  // load an error rather than a shorter list.
  exec(*db_, "UPDATE bindings SET last_used_at = 1.5 WHERE id = '" + bad.id + "'");
  auto bindings = load_bindings(*db_);
  ASSERT_FALSE(bindings.has_value());
  EXPECT_EQ(
      bindings.error(),
      "The column `last_used_at` holds a value of type REAL where INTEGER or NULL is expected.");
}

TEST_F(BindingsTest, UpdateReplacesTheShapeKeepsTheHistoryAndClearsVariants) {
  const Binding stored = insert("Copy");
  // Sets the history columns update_binding must leave alone, and one variant it must clear.
  exec(*db_,
       "UPDATE bindings SET variants_json = '[[{\"x\":0.0,\"y\":0.0}]]', enabled = 0, "
       "use_count = 7, last_used_at = 99, created_at = 5, updated_at = 6 WHERE id = '" +
           stored.id + "'");
  const BindingInput changed{
      .name = "Paste",
      .points = {{0.0, 0.0}, {1.0, 1.0}},
      .breaks = {},
      .action = recognizer::LaunchAction{"https://example.org"},
      .threshold = 0.9,
      .rotation_invariant = true,
  };
  const std::int64_t before = unix_now();
  auto updated = update_binding(*db_, stored.id, changed);
  ASSERT_TRUE(updated.has_value()) << updated.error();
  EXPECT_TRUE(*updated);

  const std::vector<Binding> loaded = load();
  ASSERT_EQ(loaded.size(), 1u);
  const Binding& binding = loaded.front();
  EXPECT_EQ(binding.id, stored.id);
  EXPECT_EQ(binding.name, "Paste");
  EXPECT_EQ(binding.points, changed.points);
  EXPECT_TRUE(binding.breaks.empty());
  EXPECT_EQ(binding.action, changed.action);
  EXPECT_EQ(binding.threshold, 0.9);
  EXPECT_TRUE(binding.rotation_invariant);
  EXPECT_TRUE(binding.variants.empty());
  // enabled, use_count, last_used_at and created_at keep the values set above: the update rewrites
  // only the shape, action and settings.
  EXPECT_FALSE(binding.enabled);
  EXPECT_EQ(binding.use_count, 7);
  EXPECT_EQ(binding.last_used_at, 99);
  EXPECT_EQ(binding.created_at, 5);
  // updated_at is only bounded below; any current time exceeds the 6 it held before.
  EXPECT_GE(binding.updated_at, before);
}

TEST_F(BindingsTest, ANameThatIsNotUtf8IsRefusedSoTheBindingsStillLoad) {
  const Binding stored = insert("Copy");
  // The message names the placeholder that carries the name: ?2 in the INSERT, ?1 in the UPDATE.
  const std::string refused = "Text that is not valid UTF-8 cannot be stored (parameter ?2).";
  // A trailing byte that is not valid UTF-8.
  const std::string bad_name = "Cop\xff";
  auto inserted = insert_binding(*db_, sample_input(bad_name));
  ASSERT_FALSE(inserted.has_value());
  EXPECT_EQ(inserted.error(), refused);
  auto updated = update_binding(*db_, stored.id, sample_input("Cut \xc3("));
  ASSERT_FALSE(updated.has_value());
  EXPECT_EQ(updated.error(), "Text that is not valid UTF-8 cannot be stored (parameter ?1).");
  // Neither the refused insert nor the refused rename reached the table, so the first row loads
  // unchanged.
  EXPECT_EQ(names(), Texts{"Copy"});
}

TEST_F(BindingsTest, UpdatingTheSameShapeStillClearsVariants) {
  const Binding stored = insert("Copy");
  // '[[]]' holds one empty variant, distinct from the cleared '[]'.
  exec(*db_, "UPDATE bindings SET variants_json = '[[]]'");
  ASSERT_TRUE(update_binding(*db_, stored.id, sample_input("Copy")).value());
  EXPECT_EQ(column_texts(*db_, "SELECT variants_json FROM bindings"), Texts{"[]"});
}

// An action of a newer version is listed as an empty shell command, which the pages send back
// with every edit: the stored text survives the edit, and a real new action replaces it.
TEST_F(BindingsTest, AStoredActionThisVersionCannotReadIsKeptByAnEditThatBringsItsPlaceholder) {
  const std::string newer = R"({"type":"applescript","script":"beep"})";
  const Binding stored = insert("Beep");
  exec(*db_, "UPDATE bindings SET action_json = '" + newer + "'");
  // load_bindings exposes the raw text as unreadable_action when the stored action cannot be read.
  ASSERT_EQ(load().front().unreadable_action, newer);

  BindingInput renamed = sample_input("Beep twice");
  // A default ShellAction is exactly the placeholder update_binding compares against.
  renamed.action = recognizer::ShellAction{};
  ASSERT_TRUE(update_binding(*db_, stored.id, renamed).value());
  EXPECT_EQ(column_texts(*db_, "SELECT action_json FROM bindings"), Texts{newer});
  EXPECT_EQ(names(), Texts{"Beep twice"});

  BindingInput replaced = sample_input("Beep twice");
  // A non-empty command is not the placeholder, so it replaces the stored text and the action
  // becomes readable again.
  replaced.action = recognizer::ShellAction{"paplay beep.ogg"};
  ASSERT_TRUE(update_binding(*db_, stored.id, replaced).value());
  const Binding now = load().front();
  EXPECT_EQ(now.action, replaced.action);
  EXPECT_EQ(now.unreadable_action, std::nullopt);
}

TEST_F(BindingsTest, UpdateOfAMissingIdChangesNothing) {
  insert("Copy");
  // A variant is set so that a cleared variants_json would show in the comparison below.
  exec(*db_, "UPDATE bindings SET variants_json = '[[]]'");
  const std::vector<Binding> before = load();
  // An unknown id gives false, not an error.
  auto updated = update_binding(*db_, "no-such-id", sample_input("Other"));
  ASSERT_TRUE(updated.has_value()) << updated.error();
  EXPECT_FALSE(*updated);
  EXPECT_EQ(load(), before);
}

TEST_F(BindingsTest, AFailedUpdateStoresNothingOfItAndReportsTheError) {
  const Binding stored = insert("Copy");
  // A trigger that aborts any change to variants_json makes the single UPDATE fail; the name must
  // stay Copy, so the rename was not stored apart from the variants.
  exec(*db_,
       "CREATE TRIGGER keep_variants BEFORE UPDATE OF variants_json ON bindings "
       "BEGIN SELECT RAISE(ABORT, 'variants are locked'); END");
  auto updated = update_binding(*db_, stored.id, sample_input("Renamed"));
  ASSERT_FALSE(updated.has_value());
  EXPECT_EQ(updated.error(), "variants are locked");
  EXPECT_EQ(names(), Texts{"Copy"});
}

TEST_F(BindingsTest, DeleteEnableAndResetActOnTheirRowOnly) {
  const Binding kept = insert("Kept");
  const Binding target = insert("Target");
  // enabled = 2 and updated_at = 7 are values the functions never write, so any change to the
  // other row or to updated_at would show.
  exec(*db_, "UPDATE bindings SET enabled = 2, variants_json = '[[]]', updated_at = 7");
  const auto state = [&] {
    return column_texts(*db_,
                        "SELECT name || ' ' || enabled || ' ' || variants_json || ' ' || "
                        "updated_at FROM bindings ORDER BY name");
  };

  ASSERT_TRUE(set_binding_enabled(*db_, target.id, false).has_value());
  EXPECT_EQ(state(), (Texts{"Kept 2 [[]] 7", "Target 0 [[]] 7"}));
  ASSERT_TRUE(set_binding_enabled(*db_, target.id, true).has_value());
  EXPECT_EQ(state(), (Texts{"Kept 2 [[]] 7", "Target 1 [[]] 7"}));
  ASSERT_TRUE(reset_learning(*db_, target.id).has_value());
  EXPECT_EQ(state(), (Texts{"Kept 2 [[]] 7", "Target 1 [] 7"}));

  // An id that no row has succeeds and changes nothing.
  ASSERT_TRUE(set_binding_enabled(*db_, "gone", false).has_value());
  ASSERT_TRUE(reset_learning(*db_, "gone").has_value());
  ASSERT_TRUE(delete_binding(*db_, "gone").has_value());
  EXPECT_EQ(state(), (Texts{"Kept 2 [[]] 7", "Target 1 [] 7"}));

  ASSERT_TRUE(delete_binding(*db_, target.id).has_value());
  EXPECT_EQ(state(), Texts{"Kept 2 [[]] 7"});
  EXPECT_EQ(load().front().id, kept.id);
}

TEST_F(BindingsTest, StatementErrorsAreReported) {
  // With the table gone, every function returns SQLite's message as it is.
  exec(*db_, "DROP TABLE bindings");
  const std::string missing = "no such table: bindings";
  EXPECT_EQ(load_bindings(*db_).error(), missing);
  EXPECT_EQ(insert_binding(*db_, sample_input("x")).error(), missing);
  EXPECT_EQ(update_binding(*db_, "id", sample_input("x")).error(), missing);
  EXPECT_EQ(delete_binding(*db_, "id").error(), missing);
  EXPECT_EQ(set_binding_enabled(*db_, "id", true).error(), missing);
  EXPECT_EQ(reset_learning(*db_, "id").error(), missing);
}

}  // namespace
}  // namespace glidemark::store
