// The bindings the store keeps between loads: after any mix of the store's own writes, raw
// statements on the same handle, writes of another connection to the file and writes from
// several threads, load_prepared_bindings gives what load_bindings reads, with the templates
// binding_templates builds; and a load that finds nothing changed reads nothing again.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "recognizer/normalize.h"
#include "recognizer/testing/random_shapes.h"
#include "store/app_state.h"
#include "store/bindings.h"
#include "store/learning.h"
#include "store/testing/store_fixture.h"

namespace glidemark::store {
namespace {

using recognizer::Binding;
using recognizer::BindingInput;
using recognizer::PointList;
using recognizer::PreparedBindings;
using testing::exec;

class KeptBindingsTest : public testing::StoreTest {
 protected:
  void SetUp() override { db_ = open(); }

  // Builds a random binding: points sampled from a random curve, a break at 15 in about one case
  // of three, and rotation invariance in about half. Updates therefore keep or change the shape,
  // which covers both reusing templates and rebuilding them.
  BindingInput input(std::mt19937& rng) {
    const auto curve = recognizer::testing::random_curve(rng);
    return BindingInput{
        .name = "gesture " + std::to_string(rng() % 1000),
        .points = recognizer::testing::sample(curve, 30, 0.002, rng),
        .breaks = rng() % 3 == 0 ? recognizer::BreakList{15} : recognizer::BreakList{},
        .action = recognizer::ShellAction{"true"},
        .threshold = 0.7,
        .rotation_invariant = rng() % 2 == 0};
  }

  // Goes through the kept path. On failure it marks the test failed and returns nullptr, so
  // callers can ASSERT on the pointer.
  std::shared_ptr<const PreparedBindings> kept() {
    auto kept = load_prepared_bindings(*db_);
    EXPECT_TRUE(kept.has_value()) << kept.error();
    return kept.value_or(nullptr);
  }

  // The kept list is what a fresh read of the file gives, templates included.
  void expect_kept_matches_file(const std::string& after) {
    SCOPED_TRACE(after);
    // Kept first: the fresh read must not be what makes the connection notice a change.
    const auto list = kept();
    ASSERT_NE(list, nullptr);
    auto read = load_bindings(*db_);
    ASSERT_TRUE(read.has_value()) << read.error();
    ASSERT_EQ(list->size(), read->size());
    for (std::size_t i = 0; i < read->size(); ++i) {
      // The comparison goes entry by entry, so the newest-first order must match as well as the
      // content. Templates are compared with a fresh binding_templates build, so a changed shape
      // that wrongly kept its old templates shows up here.
      ASSERT_EQ((*list)[i]->binding, (*read)[i]) << i;
      ASSERT_EQ((*list)[i]->templates, recognizer::binding_templates((*read)[i])) << i;
    }
  }

  std::shared_ptr<Database> db_;
};

TEST_F(KeptBindingsTest, FollowsEveryKindOfWrite) {
  std::mt19937 rng(5);
  std::vector<std::string> ids;
  for (int i = 0; i < 6; ++i) ids.push_back(insert_binding(*db_, input(rng)).value().id);
  // A second connection to the same file. This store learns of its commits only when its own
  // connection notices them, and that forces a full read.
  const Connection other = testing::open_raw(db_file());
  expect_kept_matches_file("the first load");

  // Each of the 120 steps picks one of 11 kinds of write. Cases 5 and 6 both count a use, so that
  // write comes about twice as often as the others.
  for (int step = 0; step < 120; ++step) {
    // The id may name a binding already deleted in an earlier step; the writes below still run
    // with it.
    const std::string& id = ids[rng() % ids.size()];
    std::string what;
    switch (rng() % 11) {
      case 0:
        what = "an insert";
        ids.push_back(insert_binding(*db_, input(rng)).value().id);
        break;
      case 1:
        what = "an update";
        ASSERT_TRUE(update_binding(*db_, id, input(rng)).has_value());
        break;
      case 2:
        what = "a delete";
        ASSERT_TRUE(delete_binding(*db_, id).has_value());
        break;
      case 3:
        what = "switching a binding";
        ASSERT_TRUE(set_binding_enabled(*db_, id, rng() % 2 == 0).has_value());
        break;
      case 4:
        what = "a reset of the learning";
        ASSERT_TRUE(reset_learning(*db_, id).has_value());
        break;
      case 5:
      case 6:
        what = "a counted use";
        // record_binding_use accounts for its commit as kUseAndEnabled, so the next load rereads
        // only the use columns of that row.
        record_binding_use(*db_, id, 1700000000 + step);
        break;
      case 7:
        what = "a learned variant";
        // This write is accounted as kAnything. The whole row is reread, and because the variants
        // changed, its templates are rebuilt.
        update_learned_variants(*db_, id, [&](std::vector<PointList> stored) {
          stored.push_back(
              recognizer::testing::sample(recognizer::testing::random_curve(rng), 20, 0.0, rng));
          return stored;
        });
        break;
      case 8:
        what = "the settings";
        // Touches no binding, yet its commit still moves the data version.
        ASSERT_TRUE(put_app_state(*db_, "settings", std::to_string(step)).has_value());
        break;
      case 9:
        what = "a raw statement on the same handle";
        // Runs on the store's own connection without run_row_write and changes both shape and use
        // count. The kept list can only match if this unaccounted commit leads to a full read.
        exec(*db_, "UPDATE bindings SET points_json = '[[0,0],[1," + std::to_string(step % 3) +
                       "]]', use_count = use_count + 2 WHERE id = '" + id + "'");
        break;
      case 10:
        what = "another connection";
        // The change comes from the second connection. This store sees it only once load's look at
        // the file makes its connection notice the commit.
        exec(other.get(),
             "UPDATE bindings SET rotation_invariant = 1 - rotation_invariant, "
             "variants_json = '[]', enabled = 1 WHERE id = '" +
                 id + "'");
        break;
    }
    // Sometimes two writes come between loads.
    if (rng() % 3 != 0) expect_kept_matches_file(what + " at step " + std::to_string(step));
  }
  expect_kept_matches_file("the last step");
}

// Two loads with no write between them must return the very same list. A counted use must replace
// only that binding's entry, and every entry's templates must stay equal.
TEST_F(KeptBindingsTest, AnUnchangedFileIsNotReadAgain) {
  std::mt19937 rng(8);
  const std::string first = insert_binding(*db_, input(rng)).value().id;
  const std::string second = insert_binding(*db_, input(rng)).value().id;
  const auto before = kept();
  EXPECT_EQ(kept(), before);  // the very same list

  record_binding_use(*db_, first, 1700000000);
  const auto after = kept();
  ASSERT_NE(after, before);
  // Only the binding whose use was counted is a new entry; its templates were kept.
  for (std::size_t i = 0; i < after->size(); ++i) {
    const bool counted = (*after)[i]->binding.id == first;
    EXPECT_EQ((*after)[i] == (*before)[i], !counted) << i;
    EXPECT_EQ((*after)[i]->templates, (*before)[i]->templates) << i;
  }
  // Once the reread list is kept, a further load with no write in between returns it unchanged.
  EXPECT_EQ(kept(), after);
  (void)second;
}

// Three writer threads mix counted uses and enabled switches on overlapping ids while this thread
// loads 60 times. Each write takes the lock only for its own statement, so the loads fall between
// them at varying points.
TEST_F(KeptBindingsTest, StaysRightWithWritersOnOtherThreads) {
  std::mt19937 rng(13);
  std::vector<std::string> ids;
  for (int i = 0; i < 4; ++i) ids.push_back(insert_binding(*db_, input(rng)).value().id);
  std::vector<std::thread> writers;
  for (int t = 0; t < 3; ++t) {
    writers.emplace_back([this, &ids, t] {
      for (int i = 0; i < 60; ++i) {
        const std::string& id = ids[(t + i) % ids.size()];
        if (i % 2 == 0) {
          record_binding_use(*db_, id, 1700000000 + i);
        } else {
          (void)set_binding_enabled(*db_, id, i % 4 == 1);
        }
      }
    });
  }
  // During the writes this only checks that loads succeed; whether the list is right is checked
  // once, after every writer has joined.
  for (int i = 0; i < 60; ++i) ASSERT_NE(kept(), nullptr);
  for (std::thread& w : writers) w.join();
  expect_kept_matches_file("the writers");
}

}  // namespace
}  // namespace glidemark::store
