/*
 * Tests read_binding_row on single-row SELECTs of literal values run over an in-memory database.
 * Table-driven cases each change one or two columns of a base row. Each case expects either
 * base_binding, edited only where the changed column should differ, or an exact error text.
 */
#include "store/binding_row.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "store/testing/store_fixture.h"

namespace glidemark::store {
namespace {

using recognizer::Binding;

// A row of the load SELECT made of literal values, one per column of kBindingColumns.
const std::map<int, std::string> kBaseRow = {
    {0, "'b-1'"},
    {1, "'Swipe'"},
    {2, "1"},
    {3, R"('[{"x":0.0,"y":1.0},{"x":1.0,"y":0.5}]')"},
    {4, R"('{"type":"shell","command":"ls"}')"},
    {5, "0.8"},
    {6, "1"},
    {7, "10"},
    {8, "20"},
    {9, "NULL"},
    {10, "3"},
    {11, R"('[[{"x":1.0,"y":0.0}]]')"},
    {12, "'[1]'"},
};

// These are the column aliases, indexed like kBaseRow and in the order of kBindingColumns, so
// error messages name the same columns as the real load SELECT.
const char* const kColumnNames[] = {"id",
                                    "name",
                                    "enabled",
                                    "points_json",
                                    "action_json",
                                    "threshold",
                                    "rotation_invariant",
                                    "created_at",
                                    "updated_at",
                                    "last_used_at",
                                    "use_count",
                                    "variants_json",
                                    "stroke_breaks_json"};

// The Binding that kBaseRow reads to; every case starts from it. It holds one variant of one point
// and one break, matching the JSON in columns 11 and 12.
Binding base_binding() {
  return Binding{
      .id = "b-1",
      .name = "Swipe",
      .enabled = true,
      .points = {{0.0, 1.0}, {1.0, 0.5}},
      .breaks = {1},
      .variants = {{{1.0, 0.0}}},
      .action = recognizer::ShellAction{"ls"},
      .threshold = 0.8,
      .rotation_invariant = true,
      .created_at = 10,
      .updated_at = 20,
      .last_used_at = std::nullopt,
      .use_count = 3,
      .unreadable_action = std::nullopt,
  };
}

class BindingRowTest : public ::testing::Test {
 protected:
  // A bare in-memory connection is enough, because the SELECT reads only literals and needs no
  // schema.
  BindingRowTest() : db_(testing::open_raw(":memory:")) {}

  // read_binding_row of the base row with `changes` put in place of some columns.
  Result<Binding> read(const std::map<int, std::string>& changes) {
    std::string sql = "SELECT ";
    // The map iterates in key order from 0 to 12, so the columns come out in the order
    // read_binding_row reads them. For example, changes {{2,"0"}} produce "0 AS enabled" in place
    // of "1 AS enabled".
    for (const auto& [column, value] : kBaseRow) {
      if (column > 0) sql += ", ";
      const auto changed = changes.find(column);
      sql += (changed != changes.end() ? changed->second : value) + " AS " + kColumnNames[column];
    }
    auto statement = Statement::prepare(db_.get(), sql);
    if (!statement) return std::unexpected(statement.error());
    auto row = statement->step();
    // A failed step and a step that produced no row both end the read with an error.
    if (!row || !*row) return std::unexpected(std::string("no row"));
    // The statement is left positioned on its one row, which is the current row read_binding_row
    // reads.
    return read_binding_row(*statement);
  }

  Connection db_;
};

TEST_F(BindingRowTest, ReadsEveryColumnAndFallsBackOnJsonThatDoesNotRead) {
  struct Case {
    const char* name;
    std::map<int, std::string> changes;
    std::function<void(Binding&)> expect;
  };
  // These cases must all succeed: bad JSON in columns 3, 4, 11 and 12 falls back, and valid values
  // elsewhere map to their fields. Enabled 2 reads as true because any nonzero flag is true.
  const Case cases[] = {
      {"the base row", {}, [](Binding&) {}},
      {"NULL variants", {{11, "NULL"}}, [](Binding& b) { b.variants.clear(); }},
      {"variants not JSON", {{11, "'[[{'"}}, [](Binding& b) { b.variants.clear(); }},
      {"variants an integer", {{11, "5"}}, [](Binding& b) { b.variants.clear(); }},
      {"variants with trailing text", {{11, "'[] x'"}}, [](Binding& b) { b.variants.clear(); }},
      {"NULL breaks", {{12, "NULL"}}, [](Binding& b) { b.breaks.clear(); }},
      {"a negative break", {{12, "'[1,-1]'"}}, [](Binding& b) { b.breaks.clear(); }},
      {"a fractional break", {{12, "'[1.5]'"}}, [](Binding& b) { b.breaks.clear(); }},
      {"points not JSON", {{3, "'nope'"}}, [](Binding& b) { b.points.clear(); }},
      {"points of the wrong shape", {{3, "'{}'"}}, [](Binding& b) { b.points.clear(); }},
      {"action not JSON",
       {{4, "'nope'"}},
       [](Binding& b) {
         b.action = recognizer::ShellAction{""};
         b.unreadable_action = "nope";
       }},
      {"action of an unknown type",
       {{4, R"('{"type":"open","target":"x"}')"}},
       [](Binding& b) {
         // Even well-formed JSON takes the fallback when its type is one read_action does not
         // read.
         b.action = recognizer::ShellAction{""};
         b.unreadable_action = R"({"type":"open","target":"x"})";
       }},
      {"integer threshold", {{5, "1"}}, [](Binding& b) { b.threshold = 1.0; }},
      {"enabled 2", {{2, "2"}}, [](Binding&) {}},
      {"disabled", {{2, "0"}}, [](Binding& b) { b.enabled = false; }},
      {"rotation-sensitive", {{6, "0"}}, [](Binding& b) { b.rotation_invariant = false; }},
      {"used", {{9, "42"}}, [](Binding& b) { b.last_used_at = 42; }},
  };
  for (const Case& c : cases) {
    // SCOPED_TRACE labels each failure with the case name, since all the cases share one test
    // body.
    SCOPED_TRACE(c.name);
    Binding expected = base_binding();
    c.expect(expected);
    auto binding = read(c.changes);
    // ASSERT returns from the whole test, so a failed read also skips the remaining cases.
    ASSERT_TRUE(binding.has_value()) << binding.error();
    EXPECT_EQ(*binding, expected);
  }
}

TEST_F(BindingRowTest, AValueOfTheWrongStorageClassFailsNamingTheColumn) {
  struct Case {
    std::map<int, std::string> changes;
    const char* error;
  };
  // Each case puts a wrong storage class, or invalid UTF-8 text for name, into one column. The
  // last case breaks two columns and expects only the error of the earlier one, name.
  const Case cases[] = {
      {{{0, "NULL"}}, "The column `id` holds a value of type NULL where TEXT is expected."},
      {{{1, "X'00'"}}, "The column `name` holds a value of type BLOB where TEXT is expected."},
      {{{1, "CAST(X'FF' AS TEXT)"}}, "The column `name` holds text that is not valid UTF-8."},
      {{{2, "'1'"}}, "The column `enabled` holds a value of type TEXT where INTEGER is expected."},
      {{{3, "NULL"}},
       "The column `points_json` holds a value of type NULL where TEXT is expected."},
      {{{4, "1"}},
       "The column `action_json` holds a value of type INTEGER where TEXT is expected."},
      {{{5, "'abc'"}},
       "The column `threshold` holds a value of type TEXT where REAL or INTEGER is expected."},
      {{{6, "0.0"}},
       "The column `rotation_invariant` holds a value of type REAL where INTEGER is expected."},
      {{{7, "1.5"}},
       "The column `created_at` holds a value of type REAL where INTEGER is expected."},
      {{{8, "NULL"}},
       "The column `updated_at` holds a value of type NULL where INTEGER is expected."},
      {{{9, "1.5"}},
       "The column `last_used_at` holds a value of type REAL where INTEGER or NULL is expected."},
      {{{10, "'3'"}},
       "The column `use_count` holds a value of type TEXT where INTEGER is expected."},
      {{{1, "NULL"}, {10, "NULL"}},
       "The column `name` holds a value of type NULL where TEXT is expected."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    auto binding = read(c.changes);
    // ASSERT_FALSE guards the call to error(), which is only valid on a failed result.
    ASSERT_FALSE(binding.has_value());
    EXPECT_EQ(binding.error(), c.error);
  }
}

}  // namespace
}  // namespace glidemark::store
