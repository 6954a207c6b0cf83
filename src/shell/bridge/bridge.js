// The page bridge. The shell injects this script at document start into its own pages only,
// with its configuration in place of the marked null below, and keeps the invoke key out of the
// page's reach inside this closure.
//
//   window.__shell.invoke(command, args) -> Promise of the command's JSON answer; rejected with
//     the error text itself (a string);
//   window.__shell.listen(event, handler) -> Promise of a function that stops the listener; the
//     handler receives the event's payload alone (null when there is none).
//
// Calls travel as JSON {key, command, args} through the "script message with reply" handler;
// the shell answers {"ok": "<answer JSON>"} or {"error": "<text>"}, always as the message of the
// reply's rejection (the one form of reply that needs no script value on the shell's side). A
// call whose text is longer than one part goes in consecutive parts {key, part, index, text,
// last}, each sent once the one before it was taken (answered "null"); the last one is answered
// as the call. One huge message would hold the shell's main loop while it crosses; parts let the
// window's other calls through.
// Events arrive through window.__shellDeliver(event, payloadJson), which only the shell calls.
(() => {
  "use strict";
  const config = /*@shell-config*/ null;
  const handler = window.webkit.messageHandlers[config.handler];
  // Taken now, before any page script runs: a page that later wraps JSON.stringify or replaces
  // postMessage sees neither the key nor the calls.
  const post = handler.postMessage.bind(handler);
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const listeners = new Map();
  // UTF-16 units of call text per part.
  const partLength = 262144;
  let lastPart = 0;

  const asText = (failure) =>
    typeof failure === "string" ? failure : String(failure && failure.message !== undefined ? failure.message : failure);

  const answerOf = (reply) => {
    const answer = parse(reply);
    if (Object.prototype.hasOwnProperty.call(answer, "error")) throw answer.error;
    return parse(answer.ok);
  };

  // Posts one message; resolves with the shell's reply text. A rejection that is no reply of the
  // shell's (WebKit's own) rejects with its text.
  const request = (message) =>
    post(message).then(
      () => {
        throw "The shell answered a call without its reply.";
      },
      (failure) => {
        const reply = asText(failure);
        try {
          parse(reply);
        } catch {
          throw reply;
        }
        return reply;
      },
    );

  // Posts `text` part by part; resolves with the last part's reply.
  const postInParts = (text) => {
    const part = ++lastPart;
    const sendFrom = (start, index) => {
      let end = Math.min(start + partLength, text.length);
      // A part never ends between the two halves of a surrogate pair.
      const unit = text.charCodeAt(end - 1);
      if (end < text.length && unit >= 0xd800 && unit <= 0xdbff) end -= 1;
      const last = end === text.length;
      const sent = request(stringify({ key: config.key, part, index, text: text.slice(start, end), last }));
      if (last) return sent;
      return sent.then((reply) => {
        answerOf(reply);
        return sendFrom(end, index + 1);
      });
    };
    return sendFrom(0, 0);
  };

  const call = (command, args) => {
    const text = stringify({ key: config.key, command, args: args === undefined ? {} : args });
    return (text.length > partLength ? postInParts(text) : request(text)).then(answerOf, (failure) => {
      throw asText(failure);
    });
  };

  const deliver = (event, payloadJson) => {
    const payload = parse(payloadJson);
    for (const listener of Array.from(listeners.values())) {
      if (listener.event !== event) continue;
      try {
        listener.handler(payload);
      } catch (failure) {
        // One failing handler must not keep the event from the others.
        setTimeout(() => {
          throw failure;
        });
      }
    }
  };

  const bridge = {
    invoke: (command, args) => call(command, args),
    listen: (event, handlerFn) =>
      call("event:listen", { event }).then((id) => {
        listeners.set(id, { event, handler: handlerFn });
        return () => {
          if (listeners.delete(id)) call("event:unlisten", { event, id }).catch(() => {});
        };
      }),
  };

  Object.defineProperty(window, "__shell", { value: Object.freeze(bridge), enumerable: false });
  Object.defineProperty(window, "__shellDeliver", { value: deliver, enumerable: false });
})();
