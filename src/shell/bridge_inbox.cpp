/*
 * Sorts each message from a page into one of three kinds: a whole call, a part of a call, or a
 * long message. Shell operations, and commands with nothing ahead of them, go straight to handle_;
 * any other command takes a Slot at the back of state_->order. Parts collect in an Assembly keyed
 * by window and call number. A long message, and an assembly once its last part arrives, is joined
 * and read on the Elsewhere thread; Home then brings the result back to fill its slot. release
 * hands slots on from the front of the order only once they are read, which keeps commands in the
 * order they began to arrive. A single After timer watches the silence, and it is cancelled once
 * no assembly remains.
 */
#include "shell/bridge_inbox.h"

#include <algorithm>
#include <variant>

#include "shell/capabilities.h"

namespace glidemark::shell {

namespace {
// These texts go back to the page as the error answer to the refused message.
constexpr const char* kPartOutOfOrder = "The page bridge sent part of a call out of order.";
constexpr const char* kTooManyCalls = "The page bridge has too many calls still coming in parts.";
constexpr const char* kTooManyBytes = "The page bridge's calls still coming in parts are too long.";
constexpr const char* kPartsStopped =
    "The page bridge gave up on a call whose parts stopped coming.";
}  // namespace

BridgeInbox::BridgeInbox(std::string scheme, std::string key, Elsewhere elsewhere, Home home,
                         Handle handle, Clock clock, After after, BridgeInboxBounds bounds)
    : scheme_(std::move(scheme)),
      key_(std::move(key)),
      elsewhere_(std::move(elsewhere)),
      home_(std::move(home)),
      handle_(std::move(handle)),
      timing_{.clock = std::move(clock), .after = std::move(after), .bounds = bounds},
      state_(std::make_shared<State>()) {}

BridgeInbox::~BridgeInbox() {
  // exchange clears the member before calling it, so Cancel runs at most once and no silence check
  // runs after the inbox is gone.
  if (state_->cancel_check) std::exchange(state_->cancel_check, nullptr)();
}

void BridgeInbox::receive(const std::string& window, std::string message, std::string page_uri,
                          Reply reply) {
  // A long message takes its place in the order before it is read, even when it turns out to be a
  // shell operation, and is read whole as a single-part message.
  if (message.size() > kLongBridgeMessage) {
    auto slot = std::make_shared<Slot>(Slot{.window = window, .reply = std::move(reply)});
    state_->order.push_back(slot);
    std::vector<std::string> whole;
    whole.push_back(std::move(message));
    read_elsewhere(std::move(slot), std::move(whole), std::move(page_uri));
    return;
  }
  auto read = read_bridge_message_or_part(message, page_uri, scheme_, key_);
  if (!read) {
    reply(std::unexpected(std::move(read.error())));
    // A refused message that still names a call ends that call, because the bridge sends no more
    // of it; the commands that call held back are released.
    if (auto named = named_call(message)) end_call(state_, handle_, {window, *named});
    return;
  }
  if (auto* part = std::get_if<BridgePart>(&*read)) {
    receive_part(window, std::move(*part), std::move(page_uri), std::move(reply));
    return;
  }
  auto& call = std::get<BridgeCall>(*read);
  // A window's own operations need not wait for the program's commands.
  if (is_shell_operation(call.command) || state_->order.empty()) {
    handle_(window, std::move(call), std::move(reply));
    return;
  }
  state_->order.push_back(std::make_shared<Slot>(
      Slot{.window = window, .reply = std::move(reply), .read = std::move(call)}));
}

void BridgeInbox::receive_part(const std::string& window, BridgePart part, std::string page_uri,
                               Reply reply) {
  CallId id{window, part.call};
  auto found = state_->assemblies.find(id);
  // Only index 0 opens a call. Its slot enters the order now, so the call keeps the place of its
  // first part even though it finishes later.
  if (found == state_->assemblies.end() && part.index == 0) {
    if (state_->assemblies.size() >= timing_.bounds.calls) {
      reply(std::unexpected(kTooManyCalls));
      return;
    }
    // The call takes its place in the order with its first part.
    auto slot = std::make_shared<Slot>(Slot{.window = window});
    state_->order.push_back(slot);
    found = state_->assemblies.emplace(id, Assembly{.slot = std::move(slot)}).first;
  } else if (found == state_->assemblies.end() || part.index != found->second.next_index) {
    auto& given_up = state_->given_up;
    const auto gone = std::find(given_up.begin(), given_up.end(), id);
    if (gone != given_up.end()) {
      given_up.erase(gone);
      reply(std::unexpected(kPartsStopped));
      return;
    }
    end_call(state_, handle_, id);
    reply(std::unexpected(kPartOutOfOrder));
    return;
  }
  // Written as a subtraction so the sum cannot overflow. held_bytes never exceeds bytes, since
  // every kept part passed this test. With bytes 150 and 90 held, a 70-byte part exceeds the 60
  // left: it is refused, and its call ends.
  if (part.text.size() > timing_.bounds.bytes - state_->held_bytes) {
    end_call(state_, handle_, id);
    reply(std::unexpected(kTooManyBytes));
    return;
  }
  Assembly& assembly = found->second;
  state_->held_bytes += part.text.size();
  assembly.bytes += part.text.size();
  assembly.parts.push_back(std::move(part.text));
  ++assembly.next_index;
  if (!part.last) {
    // The "null" answer acknowledges the part, so the bridge sends the next one; watch makes sure
    // a silence check is waiting.
    assembly.last_part = timing_.clock();
    watch(state_, handle_, timing_);
    reply("null");
    return;
  }
  // The slot and parts are moved out before close erases the assembly. The last part's reply
  // answers the whole call.
  auto slot = std::move(assembly.slot);
  slot->reply = std::move(reply);
  auto parts = std::move(assembly.parts);
  close(*state_, found);
  read_elsewhere(std::move(slot), std::move(parts), std::move(page_uri));
}

void BridgeInbox::read_elsewhere(std::shared_ptr<Slot> slot, std::vector<std::string> parts,
                                 std::string page_uri) {
  elsewhere_([state = state_, handle = handle_, home = home_, scheme = scheme_, key = key_,
              slot = std::move(slot), parts = std::move(parts),
              page_uri = std::move(page_uri)]() mutable {
    std::string message;
    const bool one_message = parts.size() == 1;
    if (one_message) {
      message = std::move(parts.front());
    } else {
      std::size_t length = 0;
      for (const std::string& part : parts) length += part.size();
      message.reserve(length);
      for (const std::string& part : parts) message += part;
    }
    // The texts go here too, not on the main thread.
    std::vector<std::string>().swap(parts);
    auto read = read_bridge_message(message, page_uri, scheme, key);
    // A long message refused that was a part of a call (no part of the bridge's is this long)
    // ends that call.
    const std::optional<std::uint64_t> named =
        read || !one_message ? std::nullopt : named_call(message);
    std::string().swap(message);
    // The slot and State are touched only here, on the main thread, and release then hands on
    // whatever this read unblocked.
    home([state, handle, slot, read = std::move(read), named]() mutable {
      slot->read = std::move(read);
      if (named) end_call(state, handle, {slot->window, *named});
      release(state, handle);
    });
  });
}

std::map<BridgeInbox::CallId, BridgeInbox::Assembly>::iterator BridgeInbox::drop(
    State& state, std::map<CallId, Assembly>::iterator call) {
  // Read, with nobody to answer: the calls behind it may go.
  call->second.slot->read = std::unexpected(std::string());
  return close(state, call);
}

std::map<BridgeInbox::CallId, BridgeInbox::Assembly>::iterator BridgeInbox::close(
    State& state, std::map<CallId, Assembly>::iterator call) {
  state.held_bytes -= call->second.bytes;
  auto next = state.assemblies.erase(call);
  if (state.assemblies.empty() && state.cancel_check) std::exchange(state.cancel_check, nullptr)();
  return next;
}

void BridgeInbox::watch(const std::shared_ptr<State>& state, const Handle& handle,
                        const Timing& timing) {
  if (state->cancel_check || state->assemblies.empty()) return;
  // With the oldest last part at t=0, a silence of 10 s and now at 9.999 s, the delay is 1 ms.
  // ceil keeps the check from firing early, and max gives 0 when the check is already overdue.
  auto oldest = state->assemblies.begin()->second.last_part;
  for (const auto& [id, assembly] : state->assemblies) {
    oldest = std::min(oldest, assembly.last_part);
  }
  const auto due = oldest + timing.bounds.silence - timing.clock();
  const auto delay =
      std::max(std::chrono::milliseconds(0), std::chrono::ceil<std::chrono::milliseconds>(due));
  state->cancel_check = timing.after(delay, [state, handle, timing] {
    // Cleared first, so that watch can schedule the next check and close does not cancel a task
    // that is already running.
    state->cancel_check = nullptr;
    check(state, handle, timing);
  });
}

void BridgeInbox::check(const std::shared_ptr<State>& state, const Handle& handle,
                        const Timing& timing) {
  const auto now = timing.clock();
  bool dropped = false;
  for (auto it = state->assemblies.begin(); it != state->assemblies.end();) {
    // A call silent for exactly the bound is given up, not kept.
    if (now - it->second.last_part < timing.bounds.silence) {
      ++it;
      continue;
    }
    state->given_up.push_back(it->first);
    // given_up keeps at most bounds.calls entries; the oldest is forgotten first.
    if (state->given_up.size() > timing.bounds.calls) state->given_up.pop_front();
    it = drop(*state, it);
    dropped = true;
  }
  if (dropped) release(state, handle);
  watch(state, handle, timing);
}

void BridgeInbox::end_call(const std::shared_ptr<State>& state, const Handle& handle,
                           const CallId& id) {
  auto found = state->assemblies.find(id);
  if (found == state->assemblies.end()) return;
  drop(*state, found);
  release(state, handle);
}

void BridgeInbox::release(const std::shared_ptr<State>& state, const Handle& handle) {
  // Stops at the first unread slot, so no call overtakes one that began arriving before it.
  while (!state->order.empty() && state->order.front()->read) {
    const std::shared_ptr<Slot> slot = std::move(state->order.front());
    state->order.pop_front();
    if (!slot->reply) continue;
    if (!*slot->read) {
      slot->reply(std::unexpected(std::move(slot->read->error())));
    } else {
      handle(slot->window, std::move(**slot->read), std::move(slot->reply));
    }
  }
}

void BridgeInbox::page_changed(const std::string& window) {
  bool dropped = false;
  for (auto it = state_->assemblies.begin(); it != state_->assemblies.end();) {
    if (it->first.first != window) {
      ++it;
      continue;
    }
    it = drop(*state_, it);
    dropped = true;
  }
  // The next page in this window is told nothing about calls the old page gave up on.
  std::erase_if(state_->given_up, [&](const CallId& id) { return id.first == window; });
  if (dropped) release(state_, handle_);
}

}  // namespace glidemark::shell
