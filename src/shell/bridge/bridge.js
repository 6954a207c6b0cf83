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
// the shell answers {"ok": "<answer JSON>"} or {"error": "<text>"}. Events arrive through
// window.__shellDeliver(event, payloadJson), which only the shell calls.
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

  const asText = (failure) =>
    typeof failure === "string" ? failure : String(failure && failure.message !== undefined ? failure.message : failure);

  const call = (command, args) =>
    post(stringify({ key: config.key, command, args: args === undefined ? {} : args })).then(
      (reply) => {
        const answer = parse(reply);
        if (Object.prototype.hasOwnProperty.call(answer, "error")) throw answer.error;
        return parse(answer.ok);
      },
      (failure) => {
        throw asText(failure);
      },
    );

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
