#include "shell/pending_reply.h"

#include <string>

#include "shell/main_thread.h"
#include "shell/page_bridge.h"

namespace glidemark::shell {

namespace {

// Runs on the main thread; consumes the reference. The answer travels as the reply's error
// message, the one form of reply that needs no script value: a value lives in a script context,
// and the message's own context is WebKit's, which WebKit lets go once no message came for a few
// seconds. Holding it for a late answer made our release the last one, so the teardown of that
// whole script engine ran inside the answer; a context of the program's own for the answers'
// values crashed the program within a few calls. The bridge script reads the rejection's message
// as the reply.
void send(WebKitScriptMessageReply* reply, const std::string& text) {
  webkit_script_message_reply_return_error_message(reply, text.c_str());
  webkit_script_message_reply_unref(reply);
}

}  // namespace

PendingReply::PendingReply(WebKitScriptMessageReply* reply)
    : reply_(webkit_script_message_reply_ref(reply)) {}

PendingReply::~PendingReply() {
  answer(std::unexpected("The program released this call without answering it."));
}

void PendingReply::answer(const platform::InvokeAnswer& answer) {
  if (answered_.exchange(true)) return;
  std::string text = bridge_reply(answer);
  if (on_main_thread()) {
    send(reply_, text);
    return;
  }
  post_to_main_thread([reply = reply_, text = std::move(text)] { send(reply, text); });
}

}  // namespace glidemark::shell
