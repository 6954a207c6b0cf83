// Input from outside the program, in the real program through its page bridge: the overlay's
// page may not close its window, which still shows on the next arm; a message nested far too
// deeply is refused and the program lives on; a page script cannot spy on the bridge's invoke
// key; no frame of any kind runs inside a page, so none reaches a command; links of schemes a
// page may not open are refused by open_external as by the page's own opener; a long call,
// which the bridge sends in parts, arrives whole, even where a part ends inside a two-unit
// character; a long command (an import of 100,000 gestures) leaves the main loop free, so a
// window call sent after it is answered first; and so does the reading of a long call's
// message, even of one answered at once; a long call one of whose parts is refused holds back no
// command of either page; and one whose parts stop coming holds back the commands after it only
// until the program gives it up, ten seconds after its last part.
import assert from "node:assert/strict";
import { test } from "node:test";

import { execFileSync } from "node:child_process";

import { startDesktop } from "../lib/desktop.js";
import { sessionPages } from "../lib/pages.js";
import { hudTitle, lines } from "../lib/program.js";
import { quietPageUrl, startSession } from "../lib/webdriver.js";

// Frames of every kind made by a page of ours; each frame's script tells the page it ran and
// tries to pause gestures, through the bridge's handler and through the page's own bridge.
const framesScript = `
  const done = arguments[arguments.length - 1];
  const script = (name) => "<script>parent.postMessage('ran " + name + "', '*');" +
    "try { window.webkit.messageHandlers.shell.postMessage(JSON.stringify({ key: '', command: 'set_paused', args: { paused: true } })).catch(() => {}); } catch {}" +
    "try { parent.__shell.invoke('set_paused', { paused: true }).catch(() => {}); } catch {}<\\/script>";
  const ran = [];
  window.addEventListener("message", (event) => ran.push(String(event.data)));
  const frames = [
    (f) => (f.srcdoc = script("srcdoc")),
    (f) => (f.src = "about:blank"),
    (f) => (f.src = "data:text/html," + encodeURIComponent(script("data"))),
    (f) => (f.src = URL.createObjectURL(new Blob([script("blob")], { type: "text/html" }))),
    (f) => (f.src = "glidemark://localhost/index.html"),
  ].map((setUp) => {
    const frame = document.createElement("iframe");
    setUp(frame);
    const loaded = new Promise((resolve) => frame.addEventListener("load", resolve, { once: true }));
    document.body.appendChild(frame);
    return Promise.race([loaded, new Promise((resolve) => setTimeout(resolve, 3000))]);
  });
  Promise.all(frames)
    .then(() => new Promise((resolve) => setTimeout(resolve, 1000)))
    .then(() => window.__shell.invoke("get_status", {}))
    .then((status) => done({ ran, paused: status.paused, frames: frames.length }), (error) => done({ error: String(error) }));`;

test("the overlay's own page, deep messages, frames, foreign links and a long import meet a program that keeps answering", async (t) => {
  const desktop = await startDesktop(t);
  const session = await startSession(desktop);
  await session.waitForLog(lines.hotkey);

  // The overlay's page has no window operation: it cannot close the overlay, which the next arm
  // shows as ever.
  const pages = await sessionPages(session);
  for (const operation of ["window:close", "window:minimize", "window:set_ignore_cursor_events"]) {
    assert.deepEqual(
      await pages.inHud(() => session.invoke(operation, { ignore: false })),
      { error: `This page may not call ${operation}.` },
    );
  }
  execFileSync("xset", ["r", "off"], { env: desktop.env() });
  await desktop.pressKeys("alt+space");
  await desktop.waitForWindow(hudTitle).catch((error) => {
    throw new Error(`${error.message}\n${session.log()}`);
  });
  if (process.env.GLIDEMARK_E2E_SCREENSHOTS) await desktop.screenshot("overlay-after-refused-close");
  await desktop.pressKeys("alt+space");
  await desktop.waitForWindow(hudTitle, { viewable: false });

  await pages.inMain(() => session.open(quietPageUrl));

  // Straight to the bridge's handler: the page's own bridge could not even write it.
  const deep = await session.run(`
    const done = arguments[arguments.length - 1];
    const depth = 100000;
    const message = '{"key":"x","command":"list_bindings","args":' + "[".repeat(depth) + "]".repeat(depth) + "}";
    window.webkit.messageHandlers.shell.postMessage(message).then(
      () => done({ resolved: true }), (reply) => done({ reply: reply.message }));`);
  assert.deepEqual(deep, { reply: JSON.stringify({ error: "The page bridge sent a call nested more than 64 levels deep." }) });
  assert.equal((await session.invoke("list_bindings")).value.length, 0, "the program still answers");

  // A page script that wraps JSON.stringify and replaces postMessage learns nothing of the
  // bridge's calls, which still go through.
  const spied = await session.run(`
    const done = arguments[arguments.length - 1];
    const seen = [];
    const stringify = JSON.stringify;
    JSON.stringify = (...values) => { seen.push(stringify(...values)); return stringify(...values); };
    const handler = window.webkit.messageHandlers.shell;
    const post = handler.postMessage.bind(handler);
    handler.postMessage = (message) => { seen.push(String(message)); return post(message); };
    window.__shell.invoke("list_bindings", {}).then(
      (value) => done({ value, seen: seen.filter((text) => text.includes("key")) }),
      (error) => done({ error: String(error) }));`);
  assert.deepEqual(spied, { value: [], seen: [] });

  // No frame runs, and gestures are not paused; the page's own calls go on.
  assert.deepEqual(await session.run(framesScript), { ran: [], paused: false, frames: 5 });

  for (const url of ["javascript:alert(1)", "file:///etc/passwd", "/etc/passwd", "data:text/html,x", "vscode://file/x"]) {
    assert.deepEqual(
      await session.invoke("open_external", { url }),
      { error: "This page may only open http, https, mailto and tel links." },
      url,
    );
  }

  // Two gestures whose commands are 300,000 🙂 each, behind names one character apart: in one of
  // the two calls a part ends between the halves of a 🙂.
  const commands = await session.run(`
    const done = arguments[arguments.length - 1];
    const gesture = (name) => ({ name, points: [{ x: 0, y: 0 }, { x: 1, y: 1 }], breaks: [],
      action: { type: "shell", command: "🙂".repeat(300000) }, threshold: 0.8, rotation_invariant: false });
    (async () => {
      for (const name of ["a", "ab"]) await window.__shell.invoke("create_binding", { input: gesture(name) });
      const listed = await window.__shell.invoke("list_bindings", {});
      return listed.map((b) => b.name + " " + (b.action.command === "🙂".repeat(300000)));
    })().then(done, (error) => done(["failed " + error]));`);
  assert.deepEqual(commands.sort(), ["a true", "ab true"]);

  const order = await session.run(`
    const done = arguments[arguments.length - 1];
    const bindings = Array.from({ length: 100000 }, (_, i) => ({
      name: "Gesture " + i,
      points: [{ x: 0, y: 0 }, { x: 1, y: 1 }],
      action: { type: "shell", command: "true" },
      threshold: 0.8,
      rotation_invariant: false,
    }));
    const json = JSON.stringify({ version: 1, exported_at: 0, bindings });
    const order = [];
    const imported = window.__shell.invoke("import_config", { json }).then((n) => order.push("import " + n));
    const shown = window.__shell.invoke("window:show", {}).then(() => order.push("window"));
    Promise.all([imported, shown]).then(() => done(order), (error) => done(["failed " + error]));`);
  assert.deepEqual(order, ["window", "import 100000"]);

  // 20 MB of arguments for a command the program does not have: answered as soon as they are
  // read, which no longer holds up the window call sent after them.
  const readOrder = await session.run(`
    const done = arguments[arguments.length - 1];
    const order = [];
    const long = window.__shell.invoke("no_such_command", { text: "a".repeat(20000000) }).then(
      () => order.push("answered"), (error) => order.push(error));
    const shown = window.__shell.invoke("window:show", {}).then(() => order.push("window"));
    Promise.all([long, shown]).then(() => done(order));`);
  assert.deepEqual(readOrder, ["window", 'The program has no command "no_such_command".']);

  // The bridge cuts a long call with the page's own String.prototype.slice: here the second
  // part gets a lone half of a surrogate pair, which the program cannot read. The refusal ends
  // the call, and the commands of both pages sent after it are answered at once.
  const refusedPart = await session.run(`
    const done = arguments[arguments.length - 1];
    const slice = String.prototype.slice;
    String.prototype.slice = function (start, end) {
      const piece = slice.call(this, start, end);
      return start > 0 && this.length > 262144 ? piece + "\\ud800" : piece;
    };
    const answered = (promise) => Promise.race([
      promise.then(() => "answered", (error) => "failed " + error),
      new Promise((resolve) => setTimeout(() => resolve("no answer within 5 s"), 5000)),
    ]);
    window.__shell.invoke("command_warning", { command: "a".repeat(600000) }).then(
      () => "answered", (error) => error).then(async (refused) => {
        String.prototype.slice = slice;
        done({ refused, later: await answered(window.__shell.invoke("get_status", {})) });
      });`);
  assert.deepEqual(refusedPart, { refused: "The page bridge sent a call that could not be read.", later: "answered" });
  const fromHud = await pages.inHud(() => session.invoke("get_status"));
  assert.equal(fromHud.value?.paused, false, JSON.stringify(fromHud));

  // Here the bridge's script breaks after the first part of a long call, so no more parts come
  // and nothing is refused: the command sent after it waits until the program gives the call up.
  const stopped = await session.run(`
    const done = arguments[arguments.length - 1];
    const slice = String.prototype.slice;
    String.prototype.slice = function (start, end) {
      if (start > 0 && this.length > 262144) throw "the page's script broke";
      return slice.call(this, start, end);
    };
    const began = performance.now();
    window.__shell.invoke("command_warning", { command: "a".repeat(600000) }).then(
      () => "answered", (error) => error).then((broke) => {
        String.prototype.slice = slice;
        return window.__shell.invoke("get_status", {}).then((status) =>
          done({ broke, paused: status.paused, waited: performance.now() - began >= 9000 }));
      }).catch((error) => done({ error: String(error) }));`);
  assert.deepEqual(stopped, { broke: "the page's script broke", paused: false, waited: true });
});
