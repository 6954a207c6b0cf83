// One bridge call waiting for its answer: it holds the page's reply handle until the program
// answers, from any thread. The first answer wins; a call released without one is answered
// with an error, so the page's promise always settles. WebKit is touched on the main thread only.
#pragma once

#include <webkit2/webkit2.h>

#include <atomic>

#include "platform/invoke.h"

namespace glidemark::shell {

class PendingReply {
 public:
  // Takes a reference of `reply` and of `context` (the script context the call came from).
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context);
  ~PendingReply();
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  // Sends `answer` to the page unless an answer went already. Any thread.
  void answer(const platform::InvokeAnswer& answer);

 private:
  std::atomic<bool> answered_{false};
  // Set once at construction; released by the one answer.
  WebKitScriptMessageReply* const reply_;
  JSCContext* const context_;
};

}  // namespace glidemark::shell
