// Not a test: prints what becomes of drawings made right after work in the main window, on a
// machine loaded by busy loops of this script's own (normal priority, ended with it). Each
// round opens Studio (a recording session), goes back to the gestures tab (which ends it),
// waits, presses the shortcut and touches the played trackpad a moment after the press (or at
// once), draws the circle gesture and counts whether the gesture ran.
// Usage: node figures/loaded-drawings.js [rounds] [busy loops] [ms after leaving Studio]
//        [ms from the press to the touch]
import { spawn } from "node:child_process";
import { readFileSync } from "node:fs";
import { setTimeout as sleep } from "node:timers/promises";

import { startDesktop } from "../lib/desktop.js";
import { circleGesture, drawnCircle } from "../lib/drawings.js";
import { startPlayed } from "../lib/journeys.js";

const rounds = Number(process.argv[2] ?? 10);
const loops = Number(process.argv[3] ?? 0);
const pauseMs = Number(process.argv[4] ?? 0);
const touchMs = Number(process.argv[5] ?? 150);
const cleanups = [];
const busy = [];
try {
  const desktop = await startDesktop({ after: (cleanup) => cleanups.push(cleanup) });
  const { trackpad, session, page, created } = await startPlayed(desktop, { gesture: circleGesture });
  const uses = async () => (await session.invoke("list_bindings")).value.find((b) => b.id === created.id).use_count;

  for (let i = 0; i < loops; i++) busy.push(spawn("timeout", ["300", "sh", "-c", "while :; do :; done"], { stdio: "ignore" }));
  await sleep(loops ? 5000 : 0);
  let lost = 0;
  for (let round = 1; round <= rounds; round++) {
    const before = await uses();
    await page.click("nav button", "Studio");
    await page.waitForText("Draw any gesture");
    await page.click("nav button", "Gestures");
    await sleep(pauseMs);
    await Promise.all([desktop.pressKeys("alt+space"), sleep(touchMs).then(() => trackpad.draw([drawnCircle]))]);
    let ran = false;
    for (const deadline = Date.now() + 9000; Date.now() < deadline && !ran; await sleep(200)) ran = (await uses()) > before;
    if (!ran) lost++;
    const load = readFileSync("/proc/loadavg", "utf8").split(" ")[0];
    console.log(`round ${round}: ${ran ? "ran" : "LOST"} (load ${load})`);
    await sleep(2000);
  }
  console.log(`${lost} of ${rounds} drawings lost with ${loops} busy loops`);
} finally {
  for (const child of busy) child.kill();
  for (const cleanup of cleanups.reverse()) await cleanup();
}
