// Where the pages' bridge messages arrive, on the main thread, and leave as checked calls. A
// short message is read at once; a long one, and a call that came in parts (page_bridge.h), is
// read away from the main thread, so a window's own operations are answered meanwhile. The
// program's commands leave in the order their messages began to arrive, each after the ones
// before it; shell operations leave as soon as they are read. Every message is checked (the
// page, then the invoke key) before its call leaves, a part before it is kept. A refused part
// ends the call it names, as an out-of-order part does: the bridge sends no more of a call once
// a part of it is refused, so the calls behind it go. The calls still coming in parts are
// bounded, over all windows, by their number and by the bytes of text they hold: a first part
// beyond the number, or a part beyond the bytes, is refused and ends its call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/invoke.h"
#include "shell/page_bridge.h"

namespace glidemark::shell {

// The bounds of the calls still coming in parts. The bytes leave room for two calls of 100 MB
// at once; the number is far more than the pages send side by side.
struct BridgeInboxBounds {
  std::size_t calls = 16;
  std::size_t bytes = 256 * 1024 * 1024;
};

class BridgeInbox {
 public:
  // Answers the message it came with: at most once, from the main thread.
  using Reply = std::function<void(platform::InvokeAnswer)>;
  // Runs a task on another thread.
  using Elsewhere = std::function<void(std::function<void()>)>;
  // Runs a task on the main thread later (after the caller returned).
  using Home = std::function<void(std::function<void()>)>;
  // Takes a call that passed the checks, with the label of the window that sent it.
  using Handle = std::function<void(const std::string& window, BridgeCall call, Reply reply)>;

  BridgeInbox(std::string scheme, std::string key, Elsewhere elsewhere, Home home,
              Handle handle, BridgeInboxBounds bounds = {});
  BridgeInbox(const BridgeInbox&) = delete;
  BridgeInbox& operator=(const BridgeInbox&) = delete;

  // Takes one message that the page at `page_uri` of `window` sent. Main thread.
  void receive(const std::string& window, std::string message, std::string page_uri,
               Reply reply);

  // The window shows another page: its calls still coming in parts are dropped (their pages
  // are gone) and no longer hold back the calls behind them. Main thread.
  void page_changed(const std::string& window);

 private:
  // One call in arrival order: read, being read, or still coming in parts.
  struct Slot {
    std::string window;
    // Set once the call has arrived whole; empty while its parts come.
    Reply reply = {};
    std::optional<std::expected<BridgeCall, std::string>> read = {};
  };
  // A call coming in parts, kept apart: joined on the other thread, so that no growing copy of
  // the whole text is made on the main thread.
  struct Assembly {
    std::vector<std::string> parts = {};
    std::size_t bytes = 0;
    std::uint64_t next_index = 0;
    std::shared_ptr<Slot> slot = {};
  };
  // A call in parts: the window that sends it and the number its parts carry.
  using CallId = std::pair<std::string, std::uint64_t>;
  struct State {
    // Main thread only.
    std::deque<std::shared_ptr<Slot>> order;
    std::map<CallId, Assembly> assemblies;
    // The bytes of text the assemblies hold.
    std::size_t held_bytes = 0;
  };

  void receive_part(const std::string& window, BridgePart part, std::string page_uri,
                    Reply reply);
  // Reads the message made of `parts` on another thread into `slot`, then lets the calls go
  // that may.
  void read_elsewhere(std::shared_ptr<Slot> slot, std::vector<std::string> parts,
                      std::string page_uri);
  // A call whose parts stopped coming: it no longer holds back the calls behind it, nor holds
  // its text. Answers the iterator after it.
  static std::map<CallId, Assembly>::iterator drop(State& state,
                                                   std::map<CallId, Assembly>::iterator call);
  // Drops the call `id` if it is still coming in parts and hands on the calls it held back.
  static void end_call(const std::shared_ptr<State>& state, const Handle& handle,
                       const CallId& id);
  // Hands on the read calls at the front of the order.
  static void release(const std::shared_ptr<State>& state, const Handle& handle);

  // Set once at construction.
  const std::string scheme_;
  const std::string key_;
  const Elsewhere elsewhere_;
  const Home home_;
  const Handle handle_;
  const BridgeInboxBounds bounds_;
  // Shared with the reads under way, which may end after the inbox.
  const std::shared_ptr<State> state_;
};

}  // namespace glidemark::shell
