/*
 * Tests invoke_handler as the pages reach it: only exact command names are taken, and each test
 * checks how missing, unreadable, over-deep, optional and extra arguments are answered. Refused
 * calls leave stored bindings alone and emit no event. Most cases go through the CommandTest
 * fixture's `call`, which reports whether the call was handled, its answer, and the events emitted
 * before that answer. The last test drives invoke_handler directly on a handle with no registered
 * state, which pins down that the state check comes before any argument is decoded.
 */
#include "app/dispatcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/testing/command_fixture.h"
#include "platform/testing/recording_app_handle.h"

namespace glidemark::app {
namespace {

using testing::CommandTest;
using testing::gesture;
using testing::input_json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Dispatcher : public CommandTest {};

// Matching is exact and case-sensitive: a change of case, a missing or extra character,
// surrounding whitespace, a prefix or the empty name are all refused, and none of them gets an
// answer.
TEST_F(Dispatcher, HandlesOnlyTheExactNames) {
  EXPECT_TRUE(call("list_bindings").handled);
  for (const char* name : {"List_bindings", "LIST_BINDINGS", "list_binding", "ist_bindings",
                           "list_bindings ", " list_bindings", "list_bindings\n", "", "list"}) {
    SCOPED_TRACE(name);
    const auto called = call(name);
    EXPECT_FALSE(called.handled);
    EXPECT_FALSE(called.answer.has_value());
  }
}

TEST_F(Dispatcher, EveryCommandOfTheTableIsHandled) {
  // With arguments missing, each one that takes any answers its missing-key error; the rest
  // answer. check_for_update is left out: it would ask the real update server.
  for (const char* name :
       {"list_bindings", "create_binding", "update_binding", "delete_binding",
        "set_binding_enabled", "reset_learning", "score_against", "score_shapes",
        "recognize_points", "check_collision", "start_recording", "arm_recording",
        "stop_recording", "debug_inject_stroke", "run_binding", "command_warning",
        "get_settings", "save_settings", "get_status", "set_paused", "check_permissions",
        "request_permission", "open_permission_settings", "open_external", "export_config",
        "import_config", "open_main_window", "hide_main_window", "quit_app"}) {
    SCOPED_TRACE(name);
    const auto called = call(name, "{}");
    // Handled and answered both hold even when the answer is an error, which is what a missing
    // argument gives here.
    EXPECT_TRUE(called.handled);
    EXPECT_TRUE(called.answer.has_value());
  }
}

// The key is "ID", not "id": key lookup is case-sensitive, so the call fails before the kept
// binding is touched and before bindings:changed could be emitted.
TEST_F(Dispatcher, AMissingKeyNamesTheKeyAndTheCommandAndChangesNothing) {
  add_binding(gesture("Kept"));
  const auto called = call("delete_binding", R"({"ID":"x"})");
  EXPECT_EQ(called.error(), "The command \"delete_binding\" needs the argument \"id\".");
  EXPECT_EQ(stored_bindings().size(), 1u);
  EXPECT_THAT(app_->event_names(), IsEmpty());
}

// Commands read camelCase keys, so snake_case rotation_invariant counts as missing even though a
// value is given under that other spelling.
TEST_F(Dispatcher, TheStoredFieldsSpellingIsAMissingKey) {
  const auto called = call("score_shapes", R"({"drawn":[],"target":[],"rotation_invariant":true})");
  EXPECT_EQ(called.error(),
            "The command \"score_shapes\" needs the argument \"rotationInvariant\".");
}

// Each message wraps the JSON reader's own text after naming the key and the command. The cases
// are a nested field left out, null for a string, a string for a boolean, a negative number for an
// unsigned one, and a point with one element.
TEST_F(Dispatcher, AnUnreadableArgumentGivesTheReadersMessageForItsKey) {
  const struct Case {
    const char* command;
    const char* args;
    const char* error;
  } cases[] = {
      {"update_binding", R"({"id":"a","input":{"points":[],"action":["shell","x"],"threshold":1,"rotation_invariant":true}})",
       "The argument \"input\" of the command \"update_binding\" is invalid: missing field `name`."},
      {"delete_binding", R"({"id":null})",
       "The argument \"id\" of the command \"delete_binding\" is invalid: invalid type: unit "
       "value, expected a string."},
      {"set_paused", R"({"paused":"yes"})",
       "The argument \"paused\" of the command \"set_paused\" is invalid: invalid type: string "
       "\"yes\", expected a boolean."},
      {"stop_recording", R"({"session":-1})",
       "The argument \"session\" of the command \"stop_recording\" is invalid: invalid value: "
       "integer `-1`, expected u64."},
      {"debug_inject_stroke", R"({"points":[[1]]})",
       "The argument \"points\" of the command \"debug_inject_stroke\" is invalid: invalid "
       "length 1, expected struct Point with 2 elements."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(call(c.command, c.args).error(), c.error);
  }
  // None of these failed calls emits an event.
  EXPECT_THAT(app_->event_names(), IsEmpty());
}

TEST_F(Dispatcher, ArgumentsNestedTooDeeplyAreRefusedBeforeAnyReaderSeesThem) {
  add_binding(gesture("Kept"));
  // The three commands take the deep value under different keys (input, settings, json). Each call
  // carries all three keys, so whichever key the command reads meets the deep array, and the
  // refusal names that command.
  const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
  for (const char* command : {"create_binding", "save_settings", "import_config"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(call(command, R"({"input":)" + deep + R"(,"settings":1,"json":""})").error(),
              "The arguments of the command \"" + std::string(command) +
                  "\" are nested more than 64 levels deep.");
  }
  // Sixty-four levels, the outer object included, are still read.
  EXPECT_EQ(call("delete_binding", R"({"id":"x","pad":)" + std::string(63, '[') +
                                       std::string(63, ']') + "}")
                .json(),
            "null");
  // Neither the refused calls nor the delete of the unknown id "x" removed the kept binding.
  EXPECT_EQ(stored_bindings().size(), 1u);
}

TEST_F(Dispatcher, ArgumentsAreDecodedInTableOrder) {
  // Both keys are wrong: the first in the table is the one reported.
  EXPECT_EQ(call("set_binding_enabled", R"({"enabled":3})").error(),
            "The command \"set_binding_enabled\" needs the argument \"id\".");
}

// The drawn shape matches the stored Hook exactly. With excludeId absent or null, the answer names
// Hook with score 1.0. Excluding Hook's own id leaves no colliding binding, so the answer is null.
TEST_F(Dispatcher, AnOptionalArgumentAbsentOrNullIsNone) {
  const std::string id = add_binding(gesture("Hook"));
  const std::string shape = R"([[0,0],[1,0],[1,1],[0.3,0.6],[0.55,0.35],[0,0.8]])";
  const std::string absent = call("check_collision", R"({"points":)" + shape +
                                                         R"(,"rotationInvariant":false})")
                                 .json();
  const std::string null = call("check_collision", R"({"points":)" + shape +
                                                       R"(,"rotationInvariant":false,"excludeId":null})")
                               .json();
  EXPECT_EQ(absent, R"({"name":"Hook","score":1.0})");
  EXPECT_EQ(null, absent);
  EXPECT_EQ(call("check_collision", R"({"points":)" + shape +
                                        R"(,"rotationInvariant":false,"excludeId":")" + id +
                                        R"("})")
                .json(),
            "null");
}

// The unknown member "anything" is skipped, and the call succeeds as if only session were given.
TEST_F(Dispatcher, ExtraMembersAreIgnored) {
  EXPECT_EQ(call("start_recording", R"({"session":7,"anything":[1,2]})").json(), "1");
}

// null carries no members, so get_settings, which takes no arguments, still answers. An array is
// not searched by position, so the url inside it counts as missing.
TEST_F(Dispatcher, ArgumentsThatAreNotAnObjectHaveNoMembers) {
  EXPECT_EQ(call("get_settings", "null").answer.has_value(), true);
  EXPECT_EQ(call("open_external", R"(["https://x"])").error(),
            "The command \"open_external\" needs the argument \"url\".");
}

// json() reads the answer as a success. events_before_answer holds only what was emitted before
// resolve ran, so bindings:changed has to precede the answer.
TEST_F(Dispatcher, TheChangeEventIsEmittedBeforeTheAnswer) {
  const auto called = call("create_binding", R"({"input":)" + input_json(gesture("New")) + "}");
  called.json();
  EXPECT_THAT(called.events_before_answer, ElementsAre("bindings:changed"));
}

// Built without the fixture, so no AppState is managed on the handle.
TEST(DispatcherWithoutState, CommandsThatNeedTheStateAnswerTheStateErrorOthersRun) {
  auto app = std::make_shared<platform::testing::RecordingAppHandle>();
  // send expects the answer to be set by the time invoke_handler returns; optional::value() throws
  // otherwise.
  const auto send = [&app](const char* command, const char* args) {
    std::optional<platform::InvokeAnswer> answer;
    platform::InvokeCall call{.command = command,
                              .args = nlohmann::json::parse(args),
                              .window = "main",
                              .resolve = [&answer](platform::InvokeAnswer a) { answer = a; }};
    EXPECT_TRUE(invoke_handler(app, call));
    return answer.value();
  };
  EXPECT_EQ(send("list_bindings", "{}").error(),
            "No application state (AppState) is registered for the command \"list_bindings\".");
  // The state comes before every named argument.
  EXPECT_EQ(send("delete_binding", "{}").error(),
            "No application state (AppState) is registered for the command \"delete_binding\".");
  // score_shapes and command_warning need no state and still run; two empty shapes score 0.0.
  EXPECT_EQ(send("score_shapes", R"({"drawn":[],"target":[],"rotationInvariant":true})").value(),
            "0.0");
  EXPECT_EQ(send("command_warning", R"({"command":"rm -rf /"})").value(),
            R"("deletes files recursively")");
  EXPECT_THAT(app->event_names(), IsEmpty());
}

}  // namespace
}  // namespace glidemark::app
