// The real program driven through WebKitWebDriver: its main page from the embedded scheme,
// the page's bridge, and closing the main window.
import assert from "node:assert/strict";
import { test } from "node:test";

import { startDesktop } from "../lib/desktop.js";
import { lines, mainTitle } from "../lib/program.js";
import { mainPageUrl, startSession } from "../lib/webdriver.js";

// Listening is answered by the shell itself: a page that gets its stop function back has made
// a full round trip through the bridge.
const listenRoundTrip = `
  const done = arguments[arguments.length - 1];
  window.__shell.listen("status:changed", () => {}).then(
    (stop) => done({ value: typeof stop }),
    (error) => done({ error: String(error) }));`;

test("the main page loads from the embedded scheme and round-trips a call", async (t) => {
  const desktop = await startDesktop(t);
  const session = await startSession(desktop);
  await session.waitForLog(lines.hotkey);
  await session.open(mainPageUrl);
  assert.equal(await session.call("reading the URL", session.driver.getCurrentUrl()), mainPageUrl);
  assert.equal(await session.call("reading the title", session.driver.getTitle()), "Glidemark");
  assert.deepEqual(await session.run(listenRoundTrip), { value: "function" });
  if (process.env.GLIDEMARK_E2E_SCREENSHOTS) {
    await desktop.waitForWindow(mainTitle);
    await desktop.screenshot("main-window");
  }
});

test("closing main hides it and the program keeps running", async (t) => {
  const desktop = await startDesktop(t);
  const session = await startSession(desktop);
  await session.waitForLog(lines.hotkey);
  await session.open(mainPageUrl);
  await desktop.waitForWindow(mainTitle);

  await desktop.requestClose(mainTitle);
  await desktop.waitForWindow(mainTitle, { viewable: false });
  assert.equal(session.exitStatus(), null, "still running");
  assert.deepEqual(await session.run(listenRoundTrip), { value: "function" });
});

test("quit_app from the page ends the program with 0", async (t) => {
  const desktop = await startDesktop(t);
  const session = await startSession(desktop);
  await session.waitForLog(lines.hotkey);
  await session.open(mainPageUrl);
  // The program may end before the driver has the script's result, which the driver reports as
  // an error: what counts is how the program ended.
  await session
    .run(`window.__shell.invoke("quit_app", {}); arguments[arguments.length - 1](null);`)
    .catch(() => {});
  assert.deepEqual(await session.waitForExit(), { code: 0 });
});
