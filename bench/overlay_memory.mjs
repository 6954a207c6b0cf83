#!/usr/bin/env node
// Prints the web process's anonymous memory while the real program recognises drawing after
// drawing: N drawings (500 unless given) played through the played trackpad, begun by three
// fingers, alternately one that matches the one gesture and one that matches nothing, each
// waited out until the overlay has hidden again. The figures are read from
// /proc/PID/smaps_rollup of every WebKitWebProcess of the program after 0, N/4, N/2, 3N/4 and N
// drawings (each after a short settle; 0 comes after ten drawings that warm the page up) and
// once more after a minute of idle; the program starts as it does at login (--autostart: the
// main window stays hidden), so the overlay's page is the only one that changes. A memory that
// grows with every drawing shows as a rising column.
//
//   node bench/overlay_memory.mjs [drawings]      (needs the native build in $BUILD_DIR or build/)
//
// Asserts nothing: the figures are for reading.
import { readFileSync } from "node:fs";

import { drawnCircle, zigzag } from "../e2e/lib/drawings.js";
import { lines } from "../e2e/lib/program.js";
import { createTrackpad } from "../e2e/lib/trackpad.js";
import { FINGERS, overlayDesktop, overlayShows, webProcesses } from "./overlay_program.mjs";

const drawings = Number(process.argv[2] ?? 500);
if (!Number.isInteger(drawings) || drawings < 1) {
  console.error("usage: node bench/overlay_memory.mjs [drawings]   (a whole number, at least 1)");
  process.exit(2);
}
const SETTLE_MS = 3000;
const IDLE_MS = 60000;
const SHOW_WAIT_MS = 10000;
const HIDE_WAIT_MS = 30000;
// Drawings before the first figure: the web process first grows to its working set.
const WARM_UP = 10;

const drawn = [drawnCircle, zigzag];

// Anonymous, Rss and Pss of a process in MB.
function memory(pid) {
  const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
  const field = (name) => Number(new RegExp(`^${name}:\\s+(\\d+) kB`, "m").exec(rollup)?.[1] ?? NaN) / 1024;
  return { anonymous: field("Anonymous"), rss: field("Rss"), pss: field("Pss") };
}

const mb = (v) => v.toFixed(1).padStart(8);

function report(label, pids, first) {
  const cells = pids.map((pid) => {
    const now = memory(pid);
    const growth = now.anonymous - first.get(pid).anonymous;
    return `pid ${pid}: anonymous ${mb(now.anonymous)} MB (${growth >= 0 ? "+" : ""}${growth.toFixed(1)}), rss ${mb(now.rss)}, pss ${mb(now.pss)}`;
  });
  console.log(`${label.padEnd(22)} ${cells.join(" | ")}`);
}

async function main(desktop) {
  const trackpad = createTrackpad(desktop);
  const app = desktop.launch({ args: ["--autostart"], devices: "played", env: trackpad.env });
  await app.waitForText(lines.captureReadyOne);

  // Three fingers begin a drawing (no key press to lose on a loaded machine); the next one is
  // played once the overlay has shown this one's result and hidden again. A drawing whose
  // overlay was not seen is counted and waited out all the same.
  let unseen = 0;
  const draw = async (points) => {
    await trackpad.draw([points], { fingers: FINGERS });
    if (!(await overlayShows(desktop, true, SHOW_WAIT_MS))) unseen += 1;
    if (!(await overlayShows(desktop, false, HIDE_WAIT_MS))) throw new Error(`the overlay does not hide after a drawing\n${app.describe()}`);
  };
  for (let n = 0; n < WARM_UP; n++) await draw(drawn[n % 2]);
  await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
  const pids = webProcesses(app.pid);
  if (pids.length === 0) throw new Error(`no web process of the program\n${app.describe()}`);
  const first = new Map(pids.map((pid) => [pid, memory(pid)]));

  console.log(`${drawings} drawings after ${WARM_UP} to warm up, web processes ${pids.join(", ")}`);
  report("after 0 drawings", pids, first);
  const marks = new Set([1, 2, 3, 4].map((q) => Math.round((drawings * q) / 4)));
  const started = Date.now();
  for (let n = 1; n <= drawings; n++) {
    await draw(drawn[n % 2]);
    if (!marks.has(n)) continue;
    await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
    report(`after ${n} drawings`, pids, first);
  }
  const perDrawing = (Date.now() - started) / drawings;
  await new Promise((resolve) => setTimeout(resolve, IDLE_MS));
  report(`after ${IDLE_MS / 1000} s idle`, pids, first);
  const last = memory(pids[0]).anonymous - first.get(pids[0]).anonymous;
  console.log(`growth per drawing ${((last * 1024) / drawings).toFixed(1)} kB (pid ${pids[0]}), ${Math.round(perDrawing)} ms a drawing, ${unseen} drawings whose overlay was not seen`);
  if (!app.output.stderr.includes("[glidemark]")) console.log(app.describe());
}

const { desktop, close } = await overlayDesktop();
try {
  await main(desktop);
} finally {
  await close();
}
