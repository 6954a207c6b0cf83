/*
 * Drives the bridge reader with messages from the fixture's page and key, covering accepted calls
 * with default args, the order of refusals, the nesting limit, parts, named_call on broken input,
 * the reply format and the filled-in script. The key text "abcdefghij0123456789" in the messages
 * is the one bridge_script writes for kKey, as the last test shows.
 */
#include "shell/page_bridge.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>

#include "shell/testing/bridge_fixture.h"

namespace glidemark::shell {
namespace {

using testing::kKey;
using testing::kPage;

TEST(ReadBridgeMessage, ReadsACallOfOurOwnPageWithTheKey) {
  const auto call = read_bridge_message(
      R"({"key":"abcdefghij0123456789","command":"get_status","args":{"a":1}})", kPage,
      "glidemark", kKey);
  ASSERT_TRUE(call.has_value()) << call.error();
  EXPECT_EQ(call->command, "get_status");
  EXPECT_EQ(call->args, nlohmann::json({{"a", 1}}));

  // With no args member, the reader supplies an empty object.
  const auto bare = read_bridge_message(R"({"key":"abcdefghij0123456789","command":"x"})",
                                        kPage, "glidemark", kKey);
  ASSERT_TRUE(bare.has_value());
  EXPECT_EQ(bare->args, nlohmann::json::object());
}

TEST(ReadBridgeMessage, RefusesForeignPagesFirstThenUnreadableCallsThenWrongKeys) {
  const std::string good = R"({"key":"abcdefghij0123456789","command":"x","args":{}})";
  struct Case {
    std::string message;
    const char* page;
    const char* error;
  };
  const char* foreign = "Only the program's own pages may call its commands.";
  const char* unreadable = "The page bridge sent a call that could not be read.";
  const char* wrong_key = "The call did not carry the window's invoke key.";
  const Case cases[] = {
      {good, "https://example.com/", foreign},
      {good, "about:blank", foreign},
      {good, "glidemarkx://localhost/index.html", foreign},
      {good, "glidemark:", foreign},
      {"not json", "https://example.com/", foreign},
      {"not json", kPage, unreadable},
      {R"(["x"])", kPage, unreadable},
      {R"({"key":"abcdefghij0123456789"})", kPage, unreadable},
      {R"({"key":1,"command":"x"})", kPage, unreadable},
      {R"({"key":"00000000000000000000","command":"x"})", kPage, wrong_key},
      {R"({"key":"abcdefghij012345678","command":"x"})", kPage, wrong_key},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message + " from " + c.page);
    const auto call = read_bridge_message(c.message, c.page, "glidemark", kKey);
    ASSERT_FALSE(call.has_value());
    EXPECT_EQ(call.error(), c.error);
  }
}

// Arguments nested `depth` levels deep: arrays inside arrays.
std::string message_with_args_nested(std::size_t depth) {
  // For a depth of 3 the args are [[[]]].
  return R"({"key":"abcdefghij0123456789","command":"x","args":)" + std::string(depth, '[') +
         std::string(depth, ']') + "}";
}

TEST(ReadBridgeMessage, RefusesArgumentsNestedBeyondTheLimitWithoutCrashing) {
  // Args 64 levels deep under the message object are the deepest accepted, matching the reader's
  // limit of kMaxJsonNesting + 1 counted from the top.
  const auto deepest = read_bridge_message(message_with_args_nested(64), kPage, "glidemark", kKey);
  ASSERT_TRUE(deepest.has_value()) << deepest.error();
  // A depth one past the limit and a depth far beyond it get the same refusal.
  for (const std::size_t depth : {std::size_t{65}, std::size_t{100'000}}) {
    SCOPED_TRACE(depth);
    const auto call =
        read_bridge_message(message_with_args_nested(depth), kPage, "glidemark", kKey);
    ASSERT_FALSE(call.has_value());
    EXPECT_EQ(call.error(), "The page bridge sent a call nested more than 64 levels deep.");
  }
}

TEST(ReadBridgeMessage, ReadsAPartOfALongerCallAsAPartOnly) {
  // The part's text is an escaped slice of another call's JSON, here the four characters {"ke, at
  // index 1 of call 3.
  const std::string part =
      R"({"key":"abcdefghij0123456789","part":3,"index":1,"text":"{\"ke","last":false})";
  const auto read = read_bridge_message_or_part(part, kPage, "glidemark", kKey);
  ASSERT_TRUE(read.has_value()) << read.error();
  const auto* piece = std::get_if<BridgePart>(&*read);
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->call, 3u);
  EXPECT_EQ(piece->index, 1u);
  EXPECT_EQ(piece->text, R"({"ke)");
  EXPECT_FALSE(piece->last);

  const char* unreadable = "The page bridge sent a call that could not be read.";
  // The same well-formed part is refused as unreadable when it comes through read_bridge_message.
  EXPECT_EQ(read_bridge_message(part, kPage, "glidemark", kKey).error(), unreadable);
  // Each message here breaks one part rule: no last, a negative part, a fractional index, or a
  // text that is an array.
  for (const char* other : {
           R"({"key":"abcdefghij0123456789","part":3,"index":1,"text":"x"})",
           R"({"key":"abcdefghij0123456789","part":-3,"index":1,"text":"x","last":true})",
           R"({"key":"abcdefghij0123456789","part":3,"index":1.5,"text":"x","last":true})",
           R"({"key":"abcdefghij0123456789","part":3,"index":1,"text":["x"],"last":true})",
       }) {
    SCOPED_TRACE(other);
    const auto refused = read_bridge_message_or_part(other, kPage, "glidemark", kKey);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), unreadable);
  }
}

TEST(NamedCall, ReadsTheTopLevelPartAsFarAsTheMessageCanBeRead) {
  struct Case {
    const char* message;
    std::optional<std::uint64_t> named;
  };
  // A call is named when "part" is read before a lone surrogate, a cut-off string or a wrong-typed
  // text. Nothing is named when "part" sits inside args, is negative, follows a refused string,
  // sits in an array, or the text is not JSON or empty.
  const Case cases[] = {
      {R"({"key":"x","part":3,"index":1,"text":"a","last":false})", 3},
      // Named before the text breaks off or holds what the reader refuses.
      {R"({"key":"x","part":7,"index":1,"text":"\ud800","last":false})", 7},
      {R"({"key":"x","part":7,"index":1,"text":"abc)", 7},
      {R"({"key":"x","part":2,"index":1,"text":5,"last":false})", 2},
      {R"({"key":"x","command":"list_bindings","args":{"part":4}})", std::nullopt},
      {R"({"key":"x","part":-1,"index":1})", std::nullopt},
      {R"({"key":"x","text":"\ud800","part":7})", std::nullopt},
      {R"([{"part":1}])", std::nullopt},
      {"not json", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(named_call(c.message), c.named);
  }
}

TEST(BridgeReply, CarriesTheAnswerTextOrTheErrorText) {
  // The answer text is carried as a JSON string, so its quotes come back escaped.
  EXPECT_EQ(bridge_reply(std::string(R"({"a":[1,2]})")), R"({"ok":"{\"a\":[1,2]}"})");
  EXPECT_EQ(bridge_reply(std::unexpected(std::string("That gesture no longer exists."))),
            R"({"error":"That gesture no longer exists."})");
}

TEST(BridgeScript, CarriesTheKeyAsJsonAndNoMarkLeft) {
  const std::string script = bridge_script(kKey);
  // The configuration replaces the mark as one compact JSON object.
  EXPECT_NE(script.find(R"({"handler":"shell","key":"abcdefghij0123456789"})"),
            std::string::npos);
  // Nothing of the mark is left once it has been replaced.
  EXPECT_EQ(script.find("@shell-config"), std::string::npos);
}

}  // namespace
}  // namespace glidemark::shell
