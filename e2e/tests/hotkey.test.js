// The global shortcut pressed on the display the program runs on.
import assert from "node:assert/strict";
import { test } from "node:test";

import { startDesktop } from "../lib/desktop.js";
import { hudTitle, lines, mainTitle } from "../lib/program.js";

test("Alt+Space shows the overlay over the screen and a second press hides it", async (t) => {
  const desktop = await startDesktop(t);
  const app = desktop.launch();
  await app.waitForText(lines.hotkey);
  await desktop.waitForWindow(mainTitle);

  await desktop.pressKeys("alt+space");
  const hud = await desktop.waitForWindow(hudTitle);
  assert.deepEqual([hud.x, hud.y, hud.width, hud.height], [0, 0, 1920, 1080]);
  if (process.env.GLIDEMARK_E2E_SCREENSHOTS) await desktop.screenshot("overlay-after-alt-space");

  await desktop.pressKeys("alt+space");
  await desktop.waitForWindow(hudTitle, { viewable: false });
});
