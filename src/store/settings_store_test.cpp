/*
 * Tests that load_settings falls back to the defaults whenever the stored "settings" row is
 * missing, unreadable or unreachable, and otherwise returns what was stored. Each test gets a
 * freshly opened Database in the fixture's temporary directory. load_stored writes a row through
 * put_app_state and reads it straight back.
 */
#include "store/settings_store.h"

#include <gtest/gtest.h>

#include <string>

#include "store/app_state.h"
#include "store/testing/store_fixture.h"

namespace glidemark::store {
namespace {

using recognizer::Settings;

class SettingsStoreTest : public testing::StoreTest {
 protected:
  void SetUp() override { db_ = open(); }

  // Stores `text` verbatim as the "settings" row and loads it. A failed write only marks the test
  // failed, and the load still runs.
  Settings load_stored(const std::string& text) {
    EXPECT_TRUE(put_app_state(*db_, "settings", text).has_value());
    return load_settings(*db_);
  }

  std::shared_ptr<Database> db_;
};

TEST_F(SettingsStoreTest, NoRowGivesTheDefaultsAndWritesNothing) {
  EXPECT_EQ(load_settings(*db_), recognizer::default_settings());
  // Checks that loading with no row leaves app_state empty: the defaults are returned, not written
  // back.
  EXPECT_EQ(testing::column_texts(*db_, "SELECT count(*) FROM app_state"),
            std::vector<std::string>{"0"});
}

TEST_F(SettingsStoreTest, StoredSettingsAreRead) {
  Settings expected = recognizer::default_settings();
  expected.theme = "dark";
  expected.finger_count = 9;
  // The unknown key "extra" is ignored, and keys left out keep their default values.
  EXPECT_EQ(load_stored(R"({"theme":"dark","finger_count":9,"extra":true})"), expected);
}

TEST_F(SettingsStoreTest, StoredTextThatDoesNotReadGivesTheFullDefaults) {
  // Each input fails as a whole: invalid JSON, an out-of-range count, text after the object and a
  // duplicated key all give the complete defaults, not a partial merge with "dark".
  for (const char* text : {"not json", R"({"theme":"dark","finger_count":-1})",
                           R"({"theme":"dark"} trailing)", R"({"theme":"dark","theme":"light"})"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(load_stored(text), recognizer::default_settings());
  }
}

TEST_F(SettingsStoreTest, ADatabaseErrorGivesTheDefaults) {
  // With the table gone, the query itself fails, and that failure is also answered with the
  // defaults.
  testing::exec(*db_, "DROP TABLE app_state");
  EXPECT_EQ(load_settings(*db_), recognizer::default_settings());
}

}  // namespace
}  // namespace glidemark::store
