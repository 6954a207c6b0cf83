// Windows, keys and screenshots on a test's display, through x11.py.
import { execFile } from "node:child_process";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";

import { artifactsDir, libDir, python } from "./paths.js";
import { PROGRAM_WAIT_MS } from "./waits.js";

const run = promisify(execFile);
const TOOL_TIMEOUT_MS = 10000;
const POLL_MS = 100;

async function tool(display, ...args) {
  const { stdout } = await run(python, [join(libDir, "x11.py"), ...args], {
    env: { PATH: process.env.PATH, DISPLAY: display },
    timeout: TOOL_TIMEOUT_MS,
  });
  return stdout;
}

// The top-level windows with a title: {id, title, viewable, x, y, width, height}.
export async function windows(display) {
  return JSON.parse(await tool(display, "windows"));
}

// The window titled `title` once it is viewable (or, with `viewable: false`, once no window of
// that title is viewable). Rejects after `timeout` ms with the windows seen last.
export async function waitForWindow(display, title, { viewable = true, timeout = PROGRAM_WAIT_MS } = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const seen = await windows(display);
    const shown = seen.find((w) => w.title === title && w.viewable);
    if (viewable && shown) return shown;
    if (!viewable && !shown) return seen.find((w) => w.title === title) ?? null;
    if (Date.now() > deadline) {
      throw new Error(`window ${JSON.stringify(title)} ${viewable ? "not shown" : "still shown"} after ${timeout} ms: ${JSON.stringify(seen)}`);
    }
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
}

export async function requestClose(display, title) {
  await tool(display, "close", title);
}

export async function focus(display, title) {
  await tool(display, "focus", title);
}

export async function pressKeys(display, chord) {
  await tool(display, "keys", chord);
}

// Whether another client (a window manager) holds `chord` ("alt+space") as its shortcut.
export async function held(display, chord) {
  return JSON.parse(await tool(display, "held", chord));
}

// Saves the screen, or the part {x, y, width, height} of it, as artifacts/<name>.png.
export async function screenshot(display, name, region = null) {
  mkdirSync(artifactsDir, { recursive: true });
  const path = join(artifactsDir, `${name}.png`);
  const part = region ? [region.x, region.y, region.width, region.height].map(String) : [];
  await tool(display, "screenshot", path, ...part);
  return path;
}
