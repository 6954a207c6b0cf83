// Processor time of the browser a measurement launched: the user and system time of every
// process below this one (Chromium's browser, renderer and GPU processes), read from /proc.

import { readFileSync, readdirSync } from "node:fs";

// Linux reports process times in clock ticks of 1/100 s.
const ticksPerSecond = 100;

interface ProcessTimes {
  parent: number;
  seconds: number;
}

function allProcesses(): Map<number, ProcessTimes> {
  const found = new Map<number, ProcessTimes>();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    let stat: string;
    try {
      stat = readFileSync(`/proc/${name}/stat`, "utf8");
    } catch {
      continue; // Ended meanwhile.
    }
    // The fields after the command name, which may hold blanks and parentheses itself.
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    found.set(Number(name), { parent: Number(fields[1]), seconds: (Number(fields[11]) + Number(fields[12])) / ticksPerSecond });
  }
  return found;
}

/** The processor seconds used so far by each living process below this one, by process id. */
function descendantTimes(): Map<number, number> {
  const all = allProcesses();
  const below = new Map<number, number>();
  for (const [pid, times] of all) {
    for (let up = times.parent, hops = 0; up > 1 && hops < 64; up = all.get(up)?.parent ?? 0, hops++) {
      if (up === process.pid) {
        below.set(pid, times.seconds);
        break;
      }
    }
  }
  return below;
}

/** The share of one core that the processes below this one used while `wait` ran, in percent. */
export async function coreShareWhile(wait: () => Promise<unknown>): Promise<number> {
  const before = descendantTimes();
  const started = performance.now();
  await wait();
  const seconds = (performance.now() - started) / 1000;
  let used = 0;
  for (const [pid, now] of descendantTimes()) used += now - (before.get(pid) ?? 0);
  return (100 * used) / seconds;
}
