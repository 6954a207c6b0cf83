// The global shortcut pressed on the display the program runs on, with no window manager: the
// overlay covers the screen, and a click on another application's window below it reaches
// that window, which keeps the focus.
import assert from "node:assert/strict";
import { test } from "node:test";

import { clickThroughOverlay, windowBelowOverlay } from "../lib/below-overlay.js";
import { startDesktop } from "../lib/desktop.js";
import { hudTitle, lines, mainTitle } from "../lib/program.js";
import { PROGRAM_WAIT_MS } from "../lib/waits.js";

test("Alt+Space shows the overlay over the screen, clicks pass through it, and a second press hides it", async (t) => {
  const desktop = await startDesktop(t);
  const app = desktop.launch();
  await app.waitForText(lines.hotkey);
  await desktop.waitForWindow(mainTitle);
  // The main window's view comes a moment after the window and takes the focus then: the window
  // below is given the focus after that, as a user's click on it would.
  const deadline = Date.now() + PROGRAM_WAIT_MS;
  while ((await desktop.focused()) !== mainTitle) {
    assert.ok(Date.now() < deadline, "the main window takes the focus once its view comes");
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  const below = await windowBelowOverlay(desktop);

  await desktop.pressKeys("alt+space");
  const hud = await desktop.waitForWindow(hudTitle);
  assert.deepEqual([hud.x, hud.y, hud.width, hud.height], [0, 0, 1920, 1080]);
  if (process.env.GLIDEMARK_E2E_SCREENSHOTS) await desktop.screenshot("overlay-after-alt-space");
  await clickThroughOverlay(desktop, below);

  await desktop.pressKeys("alt+space");
  await desktop.waitForWindow(hudTitle, { viewable: false });
});
