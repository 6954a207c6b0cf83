/*
 * Builds the bridge script by replacing a marker with the handler name and key as JSON. Reads page
 * messages with checks in a fixed order: the page's scheme, a parse that cannot throw, a nesting
 * limit, the shape of a whole call or of one part, and last the key through invoke_key_matches.
 * read_bridge_message keeps only whole calls. named_call reads with a SAX reader that stops at the
 * top-level "part" number, so a message refused later can still be tied to its call. bridge_reply
 * wraps an answer or an error as the JSON the script reads.
 */
#include "shell/page_bridge.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/json_nesting.h"
#include "shell/bridge_resources.h"
#include "shell/invoke_key.h"

namespace glidemark::shell {

namespace {
// The whole mark, both the comment and the null after it, is replaced, so the configuration object
// stands where the null stood.
constexpr std::string_view kConfigMark = "/*@shell-config*/ null";

// Reads a message up to the top-level "part" member's value, or to where the text breaks off.
class NamedCallReader final : public nlohmann::json_sax<nlohmann::json> {
 public:
  // Set once the unsigned number right after a top-level "part" key is read; otherwise it stays
  // empty.
  std::optional<std::uint64_t> named;

  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t) override { return value(); }
  bool number_unsigned(number_unsigned_t number) override {
    // Found: the rest of the message need not be read.
    if (at_part_) named = number;
    // Returning false once the number is found stops the parse there.
    return value() && !named;
  }
  bool number_float(number_float_t, const string_t&) override { return value(); }
  bool string(string_t&) override { return value(); }
  bool binary(binary_t&) override { return value(); }
  bool start_object(std::size_t) override { return open(); }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(); }
  bool end_array() override { return close(); }
  bool key(string_t& name) override {
    // Only keys of the outermost object count, because depth_ is 1 inside it. In [{"part":1}] the
    // array puts the object at depth 2, so nothing is named.
    at_part_ = depth_ == 1 && name == "part";
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    // Stopping on an error keeps whatever `named` already holds, so a "part" read before the text
    // breaks off still counts.
    return false;
  }

 private:
  // Every value clears at_part_, so only the value right after the key can be taken. A negative
  // part arrives through number_integer and is passed over.
  bool value() {
    at_part_ = false;
    return true;
  }
  // Opening a container also counts as the value, so "part":{...} names nothing.
  bool open() {
    ++depth_;
    return value();
  }
  bool close() {
    --depth_;
    return true;
  }

  std::size_t depth_ = 0;
  bool at_part_ = false;
};

}  // namespace

bool is_own_page(std::string_view uri, std::string_view scheme) {
  return uri.size() > scheme.size() + 3 && uri.starts_with(scheme) &&
         uri.substr(scheme.size(), 3) == "://";
}

std::string bridge_script(std::string_view key) {
  auto source = bridge_resources().lookup("/bridge.js");
  // A missing resource reads as an empty script, which then fails the mark check below.
  std::string script = source ? std::string(source->begin(), source->end()) : std::string();
  const auto mark = script.find(kConfigMark);
  if (mark == std::string::npos) {
    std::fputs("[glidemark] the embedded page bridge has no configuration mark\n", stderr);
    std::abort();
  }
  // dump writes the key as an escaped JSON string.
  const nlohmann::json config = {{"handler", kBridgeHandler}, {"key", key}};
  script.replace(mark, kConfigMark.size(), config.dump());
  return script;
}

std::expected<BridgeMessage, std::string> read_bridge_message_or_part(std::string_view message,
                                                                     std::string_view page_uri,
                                                                     std::string_view scheme,
                                                                     std::string_view key) {
  // The page is checked before parsing, so a foreign page gets this refusal whatever text it sent.
  if (!is_own_page(page_uri, scheme)) {
    return std::unexpected("Only the program's own pages may call its commands.");
  }
  // Invalid JSON yields a discarded value instead of an exception. That value is not an object, so
  // every member below is null and the message counts as unreadable.
  auto parsed = nlohmann::json::parse(message, nullptr, /*allow_exceptions=*/false);
  // The message itself is one level; its arguments may take the rest.
  if (platform::nests_deeper_than(parsed, platform::kMaxJsonNesting + 1)) {
    return std::unexpected("The page bridge sent a call nested more than " +
                           std::to_string(platform::kMaxJsonNesting) + " levels deep.");
  }
  // contains is checked first because operator[] on a non-const json would insert a missing
  // member.
  const auto member = [&](const char* name) {
    return parsed.is_object() && parsed.contains(name) ? &parsed[name] : nullptr;
  };
  const auto* sent_key = member("key");
  const auto* command = member("command");
  const auto* part = member("part");
  const auto* index = member("index");
  auto* text = member("text");
  const auto* last = member("last");
  const bool keyed = sent_key && sent_key->is_string();
  const bool is_call = keyed && command && command->is_string();
  // A message holding a command is a call even if it also has part members. A part needs all four
  // of its members with exact types, so a negative part or a fractional index is refused.
  const bool is_part = keyed && !command && part && part->is_number_unsigned() && index &&
                       index->is_number_unsigned() && text && text->is_string() && last &&
                       last->is_boolean();
  if (!is_call && !is_part) {
    return std::unexpected("The page bridge sent a call that could not be read.");
  }
  // The key is compared only once the shape is known, so a message whose key is not a string is
  // reported as unreadable rather than as a wrong key.
  if (!invoke_key_matches(key, sent_key->get_ref<const std::string&>())) {
    return std::unexpected("The call did not carry the window's invoke key.");
  }
  if (is_part) {
    // The text is moved out of `parsed`, which is not read again.
    return BridgePart{.call = part->get<std::uint64_t>(),
                      .index = index->get<std::uint64_t>(),
                      .text = std::move(text->get_ref<std::string&>()),
                      .last = last->get<bool>()};
  }
  BridgeCall call;
  call.command = command->get<std::string>();
  if (parsed.contains("args")) {
    // args are kept with whatever JSON type they have, not only objects.
    call.args = std::move(parsed["args"]);
  } else {
    call.args = nlohmann::json::object();
  }
  return call;
}

std::expected<BridgeCall, std::string> read_bridge_message(std::string_view message,
                                                           std::string_view page_uri,
                                                           std::string_view scheme,
                                                           std::string_view key) {
  auto read = read_bridge_message_or_part(message, page_uri, scheme, key);
  if (!read) return std::unexpected(std::move(read.error()));
  if (auto* call = std::get_if<BridgeCall>(&*read)) return std::move(*call);
  // A part is never a whole call.
  return std::unexpected("The page bridge sent a call that could not be read.");
}

std::optional<std::uint64_t> named_call(std::string_view message) {
  NamedCallReader reader;
  (void)nlohmann::json::sax_parse(message, &reader);
  return reader.named;
}

std::string bridge_reply(const platform::InvokeAnswer& answer) {
  // The answer goes in as a JSON string, so answer text {"a":[1,2]} arrives escaped as
  // "{\"a\":[1,2]}".
  const nlohmann::json reply = answer ? nlohmann::json{{"ok", *answer}}
                                      : nlohmann::json{{"error", answer.error()}};
  return reply.dump();
}

}  // namespace glidemark::shell
