// The native half of the page bridge (bridge/bridge.js): the script a window's pages get, how a
// message from a page is read and checked, and how an answer travels back. Pure; any thread
// may call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/invoke.h"

namespace glidemark::shell {

// The name of the script message handler the bridge posts to.
inline constexpr const char* kBridgeHandler = "shell";

struct BridgeCall {
  std::string command;
  nlohmann::json args;
};

// One piece of a call whose message is too long to cross in one: the bridge sends the call's
// JSON text in consecutive parts {key, part, index, text, last}, `part` naming the call among
// the page's, `index` counting from 0, `last` true on the final one.
struct BridgePart {
  std::uint64_t call = 0;
  std::uint64_t index = 0;
  std::string text;
  bool last = false;
};

using BridgeMessage = std::variant<BridgeCall, BridgePart>;

// Messages longer than this (bytes) are read away from the main thread. The bridge's parts stay
// below it: at most 262,144 UTF-16 units of text, at most three bytes each once escaped.
inline constexpr std::size_t kLongBridgeMessage = 1024 * 1024;

// Whether `uri` is a page of the shell's own scheme ("glidemark://...").
[[nodiscard]] bool is_own_page(std::string_view uri, std::string_view scheme);

// The bridge script with its configuration (the handler name and `key`) filled in as JSON.
[[nodiscard]] std::string bridge_script(std::string_view key);

// Reads one message, the JSON text {key, command, args}, sent by the page shown at `page_uri`.
// Refused, with the error the page's call fails with: a page not of `scheme` (checked first,
// whatever the message holds), a message that is not such an object or nests deeper than
// platform::kMaxJsonNesting levels below it, a key other than `key`.
// Absent args read as an empty object.
[[nodiscard]] std::expected<BridgeCall, std::string> read_bridge_message(
    std::string_view message, std::string_view page_uri, std::string_view scheme,
    std::string_view key);

// As read_bridge_message, and a part of a longer call as well; a part's checks and errors are
// those of a call (the page, then a readable object, then the key).
[[nodiscard]] std::expected<BridgeMessage, std::string> read_bridge_message_or_part(
    std::string_view message, std::string_view page_uri, std::string_view scheme,
    std::string_view key);

// The call a message names as its part (a "part" member of the top-level object holding a
// whole number), read only as far as the message can be read: a refused part still tells which
// call it belonged to. None when the message names none before it ends or breaks off.
[[nodiscard]] std::optional<std::uint64_t> named_call(std::string_view message);

// The reply the bridge script reads: {"ok": "<answer JSON>"} or {"error": "<text>"}.
[[nodiscard]] std::string bridge_reply(const platform::InvokeAnswer& answer);

}  // namespace glidemark::shell
