// One bridge call waiting for its answer: it holds the page's reply handle until the program
// answers, from any thread. The first answer wins; a call released without one is answered
// with an error, so the page's promise always settles. It holds no script context: the answer
// travels as the reply's error message (see pending_reply.cpp). WebKit is touched,
// and the reply handle released, on the main thread only.
#pragma once

#include <webkit2/webkit2.h>

#include <atomic>

#include "platform/invoke.h"

namespace glidemark::shell {

class PendingReply {
 public:
  // Takes a reference of `reply`. Main thread.
  explicit PendingReply(WebKitScriptMessageReply* reply);
  ~PendingReply();
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  // Sends `answer` to the page unless an answer went already. Any thread.
  void answer(const platform::InvokeAnswer& answer);

 private:
  std::atomic<bool> answered_{false};
  // Set once at construction; released by the one answer, on the main thread.
  WebKitScriptMessageReply* const reply_;
};

}  // namespace glidemark::shell
