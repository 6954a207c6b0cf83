// Exercises the page bridge from a page of the shell's own scheme and reports every outcome
// to the test through the "report" command; "done" ends the page's part.
const shell = window.__shell;
const report = (name, value) => shell.invoke("report", { name, value: JSON.stringify(value) });
const failure = async (promise) => {
  try {
    return { answered: await promise };
  } catch (error) {
    return { type: typeof error, text: error };
  }
};

const run = async () => {
  await report("visibility", document.visibilityState);
  await report("echo", await failure(shell.invoke("echo", { text: "hello", n: [1, 2] })));
  await report("fail", await failure(shell.invoke("fail", {})));
  await report("unknown", await failure(shell.invoke("no_such_command", {})));
  await report("refused", await failure(shell.invoke("opener:open_url", { url: "file:///etc/passwd" })));
  const wrongKey = JSON.stringify({ key: "00000000000000000000", command: "echo", args: {} });
  await report("wrong-key", await failure(window.webkit.messageHandlers.shell.postMessage(wrongKey)));

  const received = [];
  const stopPing = await shell.listen("ping", (payload) => received.push(["ping", payload]));
  await shell.listen("bare", (payload) => received.push(["bare", payload]));
  await shell.invoke("emit", {});
  stopPing();
  await shell.invoke("emit", {});
  // One more round trip, so the event sent from another thread has arrived.
  await report("between", null);
  await report("events", received);
  await report("done", null);
};

run().catch((error) => report("page-error", String(error)));
