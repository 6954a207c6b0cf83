#!/usr/bin/env node
// Prints how long the overlay takes to come after its shortcut: from the press of Alt+Space
// (posted through XTest) until the overlay's panel shows on screen in its own colour, read from
// the screen's pixels as fast as they can be read (bench/overlay_probe.py), beside the floor: a
// bare overlay window of the same size that paints a panel of the same size and place
// (overlay_floor.cpp), shown by a shortcut of its own (Ctrl+Alt+Space) taken the same way. Both
// run at once on one virtual display of 1920 x 1080 without a compositing manager, over a
// patterned desktop, and are shown in turn, so a loaded machine sways both alike: each N times
// (20 unless given), a second apart, taken down by the next press. The first show after
// start-up is printed on its own; the others give the median and range. Also printed: when the
// pixel first changed at all.
//
//   node bench/overlay_latency.mjs [shows]      (needs the native build in $BUILD_DIR or build/,
//                                                or the program named by $GLIDEMARK_BINARY)
//
// Asserts nothing: the figures are for reading.
import { join } from "node:path";

import { startDesktop } from "../e2e/lib/desktop.js";
import { programPath, projectDir, python } from "../e2e/lib/paths.js";
import { lines } from "../e2e/lib/program.js";
import { median } from "./overlay_program.mjs";

const shows = Number(process.argv[2] ?? 20);
if (!Number.isInteger(shows) || shows < 2) {
  console.error("usage: node bench/overlay_latency.mjs [shows]   (a whole number, at least 2)");
  process.exit(2);
}
const SHOWN_MS = 300;
const APART_MS = 1000;
const TIMEOUT_MS = 5000;
// The screen and the panel's place on it: the overlay's panel is 560 x 350 px in the middle of a
// 1920 x 1080 screen, rgb 10 10 14; the pixel read lies 5 px inside its left edge, halfway down.
const panel = { x: 960 - 280 + 5, y: 540, rgb: [10, 10, 14] };
const floorPath = join(process.env.BUILD_DIR ? process.env.BUILD_DIR : join(projectDir, "build"), "bench", "overlay_floor");

const cleanups = [];
const context = { after: (cleanup) => cleanups.push(cleanup) };
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The probe answers in order, one line each, after its "ready".
async function startProbe(desktop) {
  const child = desktop.scope.spawn("overlay probe", python, [join(projectDir, "bench", "overlay_probe.py")], {
    env: desktop.env(),
    stdio: ["pipe", "pipe", "pipe"],
  });
  await child.waitForText("ready\n", { stream: "stdout" });
  let asked = 0;
  return async (line) => {
    const index = ++asked;
    child.proc.stdin.write(`${line}\n`);
    const answers = () => child.output.stdout.split("\n");
    await child.waitUntil(() => answers().length > index + 1, `the probe's answer to ${line}`, TIMEOUT_MS * 2);
    return answers()[index];
  };
}

// Shows each window in turn, `shows` times, and answers the figures of each, [changed, painted]
// in ms a show.
async function measure(ask, windows) {
  const figures = windows.map(() => []);
  for (let i = 0; i < shows; i++) {
    for (const [w, keys] of windows.entries()) {
      const answer = await ask(`watch ${keys} ${panel.x} ${panel.y} ${panel.rgb.join(" ")} ${TIMEOUT_MS}`);
      if (answer === "timeout") throw new Error(`show ${i + 1} by ${keys}: no panel within ${TIMEOUT_MS} ms`);
      figures[w].push(answer.split(" ").map(Number));
      await pause(SHOWN_MS);
      await ask(`press ${keys}`);
      await pause(APART_MS);
    }
  }
  return figures;
}

const ms = (value) => `${value.toFixed(1)} ms`;

function summary(name, figures) {
  const later = figures.slice(1);
  const painted = later.map((f) => f[1]);
  return {
    name,
    first: figures[0],
    changed: median(later.map((f) => f[0])),
    painted: median(painted),
    low: Math.min(...painted),
    high: Math.max(...painted),
  };
}

try {
  const desktop = await startDesktop(context);
  await desktop.patternedDesktop();
  const ask = await startProbe(desktop);

  const floor = desktop.scope.spawn("overlay floor", floorPath, ["<Ctrl><Alt>space"], {
    env: desktop.env(),
    stdio: ["ignore", "pipe", "pipe"],
  });
  await floor.waitForText("ready\n", { stream: "stdout" });
  // Started as at login, so the main window stays hidden and only the desktop lies below.
  const app = desktop.launch({ args: ["--autostart"], devices: "one" });
  await app.waitForText(lines.hotkey);
  // The pages load and settle first.
  await pause(3000);
  const [floorShows, appShows] = await measure(ask, ["Control_L+Alt_L+space", "Alt_L+space"]);
  const floorFigures = summary("bare overlay window", floorShows);
  const appFigures = summary(`the program (${programPath})`, appShows);
  await app.stop();
  await floor.stop();

  console.log(`shortcut to panel on screen, ${shows} shows each (median of all but the first, range):`);
  for (const s of [floorFigures, appFigures]) {
    console.log(`  ${s.name}`);
    console.log(`    painted ${ms(s.painted)} (${ms(s.low)} to ${ms(s.high)}); first show ${ms(s.first[1])}`);
    console.log(`    window changed the pixel after ${ms(s.changed)}; first show ${ms(s.first[0])}`);
  }
  console.log(`  ratio to the floor: ${(appFigures.painted / floorFigures.painted).toFixed(2)}x`);
} finally {
  for (const cleanup of cleanups.reverse()) await cleanup();
}
