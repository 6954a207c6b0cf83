// The tray icon as a desktop panel sees it over the session bus.
import assert from "node:assert/strict";
import { test } from "node:test";

import { startDesktop } from "../lib/desktop.js";
import { tooltips, trayMenu, waitForStartUp } from "../lib/program.js";

test("the panel reads the item and its menu, pauses and resumes, and quits the program", async (t) => {
  const desktop = await startDesktop(t);
  const tray = await desktop.trayWatcher();
  const app = desktop.launch();
  await waitForStartUp(app);
  await tray.waitForItem();

  const item = await tray.item();
  assert.equal(item.Title, tooltips.running);
  assert.equal(item.Status, "Active");
  assert.match(item.Menu, /^\//);

  const menu = await tray.menu();
  assert.deepEqual(
    menu.map((entry) => [entry.type, entry.label, entry.enabled]),
    [
      ["standard", trayMenu.open, true],
      ["standard", trayMenu.pause, true],
      ["separator", "", true],
      ["standard", trayMenu.quit, true],
    ],
  );

  await tray.click(trayMenu.pause);
  await waitForTitle(tray, tooltips.paused);
  await tray.click(trayMenu.pause);
  await waitForTitle(tray, tooltips.running);
  assert.deepEqual((await tray.menu()).map((entry) => entry.label)[1], trayMenu.pause, "the item keeps its text");

  await tray.click(trayMenu.quit);
  assert.deepEqual(await app.waitForExit(), { code: 0, signal: null });
  await tray.waitForItemGone();
});

// The title changes on the program's main loop, after the click has been answered.
async function waitForTitle(tray, title, timeout = 5000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const seen = (await tray.item()).Title;
    if (seen === title) return;
    if (Date.now() > deadline) assert.equal(seen, title);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}
