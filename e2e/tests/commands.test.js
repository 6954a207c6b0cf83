// The program's own commands through the real page bridge: a page creates a gesture, lists it
// and hears "bindings:changed"; a failing command's error text reaches the page unchanged.
import assert from "node:assert/strict";
import { test } from "node:test";

import { startDesktop } from "../lib/desktop.js";
import { lines } from "../lib/program.js";
import { mainPageUrl, startSession } from "../lib/webdriver.js";

const input = {
  name: "Zigzag",
  points: Array.from({ length: 12 }, (_, i) => ({ x: i / 11, y: i % 2 })),
  breaks: [],
  action: { type: "shell", command: "true" },
  threshold: 0.8,
  rotation_invariant: false,
};

// The program started on a desktop of its own, its main page open in a WebDriver session.
async function openMainPage(t) {
  const session = await startSession(await startDesktop(t));
  await session.waitForLog(lines.hotkey);
  await session.open(mainPageUrl);
  return session;
}

test("a page creates a gesture, lists it and hears bindings:changed", async (t) => {
  const session = await openMainPage(t);
  const answer = await session.run(`
    const done = arguments[arguments.length - 1];
    const heard = [];
    (async () => {
      const stop = await window.__shell.listen("bindings:changed", (payload) => heard.push(payload));
      const created = await window.__shell.invoke("create_binding", { input: ${JSON.stringify(input)} });
      const listed = await window.__shell.invoke("list_bindings", {});
      await stop();
      return { created, listed, heard };
    })().then((value) => done({ value }), (error) => done({ error: String(error) }));`);
  assert.equal(answer.error, undefined, answer.error);
  const { created, listed, heard } = answer.value;
  assert.equal(created.name, "Zigzag");
  assert.match(created.id, /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  assert.deepEqual(listed.map((b) => [b.id, b.name]), [[created.id, "Zigzag"]]);
  assert.deepEqual(heard, [null], "one bindings:changed without payload");
});

test("a failing command's error text reaches the page as it is", async (t) => {
  const session = await openMainPage(t);
  const answer = await session.run(`
    const done = arguments[arguments.length - 1];
    window.__shell
      .invoke("update_binding", { id: "no-such-gesture", input: ${JSON.stringify(input)} })
      .then((value) => done({ value }), (error) => done({ error, type: typeof error }));`);
  assert.deepEqual(answer, { error: "That gesture no longer exists.", type: "string" });
});
