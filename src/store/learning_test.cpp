/*
 * Checks record_binding_use and update_learned_variants against two bindings, Matched and Other,
 * which SetUp inserts with the same two points. usage() and variants_texts() read the columns back
 * ordered by name, so Matched comes first.
 */
#include "store/learning.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "store/bindings.h"
#include "store/testing/store_fixture.h"

namespace glidemark::store {
namespace {

using recognizer::PointList;
using testing::column_texts;
using testing::exec;
using Texts = std::vector<std::string>;
using Variants = std::vector<PointList>;

class LearningTest : public testing::StoreTest {
 protected:
  void SetUp() override {
    db_ = open();
    for (const char* name : {"Matched", "Other"}) {
      recognizer::BindingInput input;
      input.name = name;
      input.points = {{0.0, 0.0}, {1.0, 1.0}};
      auto binding = insert_binding(*db_, input);
      ASSERT_TRUE(binding.has_value()) << binding.error();
      ids_.push_back(binding->id);
    }
  }

  Texts usage() {
    return column_texts(*db_,
                        "SELECT name || ' ' || use_count || ' ' || ifnull(last_used_at, 'never') "
                        "FROM bindings ORDER BY name");
  }

  Texts variants_texts() {
    return column_texts(*db_, "SELECT variants_json FROM bindings ORDER BY name");
  }

  std::shared_ptr<Database> db_;
  std::vector<std::string> ids_;
};

TEST_F(LearningTest, RecordingAUseCountsItAndStampsTheTime) {
  // Two uses give a count of 2 and keep the later stamp, 1234. The id "gone" matches no row, so
  // its update changes nothing and reports nothing.
  record_binding_use(*db_, ids_[0], 1000);
  record_binding_use(*db_, ids_[0], 1234);
  record_binding_use(*db_, "gone", 1500);
  EXPECT_EQ(usage(), (Texts{"Matched 2 1234", "Other 0 never"}));
}

TEST_F(LearningTest, TheChangeSeesTheStoredVariantsAndItsResultIsStored) {
  // This UPDATE has no WHERE, so both bindings start with the same one-point variant; only Matched
  // gets the appended point.
  exec(*db_, "UPDATE bindings SET variants_json = '[[{\"x\":0.5,\"y\":0.5}]]'");
  Variants seen;
  update_learned_variants(*db_, ids_[0], [&](Variants variants) {
    seen = variants;
    variants.push_back({{0.25, 0.75}});
    return variants;
  });
  EXPECT_EQ(seen, (Variants{{{0.5, 0.5}}}));
  EXPECT_EQ(variants_texts(),
            (Texts{R"([[{"x":0.5,"y":0.5}],[{"x":0.25,"y":0.75}]])", R"([[{"x":0.5,"y":0.5}]])"}));
}

TEST_F(LearningTest, NothingElseReachesTheStoreWhileTheChangeRuns) {
  std::atomic<bool> other_done = false;
  std::thread other;
  update_learned_variants(*db_, ids_[0], [&](Variants variants) {
    // record_binding_use needs the lock that the change runs under, so this thread can finish only
    // after the write.
    other = std::thread([&] {
      record_binding_use(*db_, ids_[0], 1);
      other_done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(other_done) << "a statement ran between the read and the write";
    return variants;
  });
  other.join();
  EXPECT_TRUE(other_done);
}

TEST_F(LearningTest, StoredTextThatDoesNotReadIsHandedOverAsAnEmptyList) {
  // Text that is not JSON reaches change as an empty list, and the list change returns replaces
  // it. Other keeps its "[]".
  exec(*db_, "UPDATE bindings SET variants_json = 'not json' WHERE id = '" + ids_[0] + "'");
  std::optional<Variants> seen;
  update_learned_variants(*db_, ids_[0], [&](Variants variants) {
    seen = variants;
    return Variants{{{1.0, 0.0}}};
  });
  EXPECT_EQ(seen, Variants{});
  EXPECT_EQ(variants_texts(), (Texts{R"([[{"x":1.0,"y":0.0}]])", "[]"}));
}

TEST_F(LearningTest, AMissingBindingOrAFailingReadWritesNothing) {
  bool called = false;
  const auto change = [&](Variants variants) {
    called = true;
    return variants;
  };
  update_learned_variants(*db_, "gone", change);
  EXPECT_FALSE(called);

  // With the table dropped, the SELECT fails, so change is never called. record_binding_use on the
  // missing table must also return without a sign.
  exec(*db_, "DROP TABLE bindings");
  update_learned_variants(*db_, ids_[0], change);
  record_binding_use(*db_, ids_[0], 1);
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace glidemark::store
