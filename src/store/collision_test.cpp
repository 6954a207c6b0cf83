/*
 * Checks find_collision over bindings stored through insert_binding: a zigzag and a closed circle
 * of points, with each test drawing one of them again.
 */
#include "store/collision.h"

#include <gtest/gtest.h>

#include <string>

#include "store/bindings.h"
#include "store/testing/store_fixture.h"

namespace glidemark::store {
namespace {

using recognizer::PointList;

const PointList kZigzag = {{0.1, 0.1}, {0.4, 0.9}, {0.6, 0.1}, {0.9, 0.9}};
const PointList kCircle = {{0.5, 0.1}, {0.8, 0.2}, {0.9, 0.5}, {0.8, 0.8}, {0.5, 0.9},
                           {0.2, 0.8}, {0.1, 0.5}, {0.2, 0.2}, {0.5, 0.1}};

class CollisionTest : public testing::StoreTest {
 protected:
  void SetUp() override { db_ = open(); }

  // Returns an empty id on failure, so the test can go on after the recorded error.
  std::string store(const std::string& name, const PointList& points) {
    recognizer::BindingInput input;
    input.name = name;
    input.points = points;
    input.threshold = 0.8;
    auto binding = insert_binding(*db_, input);
    EXPECT_TRUE(binding.has_value()) << binding.error();
    return binding.has_value() ? binding->id : "";
  }

  std::shared_ptr<Database> db_;
};

TEST_F(CollisionTest, ReportsTheStoredShapeThatTheDrawingMatches) {
  const std::string zigzag = store("Zigzag", kZigzag);
  store("Circle", kCircle);
  ASSERT_TRUE(set_binding_enabled(*db_, zigzag, false).has_value());

  const auto match = find_collision(*db_, kZigzag, true, std::nullopt);
  ASSERT_TRUE(match.has_value());
  EXPECT_EQ(match->name, "Zigzag");  // disabled bindings are compared too
  // Drawing the stored shape itself scores 1.
  EXPECT_NEAR(match->score, 1.0, 1e-9);
}

TEST_F(CollisionTest, TheExcludedBindingIsNeverReported) {
  const std::string zigzag = store("Zigzag", kZigzag);
  const auto match = find_collision(*db_, kZigzag, true, zigzag);
  EXPECT_EQ(match, std::nullopt);
}

TEST_F(CollisionTest, OfTwoEqualShapesTheOlderBindingIsReported) {
  const std::string older = store("Older", kCircle);
  const std::string newer = store("Newer", kCircle);
  // The two inserts may share a time; created_at 10 and 20 make Older the older one either way.
  testing::exec(*db_, "UPDATE bindings SET created_at = 10 WHERE id = '" + older + "'");
  testing::exec(*db_, "UPDATE bindings SET created_at = 20 WHERE id = '" + newer + "'");
  const auto match = find_collision(*db_, kCircle, true, std::nullopt);
  ASSERT_TRUE(match.has_value());
  EXPECT_EQ(match->name, "Older");
}

TEST_F(CollisionTest, NothingWhenTheBindingsCannotBeLoaded) {
  store("Zigzag", kZigzag);
  // A text threshold is a storage class the reader refuses, so the load fails and the search gives
  // nothing even for an exact match.
  testing::exec(*db_, "UPDATE bindings SET threshold = 'high'");
  EXPECT_EQ(find_collision(*db_, kZigzag, true, std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace glidemark::store
