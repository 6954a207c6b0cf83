// Prints the program's start-up figures on a private desktop (the e2e harness's): the time
// from exec to the tray item registering with a panel, and the memory of the whole process
// tree (the sum of PSS over the program and its WebKit processes) once both pages have loaded.
// Usage: node bench/startup_figures.mjs [runs]   (after the native build)
import { readdirSync, readFileSync } from "node:fs";

import { startDesktop } from "../e2e/lib/desktop.js";
import { waitForStartUp } from "../e2e/lib/program.js";

const runs = Number(process.argv[2] ?? 5);
// Both pages load right after start-up; the tree is measured once it has settled.
const SETTLE_MS = 3000;

// The processes of the program's process group (it is started as the leader of its own).
function processGroup(leader) {
  return readdirSync("/proc")
    .filter((name) => /^\d+$/.test(name))
    .filter((pid) => {
      try {
        // The fields after the command's closing parenthesis: state, ppid, pgrp, ...
        const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
        return Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[2]) === leader;
      } catch {
        return false;
      }
    });
}

function pssKiB(pid) {
  try {
    const match = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8").match(/^Pss:\s+(\d+) kB/m);
    return match ? Number(match[1]) : 0;
  } catch {
    return 0;
  }
}

// node:test's context is not at hand here: a stand-in that collects the clean-ups.
function scopeOwner() {
  const hooks = [];
  return { after: (hook) => hooks.push(hook), close: async () => { for (const h of hooks) await h(); } };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const trayMs = [];
const pssMiB = [];
const processCounts = [];
for (let run = 0; run < runs; run++) {
  const owner = scopeOwner();
  try {
    const desktop = await startDesktop(owner);
    const tray = await desktop.trayWatcher();
    const started = performance.now();
    const app = desktop.launch();
    await tray.waitForItem(20000);
    trayMs.push(performance.now() - started);
    await waitForStartUp(app);
    await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
    const group = processGroup(app.pid);
    processCounts.push(group.length);
    pssMiB.push(group.reduce((sum, pid) => sum + pssKiB(pid), 0) / 1024);
  } finally {
    await owner.close();
  }
}

console.log(`runs: ${runs}`);
console.log(`exec to tray registered: median ${median(trayMs).toFixed(0)} ms (min ${Math.min(...trayMs).toFixed(0)}, max ${Math.max(...trayMs).toFixed(0)})`);
console.log(`PSS of the process tree after ${SETTLE_MS} ms: median ${median(pssMiB).toFixed(1)} MiB over ${median(processCounts)} processes`);
