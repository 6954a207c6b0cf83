/*
 * Tests the backup file's layout and the export and import commands through the command fixture,
 * against a real store edited with SQL to reach states the commands cannot. They check the exact
 * indented output, and a round trip that restores definitions but not counts or variants. They
 * also check that an action of a newer version survives, which texts are refused and with which
 * message, which entries are skipped, the default of the enabled flag, where repeated keys matter,
 * and that store failures leave nothing behind and emit nothing.
 */
#include "app/commands/backup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "app/testing/command_fixture.h"
#include "recognizer/json_forms.h"
#include "store/testing/store_fixture.h"
#include "store/unix_time.h"

namespace glidemark::app::commands {
namespace {

using testing::CommandTest;
using testing::gesture;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The JSON text argument that carries `text`.
std::string json_arg(const std::string& text) {
  // The command takes an object whose "json" member holds the backup as a string, so the text is
  // written as a JSON string with its escapes; the writer's result is used without a check.
  return R"({"json":)" + *recognizer::write_json(recognizer::Json(text)) + "}";
}

// An answer's JSON string, read back.
std::string text_of(const std::string& json) {
  // Export answers with a JSON string; this parses that answer and takes the file text out.
  return recognizer::parse_json_text(json)->get<std::string>();
}

TEST(WriteConfigFile, LaysTheFileOutIndentedByTwoSpaces) {
  // Two entries cover the writer's escapes and number forms: a tab, quotes, a slash, é and the
  // byte 0x01 in one name, a fraction and 1e-7, an empty break list, and a disabled entry.
  const ConfigFile file{
      .version = 1,
      .exported_at = 1700000000,
      .bindings = {{.input = {.name = "A\t\"q\"/\u00e9\x01",
                              .points = {{0.1, 1.0}, {1e-7, 2.5}},
                              .breaks = {1},
                              .action = recognizer::KeybindAction{{"cmd", "k"}},
                              .threshold = 0.75,
                              .rotation_invariant = true},
                    .enabled = true},
                   {.input = {.name = "B",
                              .points = {{0.0, 0.0}},
                              .breaks = {},
                              .action = recognizer::ShellAction{"ls"},
                              .threshold = 1.0,
                              .rotation_invariant = false},
                    .enabled = false}},
  };
  EXPECT_EQ(*write_config_file(file),
            "{\n"
            "  \"version\": 1,\n"
            "  \"exported_at\": 1700000000,\n"
            "  \"bindings\": [\n"
            "    {\n"
            "      \"name\": \"A\\t\\\"q\\\"/\u00e9\\u0001\",\n"
            "      \"points\": [\n"
            "        {\n"
            "          \"x\": 0.1,\n"
            "          \"y\": 1.0\n"
            "        },\n"
            "        {\n"
            "          \"x\": 1e-7,\n"
            "          \"y\": 2.5\n"
            "        }\n"
            "      ],\n"
            "      \"breaks\": [\n"
            "        1\n"
            "      ],\n"
            "      \"action\": {\n"
            "        \"type\": \"keybind\",\n"
            "        \"keys\": [\n"
            "          \"cmd\",\n"
            "          \"k\"\n"
            "        ]\n"
            "      },\n"
            "      \"threshold\": 0.75,\n"
            "      \"rotation_invariant\": true,\n"
            "      \"enabled\": true\n"
            "    },\n"
            "    {\n"
            "      \"name\": \"B\",\n"
            "      \"points\": [\n"
            "        {\n"
            "          \"x\": 0.0,\n"
            "          \"y\": 0.0\n"
            "        }\n"
            "      ],\n"
            "      \"breaks\": [],\n"
            "      \"action\": {\n"
            "        \"type\": \"shell\",\n"
            "        \"command\": \"ls\"\n"
            "      },\n"
            "      \"threshold\": 1.0,\n"
            "      \"rotation_invariant\": false,\n"
            "      \"enabled\": false\n"
            "    }\n"
            "  ]\n"
            "}");
}

class BackupCommands : public CommandTest {};

TEST_F(BackupCommands, AnEmptyStoreExportsTheThreeMembers) {
  const std::int64_t before = store::unix_now();
  // The file's time must fall between the clock readings taken before and after the export.
  const std::string text = text_of(call("export_config").json());
  const std::int64_t after = store::unix_now();
  std::smatch m;
  ASSERT_TRUE(std::regex_match(
      text, m, std::regex("\\{\n  \"version\": 1,\n  \"exported_at\": (\\d+),\n  \"bindings\": \\[\\]\n\\}")))
      << text;
  EXPECT_GE(std::stoll(m[1]), before);
  EXPECT_LE(std::stoll(m[1]), after);
}

TEST_F(BackupCommands, ExportThenImportGivesBackEveryGestureBitForBit) {
  // A second stroke starting at point 3 and a built-in action are carried through the round trip.
  recognizer::BindingInput two = gesture("Two strokes");
  two.breaks = {3};
  two.action = recognizer::BuiltinAction{"volume_up"};
  add_binding(two);
  const std::string disabled = add_binding(gesture("Disabled"));
  // A count and learned variants are set behind the command's back to show that the export leaves
  // them out.
  store::testing::exec(*state_->db, "UPDATE bindings SET enabled = 0, use_count = 9, "
                                    "variants_json = '[[[0,0],[1,1]]]' WHERE id = '" + disabled + "'");
  // Every other gesture is made older, so "Disabled" is the newest and comes first in the export.
  store::testing::exec(*state_->db, "UPDATE bindings SET created_at = created_at - 10 WHERE id <> '" +
                                        disabled + "'");
  const std::string exported = text_of(call("export_config").json());

  store::testing::exec(*state_->db, "DELETE FROM bindings");
  // Events are cleared so that only the import's event is checked.
  app_->clear();
  const auto imported = call("import_config", json_arg(exported));
  EXPECT_EQ(imported.json(), "2");
  EXPECT_THAT(imported.events_before_answer, ElementsAre("bindings:changed"));
  const auto stored = stored_bindings();
  ASSERT_EQ(stored.size(), 2u);
  for (const recognizer::Binding& b : stored) {
    SCOPED_TRACE(b.name);
    EXPECT_EQ(b.enabled, b.name != "Disabled");  // a gesture that was off comes back off
    // The learned variants and the count of 9 did not travel through the file.
    EXPECT_TRUE(b.variants.empty());
    EXPECT_EQ(b.use_count, 0);
  }
  // Every entry is stamped with the clock as it is inserted, so whether the two come back in the
  // file's order depends on a second passing between them; the stamps are set apart here.
  store::testing::exec(*state_->db, "UPDATE bindings SET created_at = CASE name WHEN 'Disabled' "
                                    "THEN 20 ELSE 10 END");
  // Only the export time differs; with it masked, the second export must match the first byte for
  // byte, with "Disabled" first again.
  const std::regex time("\"exported_at\": \\d+");
  EXPECT_EQ(std::regex_replace(text_of(call("export_config").json()), time, "T"),
            std::regex_replace(exported, time, "T"));
}

// An action of a newer version is neither run nor rewritten here: the export writes it as it is
// stored, and importing that file stores it as it was.
TEST_F(BackupCommands, AnActionOfANewerVersionSurvivesExportAndImportAsItIs) {
  // "applescript" is a type this version does not know.
  const std::string newer = R"({"type":"applescript","script":"beep","after":[1,2]})";
  add_binding(gesture("Beep"));
  // Written with SQL, as no command would store an action it cannot read.
  store::testing::exec(*state_->db, "UPDATE bindings SET action_json = '" + newer + "'");
  const std::string exported = text_of(call("export_config").json());
  EXPECT_THAT(exported, HasSubstr("\"type\": \"applescript\""));

  store::testing::exec(*state_->db, "DELETE FROM bindings");
  EXPECT_EQ(call("import_config", json_arg(exported)).json(), "1");
  // The stored text is byte for byte the original, so the import kept the action as it was
  // written.
  EXPECT_EQ(store::testing::column_texts(*state_->db, "SELECT action_json FROM bindings"),
            std::vector<std::string>{newer});
  const auto stored = stored_bindings();
  ASSERT_EQ(stored.size(), 1u);
  // The readable action is the empty shell command that stands in for the unknown one.
  EXPECT_EQ(stored[0].action, recognizer::Action(recognizer::ShellAction{}));
  EXPECT_EQ(stored[0].unreadable_action, newer);
}

TEST_F(BackupCommands, RefusedTextsImportNothingAndEmitNothing) {
  add_binding(gesture("Kept"));
  const std::string entry = testing::input_json(gesture("E"));
  // Only the version 0 and version 2 texts read in full, and they get the newer-version message.
  // Every other text fails to read: for example, 1.0 is not a whole number, 1.5 is not an integer
  // time, and a shell action lacks its command.
  const struct Case {
    const char* name;
    std::string text;
    const char* error;
  } cases[] = {
      {"empty", "", kNotABackup},
      {"blanks", " \n\t", kNotABackup},
      {"two-element array", "[1, []]", kNotABackup},
      {"text after the object", R"({"version":1,"exported_at":0,"bindings":[]} x)", kNotABackup},
      {"a key twice", R"({"version":1,"version":1,"exported_at":0,"bindings":[]})", kNotABackup},
      {"no exported_at", R"({"version":1,"bindings":[]})", kNotABackup},
      {"version as text", R"({"version":"1","exported_at":0,"bindings":[]})", kNotABackup},
      {"version 1.0", R"({"version":1.0,"exported_at":0,"bindings":[]})", kNotABackup},
      {"version beyond 32 bits", R"({"version":4294967296,"exported_at":0,"bindings":[]})",
       kNotABackup},
      {"fractional time", R"({"version":1,"exported_at":1.5,"bindings":[]})", kNotABackup},
      {"action without a type", R"({"version":1,"exported_at":0,"bindings":[)" + entry +
                                    R"(,{"name":"x","points":[[0,0],[1,1]],"action":{"command":"x"},"threshold":1,"rotation_invariant":true}]})",
       kNotABackup},
      {"a known action without its field", R"({"version":1,"exported_at":0,"bindings":[)" + entry +
                                               R"(,{"name":"x","points":[[0,0],[1,1]],"action":{"type":"shell"},"threshold":1,"rotation_invariant":true}]})",
       kNotABackup},
      {"version 0", R"({"version":0,"exported_at":0,"bindings":[)" + entry + "]}", kNewerBackup},
      {"version 2", R"({"version":2,"exported_at":0,"bindings":[)" + entry + "]}", kNewerBackup},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(call("import_config", json_arg(c.text)).error(), c.error);
  }
  // Only the gesture added first remains, and no event went out.
  EXPECT_EQ(stored_bindings().size(), 1u);
  EXPECT_THAT(app_->events(), IsEmpty());
}

TEST_F(BackupCommands, ImportSkipsShortBlankAndOutOfRangeEntriesAndKeepsNamesAsWritten) {
  // An array form of the file: version 1, the largest signed 64-bit time, then the entries. Only "
  // padded " (with an ignored "extra" member) and "array form" pass. One point, a name of only
  // ideographic space and tab, thresholds outside 0 to 1, breaks past the end or going back, and a
  // 201-character name are each skipped.
  const std::string text =
      std::string()+
      R"([1, 9223372036854775807, [)"
      R"({"name":" padded ","points":[[0,0],[1,1]],"action":["launch","/x"],"threshold":1,"rotation_invariant":true,"extra":{}},)"
      R"({"name":"one point","points":[[0,0]],"action":["launch","/x"],"threshold":1,"rotation_invariant":true},)"
      R"({"name":" \u3000\t","points":[[0,0],[1,1]],"action":["launch","/x"],"threshold":1,"rotation_invariant":true},)"
      R"(["array form",[[0,0],[1,1],[2,2]],[1],["shell","ls"],0.5,false],)"
      // Values a gesture may not hold: skipped like the short and blank ones.
      R"(["below zero",[[0,0],[1,1]],[],["shell","ls"],-3,false],)"
      R"(["above one",[[0,0],[1,1]],[],["shell","ls"],1.5,false],)"
      R"(["break past the end",[[0,0],[1,1]],[2],["shell","ls"],0.5,false],)"
      R"(["breaks going back",[[0,0],[1,1],[2,2],[3,3]],[2,1],["shell","ls"],0.5,false],)"
      R"([")" + std::string(201, 'n') + R"(",[[0,0],[1,1]],[],["shell","ls"],0.5,false]]])";
  EXPECT_EQ(call("import_config", json_arg(text)).json(), "2");
  const auto stored = stored_bindings();
  std::vector<std::string> names;
  for (const auto& b : stored) names.push_back(b.name);
  // Names are stored as written, spaces included; trimming only serves the blank check.
  EXPECT_THAT(names, ::testing::UnorderedElementsAre(" padded ", "array form"));

  app_->clear();
  // Members in another order, a negative time and an unknown member are all accepted, and an
  // import of zero entries still emits the event.
  EXPECT_EQ(call("import_config",
                 json_arg(R"({"bindings":[],"exported_at":-5,"version":1,"other":[1,{}]})"))
                .json(),
            "0");
  EXPECT_THAT(app_->event_names(), ElementsAre("bindings:changed"));
}

// Files written before the flag have no "enabled": their gestures come back on. A flag that is
// not true or false makes the file unreadable.
TEST_F(BackupCommands, TheEnabledFlagIsReadWhenPresentAndAbsentMeansOn) {
  // These shared members make each entry valid apart from its name and flag.
  const std::string points = R"("points":[[0,0],[1,1]],"action":["launch","/x"],"threshold":1,"rotation_invariant":true)";
  const std::string text = R"({"version":1,"exported_at":0,"bindings":[)"
                           R"({"name":"on",)" + points + R"(,"enabled":true},)"
                           R"({"name":"off",)" + points + R"(,"enabled":false},)"
                           R"({"name":"older",)" + points + R"(},)"
                           R"(["array form",[[0,0],[1,1]],[],["shell","ls"],1,false]]})";
  // All four import; the array form has no flag and so is on.
  EXPECT_EQ(call("import_config", json_arg(text)).json(), "4");
  std::map<std::string, bool> enabled;
  for (const auto& b : stored_bindings()) enabled[b.name] = b.enabled;
  EXPECT_EQ(enabled, (std::map<std::string, bool>{
                         {"array form", true}, {"off", false}, {"older", true}, {"on", true}}));

  // A flag that is not a boolean refuses the whole file, so the count stays at four.
  for (const char* flag : {R"("yes")", "1", "null"}) {
    SCOPED_TRACE(flag);
    EXPECT_EQ(call("import_config",
                   json_arg(R"({"version":1,"exported_at":0,"bindings":[{"name":"x",)" + points +
                            R"(,"enabled":)" + flag + "}]}"))
                  .error(),
              kNotABackup);
  }
  EXPECT_EQ(stored_bindings().size(), 4u);
}

// A key twice in what the reader reads makes the file unreadable; in what it skips, it does not.
TEST_F(BackupCommands, ARepeatedKeyCountsOnlyWhereTheReaderReads) {
  const std::string rest = R"("action":{"type":"shell","command":"ls"},"threshold":1,"rotation_invariant":true)";
  // Repeated keys inside members the reader skips are accepted, including the action's unread
  // "keys". Repeats in the file object, an entry, an action, a point or the flag refuse the file.
  const struct Case {
    const char* name;
    std::string text;
    const char* answer;  // the count, or the error
  } cases[] = {
      {"in a skipped top-level member",
       R"({"version":1,"exported_at":0,"note":{"a":1,"a":2},"bindings":[{"name":"a","points":[[0,0],[1,1]],)" + rest + "}]}",
       "1"},
      {"deep in a skipped member of an entry",
       R"({"version":1,"exported_at":0,"bindings":[{"name":"b","points":[[0,0],[1,1]],"extra":[{"k":{"z":1,"z":1}}],)" + rest + "}]}",
       "1"},
      {"in an action's member it does not read",
       R"({"version":1,"exported_at":0,"bindings":[{"name":"c","points":[[0,0],[1,1]],"action":{"type":"shell","command":"ls","keys":{"q":1,"q":2}},"threshold":1,"rotation_invariant":true}]})",
       "1"},
      {"in the file object", R"({"version":1,"exported_at":0,"exported_at":0,"bindings":[]})", kNotABackup},
      {"in an entry",
       R"({"version":1,"exported_at":0,"bindings":[{"name":"d","name":"e","points":[[0,0],[1,1]],)" + rest + "}]}",
       kNotABackup},
      {"in an action",
       R"({"version":1,"exported_at":0,"bindings":[{"name":"f","points":[[0,0],[1,1]],"action":{"type":"shell","type":"shell","command":"ls"},"threshold":1,"rotation_invariant":true}]})",
       kNotABackup},
      {"in a point",
       R"({"version":1,"exported_at":0,"bindings":[{"name":"g","points":[{"x":0,"y":0,"x":1},[1,1]],)" + rest + "}]}",
       kNotABackup},
      {"the enabled flag twice",
       R"({"version":1,"exported_at":0,"bindings":[{"name":"h","points":[[0,0],[1,1]],)" + rest + R"(,"enabled":true,"enabled":false}]})",
       kNotABackup},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto answer = call("import_config", json_arg(c.text));
    // The answer column holds either a count or the refusal text, and matching the text decides
    // which result to check.
    if (c.answer == std::string(kNotABackup)) {
      EXPECT_EQ(answer.error(), c.answer);
    } else {
      EXPECT_EQ(answer.json(), c.answer);
    }
  }
  // The three accepted cases each added one gesture.
  EXPECT_EQ(stored_bindings().size(), 3u);
}

TEST_F(BackupCommands, AStoreFailureStopsTheImportWithoutEvent) {
  // Without the table, both commands answer with SQLite's message, and neither emits an event.
  store::testing::exec(*state_->db, "DROP TABLE bindings");
  const std::string text = R"({"version":1,"exported_at":0,"bindings":[)" +
                           testing::input_json(gesture("E")) + "]}";
  EXPECT_THAT(call("import_config", json_arg(text)).error(),
              ::testing::HasSubstr("no such table: bindings"));
  EXPECT_THAT(call("export_config").error(), ::testing::HasSubstr("no such table: bindings"));
  EXPECT_THAT(app_->events(), IsEmpty());
}

TEST_F(BackupCommands, AnImportThatFailsPartWayStoresNoneOfTheBackup) {
  add_binding(gesture("Before"));
  // The third entry cannot be stored, as when the disk fills up part way.
  store::testing::exec(*state_->db,
                       "CREATE TRIGGER full_disk BEFORE INSERT ON bindings WHEN NEW.name = 'C' "
                       "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
  std::string entries;
  for (const char* name : {"A", "B", "C", "D"}) {
    entries += (entries.empty() ? "" : ",") + testing::input_json(gesture(name));
  }
  const std::string text = R"({"version":1,"exported_at":0,"bindings":[)" + entries + "]}";
  EXPECT_EQ(call("import_config", json_arg(text)).error(), "database or disk is full");
  // The rollback removed "A" and "B" too, leaving only the gesture from before.
  ASSERT_EQ(stored_bindings().size(), 1u);
  EXPECT_EQ(stored_bindings()[0].name, "Before");
  EXPECT_THAT(app_->events(), IsEmpty());
  // The failed transaction is over: the next change goes through.
  EXPECT_EQ(call("delete_binding", R"({"id":"none"})").json(), "null");
}

}  // namespace
}  // namespace glidemark::app::commands
