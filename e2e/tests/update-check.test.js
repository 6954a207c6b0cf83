// Update checks that hang hold back nothing else: the real program whose update server (here a
// proxy on the way to it, which libcurl takes from https_proxy) accepts the connection and never
// answers, opened on Settings eight times, which asks for a check each time, still answers its
// commands at once, and makes one request at a time.
import assert from "node:assert/strict";
import { test } from "node:test";

import { startDesktop } from "../lib/desktop.js";
import { Page } from "../lib/page.js";
import { lines } from "../lib/program.js";
import { listenSilently } from "../lib/silent.js";
import { mainPageUrl, startSession } from "../lib/webdriver.js";

test("with update checks hanging, opened on Settings eight times, it still answers get_status and list_bindings at once", async (t) => {
  const desktop = await startDesktop(t);
  const proxy = await listenSilently(desktop.scope, { host: "127.0.0.1", port: 0 });
  const session = await startSession(desktop, { env: { https_proxy: `http://127.0.0.1:${proxy.port}` } });
  await session.waitForLog(lines.hotkey);
  await session.open(mainPageUrl);
  const settings = await session.invoke("get_settings");
  assert.equal(settings.error, undefined, settings.error);
  const onboarded = await session.invoke("save_settings", { settings: { ...settings.value, onboarded: true } });
  assert.equal(onboarded.error, undefined, onboarded.error);
  await session.open(mainPageUrl);

  // The first check in flight notes when it answers: it is the first to end.
  await session.run(`
    const done = arguments[arguments.length - 1];
    window.__heard = [];
    window.__shell.invoke("check_for_update", {}).finally(() => window.__heard.push("check"));
    done(null);`);
  await proxy.waitForConnection();
  const page = new Page(session);
  for (let visit = 0; visit < 8; visit += 1) {
    await page.click("button", "Settings");
    await page.waitForText("Version");
    await page.click("button", "Gestures");
  }

  // A command that had to wait for a thread of a check would answer only after a check ended,
  // which answers its page first: no check may answer between the question and the answers.
  const answers = await session.run(`
    const done = arguments[arguments.length - 1];
    window.__shell.invoke("check_for_update", {}).catch(() => {});
    window.__heard.push("asked");
    (async () => {
      const status = await window.__shell.invoke("get_status", {});
      const listed = await window.__shell.invoke("list_bindings", {});
      window.__heard.push("answered");
      return { status, listed, heard: window.__heard };
    })().then((value) => done({ value }), (error) => done({ error: String(error) }));`);
  assert.equal(answers.error, undefined, answers.error);
  const { status, listed, heard } = answers.value;
  assert.deepEqual(heard.slice(heard.indexOf("asked")), ["asked", "answered"], `heard ${heard}`);
  assert.equal(status.version, "1.0.0");
  assert.deepEqual(listed, []);
  assert.equal(proxy.mostOpen, 1, "one update request at a time");
});
