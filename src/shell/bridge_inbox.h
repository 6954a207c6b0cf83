// Where the pages' bridge messages arrive, on the main thread, and leave as checked calls. A
// short message is read at once; a long one, and a call that came in parts (page_bridge.h), is
// read away from the main thread, so a window's own operations are answered meanwhile. The
// program's commands leave in the order their messages began to arrive, each after the ones
// before it; shell operations leave as soon as they are read. Every message is checked (the
// page, then the invoke key) before its call leaves, a part before it is kept. A refused part
// ends the call it names, as an out-of-order part does: the bridge sends no more of a call once
// a part of it is refused, so the calls behind it go. The calls still coming in parts are
// bounded, over all windows, by their number and by the bytes of text they hold: a first part
// beyond the number, or a part beyond the bytes, is refused and ends its call. A call whose next
// part has not come within the silence bound is given up (its page's script broke or hangs): it
// holds nothing back and no text any more, and its next part, should it come after all, is told
// so. The silence is checked on the main thread, by a wait that exists only while a call is open.
#pragma once

#include <chrono>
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
// at once; the number is far more than the pages send side by side. The silence is the longest
// wait for a call's next part since its last one: the bridge sends the next part as soon as the
// last one is acknowledged, a round trip of milliseconds, so ten seconds leaves a slow page on a
// loaded machine a wide margin.
struct BridgeInboxBounds {
  std::size_t calls = 16;
  std::size_t bytes = 256 * 1024 * 1024;
  std::chrono::milliseconds silence = std::chrono::seconds(10);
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
  // The monotonic clock (steady_clock::now in the program).
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  // Cancels a task `After` scheduled; called at most once, on the main thread, before it ran.
  using Cancel = std::function<void()>;
  // Runs a task on the main thread once `delay` has passed (after the caller returned).
  using After = std::function<Cancel(std::chrono::milliseconds delay, std::function<void()> task)>;

  BridgeInbox(std::string scheme, std::string key, Elsewhere elsewhere, Home home, Handle handle,
              Clock clock, After after, BridgeInboxBounds bounds = {});
  BridgeInbox(const BridgeInbox&) = delete;
  BridgeInbox& operator=(const BridgeInbox&) = delete;
  // Cancels the check of the silence, if one waits. Main thread.
  ~BridgeInbox();

  // Takes one message that the page at `page_uri` of `window` sent. Main thread.
  void receive(const std::string& window, std::string message, std::string page_uri,
               Reply reply);

  // The window shows another page: its calls still coming in parts are dropped (their pages
  // are gone, and are told nothing) and no longer hold back the calls behind them. Main thread.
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
    std::chrono::steady_clock::time_point last_part = {};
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
    // Cancels the check of the silence while one waits.
    Cancel cancel_check = {};
    // The latest calls given up for their silence whose next part has not come, at most as
    // many as calls may be open: that part is told why its call is gone.
    std::deque<CallId> given_up = {};
  };
  // What the check of the silence needs; set once at construction.
  struct Timing {
    Clock clock;
    After after;
    BridgeInboxBounds bounds;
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
  // A call no longer coming in parts: its text is no longer held, and once no call is open, the
  // check of the silence no longer waits. Answers the iterator after it.
  static std::map<CallId, Assembly>::iterator close(State& state,
                                                    std::map<CallId, Assembly>::iterator call);
  // Has the silence checked when the open call heard from longest ago reaches the bound, unless
  // a check waits already or no call is open.
  static void watch(const std::shared_ptr<State>& state, const Handle& handle,
                    const Timing& timing);
  // Gives up the calls silent for the bound, hands on the calls they held back, and watches the
  // others.
  static void check(const std::shared_ptr<State>& state, const Handle& handle,
                    const Timing& timing);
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
  const Timing timing_;
  // Shared with the reads under way, which may end after the inbox.
  const std::shared_ptr<State> state_;
};

}  // namespace glidemark::shell
