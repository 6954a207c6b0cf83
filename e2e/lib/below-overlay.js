// A plain window of another application under the overlay, the one the user works in: while
// the overlay is shown, a click on it must reach it, the overlay must stay above it, and it must
// keep the keyboard focus.
//
//   const below = await windowBelowOverlay(desktop);   // before the overlay is shown
//   ...                                                 // the overlay shown
//   await clickThroughOverlay(desktop, below);
import assert from "node:assert/strict";

import { hudTitle } from "./program.js";

const title = "Below the overlay";
// Clear of the main window, which is centred on the screen.
const region = { x: 80, y: 80, width: 240, height: 160 };
const PRESS_WAIT_MS = 5000;

// Maps the window, with the focus, and answers it.
export async function windowBelowOverlay(desktop) {
  const target = await desktop.target(title, region);
  assert.equal(await desktop.focused(), title);
  return target;
}

// Clicks the middle of the window below through the shown overlay and checks that it received
// the press and still has the focus, and that the overlay is still the topmost window.
export async function clickThroughOverlay(desktop, below) {
  const stacked = await desktop.windows();
  const hud = stacked.find((w) => w.title === hudTitle && w.viewable);
  assert.ok(hud, `the overlay is shown: ${JSON.stringify(stacked)}`);
  const window = stacked.find((w) => w.title === title);
  assert.equal(await desktop.focused(), title, "showing the overlay leaves the focus where it was");
  const before = await below.presses();
  await desktop.click(window.x + Math.round(window.width / 2), window.y + Math.round(window.height / 2));
  const deadline = Date.now() + PRESS_WAIT_MS;
  while ((await below.presses()) === before && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.equal(await below.presses(), before + 1, `the click reached the window below: ${JSON.stringify(await desktop.windows())}`);
  assert.equal(await desktop.focused(), title, "the window below keeps the focus");
  // The windows come bottom first: the overlay stays above the window that was clicked.
  const viewable = (await desktop.windows()).filter((w) => w.viewable);
  assert.equal(viewable.at(-1)?.title, hudTitle, `the overlay is on top: ${JSON.stringify(viewable)}`);
}
