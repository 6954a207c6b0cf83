#include "shell/pending_reply.h"

#include <string>

#include "shell/main_thread.h"
#include "shell/page_bridge.h"

namespace glidemark::shell {

namespace {

// Runs on the main thread; consumes the references.
void send(WebKitScriptMessageReply* reply, JSCContext* context, const std::string& text) {
  JSCValue* value = jsc_value_new_string(context, text.c_str());
  webkit_script_message_reply_return_value(reply, value);
  g_object_unref(value);
  webkit_script_message_reply_unref(reply);
  g_object_unref(context);
}

}  // namespace

PendingReply::PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
    : reply_(webkit_script_message_reply_ref(reply)),
      context_(JSC_CONTEXT(g_object_ref(context))) {}

PendingReply::~PendingReply() {
  answer(std::unexpected("The program released this call without answering it."));
}

void PendingReply::answer(const platform::InvokeAnswer& answer) {
  if (answered_.exchange(true)) return;
  std::string text = bridge_reply(answer);
  if (on_main_thread()) {
    send(reply_, context_, text);
    return;
  }
  post_to_main_thread([reply = reply_, context = context_, text = std::move(text)] {
    send(reply, context, text);
  });
}

}  // namespace glidemark::shell
