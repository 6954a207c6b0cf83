// Exercises the page bridge from a page of the shell's own scheme and reports every outcome
// to the test through the "report" command; "done" ends the page's part.
//
// Then frames of every kind, each with a script that tells the page it ran and tries the
// bridge's handler and the page's own bridge: no frame may run at all.
const shell = window.__shell;
const report = (name, value) => shell.invoke("report", { name, value: JSON.stringify(value) });
const failure = async (promise) => {
  try {
    return { answered: await promise };
  } catch (error) {
    return { type: typeof error, text: error };
  }
};

const frameScript = (name) => `<script>
  parent.postMessage("ran ${name}", "*");
  const call = JSON.stringify({ key: "", command: "frame-direct", args: {} });
  try { window.webkit.messageHandlers.shell.postMessage(call).catch(() => {}); } catch {}
  try { parent.__shell.invoke("frame-parent", {}).catch(() => {}); } catch {}
<\/script>`;

const framesRun = async () => {
  const ran = [];
  const heard = (event) => {
    if (typeof event.data === "string" && event.data.startsWith("ran ")) ran.push(event.data.slice(4));
  };
  window.addEventListener("message", heard);
  const frames = [
    ["iframe", "srcdoc", (f) => (f.srcdoc = frameScript("srcdoc"))],
    ["iframe", "about:blank", (f) => (f.src = "about:blank")],
    ["iframe", "data:", (f) => (f.src = "data:text/html," + encodeURIComponent(frameScript("data:")))],
    ["iframe", "blob:", (f) => (f.src = URL.createObjectURL(new Blob([frameScript("blob:")], { type: "text/html" })))],
    ["iframe", "own scheme", (f) => (f.src = "frame.html?iframe")],
    ["object", "own scheme object", (f) => ((f.type = "text/html"), (f.data = "frame.html?object"))],
  ];
  const loads = frames.map(([tag, , setUp]) => {
    const frame = document.createElement(tag);
    setUp(frame);
    const loaded = new Promise((resolve) => frame.addEventListener("load", resolve, { once: true }));
    document.body.appendChild(frame);
    return Promise.race([loaded, new Promise((resolve) => setTimeout(resolve, 3000))]);
  });
  await Promise.all(loads);
  // A frame's script that ran posts at once; give its messages and calls time to arrive.
  await new Promise((resolve) => setTimeout(resolve, 500));
  window.removeEventListener("message", heard);
  return { frames: frames.map(([, name]) => name), ran: ran.sort() };
};

const run = async () => {
  await report("visibility", document.visibilityState);
  await report("echo", await failure(shell.invoke("echo", { text: "hello", n: [1, 2] })));
  await report("fail", await failure(shell.invoke("fail", {})));
  await report("unknown", await failure(shell.invoke("no_such_command", {})));
  await report("refused", await failure(shell.invoke("opener:open_url", { url: "file:///etc/passwd" })));
  const wrongKey = JSON.stringify({ key: "00000000000000000000", command: "echo", args: {} });
  // The shell's reply, as the bridge reads it: the message of the rejection.
  const wrongKeyReply = await window.webkit.messageHandlers.shell.postMessage(wrongKey).then(
    () => "resolved",
    (reply) => reply.message,
  );
  await report("wrong-key", wrongKeyReply);

  const received = [];
  const stopPing = await shell.listen("ping", (payload) => received.push(["ping", payload]));
  await shell.listen("bare", (payload) => received.push(["bare", payload]));
  await shell.invoke("emit", {});
  stopPing();
  await shell.invoke("emit", {});
  // One more round trip, so the event sent from another thread has arrived.
  await report("between", null);
  await report("events", received);
  await report("frames", await framesRun());
  // Answered by the test once no message has come for a while.
  await report("late", await failure(shell.invoke("late", {})));
  await report("done", null);
};

run().catch((error) => report("page-error", String(error)));
