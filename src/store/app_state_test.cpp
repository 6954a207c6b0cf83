/*
 * Tests the app_state calls against a fresh database from the StoreTest fixture: a missing key,
 * replacing a value, and the exact error texts for a stored BLOB, invalid input and a dropped
 * table.
 */
#include "store/app_state.h"

#include <gtest/gtest.h>

#include "store/testing/store_fixture.h"

namespace glidemark::store {
namespace {

using Texts = std::vector<std::string>;

class AppStateTest : public testing::StoreTest {};

TEST_F(AppStateTest, AMissingKeyIsAbsentNotAnError) {
  auto db = open();
  auto value = get_app_state(*db, "settings");
  ASSERT_TRUE(value.has_value()) << value.error();
  // A key with no row comes back as a successful empty optional, not as an error result.
  EXPECT_EQ(*value, std::nullopt);
}

TEST_F(AppStateTest, PutTwiceKeepsOneRowWithTheSecondValue) {
  auto db = open();
  ASSERT_TRUE(put_app_state(*db, "settings", "{\"theme\":\"dark\"}").has_value());
  ASSERT_TRUE(put_app_state(*db, "settings", "{}").has_value());
  ASSERT_TRUE(put_app_state(*db, "other", "x").has_value());
  EXPECT_EQ(get_app_state(*db, "settings").value(), "{}");
  // The rows are compared as key=value strings in key order, which also shows that the second put
  // left a single settings row.
  EXPECT_EQ(testing::column_texts(*db, "SELECT key || '=' || value FROM app_state ORDER BY key"),
            (Texts{"other=x", "settings={}"}));
}

TEST_F(AppStateTest, ErrorsAreReported) {
  auto db = open();
  testing::exec(*db, "INSERT INTO app_state VALUES ('blob', X'00')");
  EXPECT_EQ(get_app_state(*db, "blob").error(),
            "The column `value` holds a value of type BLOB where TEXT is expected.");
  // The value holds bytes that are not valid UTF-8, so binding ?2 fails, and the next check shows
  // that nothing was written.
  EXPECT_EQ(put_app_state(*db, "settings", "{\"theme\":\"\xe2\x82\"}").error(),
            "Text that is not valid UTF-8 cannot be stored (parameter ?2).");
  EXPECT_EQ(get_app_state(*db, "settings").value(), std::nullopt);
  // With the table gone, both calls pass SQLite's own message through unchanged.
  testing::exec(*db, "DROP TABLE app_state");
  EXPECT_EQ(get_app_state(*db, "settings").error(), "no such table: app_state");
  EXPECT_EQ(put_app_state(*db, "settings", "{}").error(), "no such table: app_state");
}

}  // namespace
}  // namespace glidemark::store
