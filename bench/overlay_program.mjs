// What the overlay's benches share: a private desktop whose home holds the one gesture and the
// finger trigger, the program's web processes and what /proc says of them, and the wait for the
// overlay's window.
//
//   const { desktop, close } = await overlayDesktop();
//   ...
//   await close();
import { readdirSync, readFileSync } from "node:fs";

import { startDesktop } from "../e2e/lib/desktop.js";
import { circleGesture } from "../e2e/lib/drawings.js";
import { hudTitle } from "../e2e/lib/program.js";
import { mainPageUrl, startSession } from "../e2e/lib/webdriver.js";

// Three fingers begin a drawing: no key press to lose on a loaded machine.
export const FINGERS = 3;

// The program's home gets its gesture, its finished onboarding and the finger trigger through
// the program's own commands, in a first run under WebDriver that then quits.
async function prepareHome(desktop) {
  const session = await startSession(desktop);
  await session.open(mainPageUrl);
  const call = async (name, args = {}) => {
    const answer = await session.invoke(name, args);
    if (answer.error) throw new Error(`${name}: ${answer.error}`);
    return answer.value;
  };
  await call("create_binding", { input: circleGesture });
  const settings = { ...(await call("get_settings")), onboarded: true, trigger: "fingers", finger_count: FINGERS };
  await call("save_settings", { settings });
  await session.invoke("quit_app").catch(() => {});
  await session.waitForExit();
}

/** A private desktop with a prepared home; close() stops and removes everything it started. */
export async function overlayDesktop() {
  // The desktop helpers take a test context only to clean up after it.
  const cleanups = [];
  const context = { after: (cleanup) => cleanups.push(cleanup) };
  const close = async () => {
    for (const cleanup of cleanups.reverse()) await cleanup();
  };
  try {
    const desktop = await startDesktop(context);
    await prepareHome(desktop);
    return { desktop, close };
  } catch (error) {
    await close();
    throw error;
  }
}

function processTable() {
  const table = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      // The name is in parentheses and may hold blanks; the parent follows the state after it.
      const after = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      table.set(Number(entry), { parent: Number(after[1]), name: stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")")) });
    } catch {
      // Ended meanwhile.
    }
  }
  return table;
}

/** The median of a list of numbers. */
export const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

/** The descendants of `root` whose name starts with `name` (the kernel keeps 15 bytes of it). */
export function descendantsNamed(root, name) {
  const table = processTable();
  const descends = (pid) => {
    for (let p = pid; p > 1 && table.has(p); p = table.get(p).parent) if (p === root) return true;
    return false;
  };
  return [...table].filter(([pid, entry]) => entry.name.startsWith(name.slice(0, 15)) && descends(pid)).map(([pid]) => pid);
}

/** The program's web processes: its descendants named WebKitWebProcess. */
export const webProcesses = (root) => descendantsNamed(root, "WebKitWebProcess");

// The kernel counts processor time in ticks of 1/100 s (USER_HZ on Linux).
const TICK_S = 0.01;

/** The processor time a process has used so far (user and system), in seconds. */
export function processorSeconds(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
  const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
  // utime and stime are fields 14 and 15 of the line, 12 and 13 after the state.
  return (Number(fields[11]) + Number(fields[12])) * TICK_S;
}

/**
 * Whether the overlay's window shows (or, with shown false, does not) within `ms`; a look at
 * the windows that fails on a loaded machine is taken again.
 */
export async function overlayShows(desktop, shown, ms) {
  const deadline = Date.now() + ms;
  while (Date.now() < deadline) {
    const windows = await desktop.windows().catch(() => null);
    if (windows && windows.some((w) => w.title === hudTitle && w.viewable) === shown) return true;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return false;
}
