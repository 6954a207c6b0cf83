// Prints how often the program wakes up with its main window closed on Studio, which holds a
// recording session while it is shown: the context switches per second of the program's
// threads (the WebKit processes left out), as bench/idle_wakeups counts them, each line
// beginning with "= ", the busiest threads after the figure. The program runs under WebDriver
// on a private desktop of the end-to-end harness (e2e/lib) with the played trackpad attached,
// which plays nothing while the count runs. BUILD_DIR names the build, as for the harness.
// Usage: node bench/closed_window_wakeups.mjs [seconds counted, default 10]
import { readdirSync, readFileSync } from "node:fs";
import { setTimeout as sleep } from "node:timers/promises";

import { startDesktop } from "../e2e/lib/desktop.js";
import { startPlayed } from "../e2e/lib/journeys.js";
import { mainTitle } from "../e2e/lib/program.js";
import { descendantsNamed } from "./overlay_program.mjs";

const seconds = Number(process.argv[2] ?? 10);

// Each thread's context switches, by thread id: [name, count].
function switches(pid) {
  const counts = new Map();
  for (const tid of readdirSync(`/proc/${pid}/task`)) {
    try {
      const status = readFileSync(`/proc/${pid}/task/${tid}/status`, "utf8");
      const n = [...status.matchAll(/ctxt_switches:\s+(\d+)/g)].reduce((sum, m) => sum + Number(m[1]), 0);
      const name = readFileSync(`/proc/${pid}/task/${tid}/comm`, "utf8").trim().replaceAll(" ", "_");
      counts.set(tid, [name, n]);
    } catch {
      // A thread that ended meanwhile.
    }
  }
  return counts;
}

const cleanups = [];
try {
  const desktop = await startDesktop({ after: (cleanup) => cleanups.push(cleanup) });
  const { page, session } = await startPlayed(desktop);
  await page.click("nav button", "Studio");
  await page.waitForText("Nothing to practise yet");
  await desktop.requestClose(mainTitle);
  await desktop.waitForWindow(mainTitle, { viewable: false });
  const [pid] = descendantsNamed(session.driverProcess.pid, "glidemark");
  if (!pid) throw new Error(`no program under the driver\n${session.log()}`);
  // The closing's own work settles first.
  await sleep(5000);
  const before = switches(pid);
  await sleep(seconds * 1000);
  const after = switches(pid);
  let total = 0;
  const byName = new Map();
  for (const [tid, [name, n]] of after) {
    const rate = (n - (before.get(tid)?.[1] ?? n)) / seconds;
    total += rate;
    byName.set(name, (byName.get(name) ?? 0) + rate);
  }
  console.log(`= ${total.toFixed(1)} wake-ups/s`);
  for (const [name, rate] of byName) {
    if (rate >= 0.1) console.log(`=     ${name.padEnd(16)} ${rate.toFixed(1).padStart(6)}/s`);
  }
} finally {
  for (const cleanup of cleanups.reverse()) await cleanup();
}
