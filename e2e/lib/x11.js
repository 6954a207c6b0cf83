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

// One x11.py per display, started by `serve`, answers the calls over a single connection: a
// test that polls for a window ten times a second would otherwise start python ten times a
// second, which on two cores takes as much processor time as the program under test.
const servers = new Map();

// Starts the x11.py that answers the calls on `display` for as long as `scope` lasts.
export function serve(scope, display) {
  const child = scope.spawn("x11.py", python, [join(libDir, "x11.py"), "serve"], {
    env: { PATH: process.env.PATH, DISPLAY: display },
    stdio: ["pipe", "pipe", "pipe"],
  });
  const server = { child, pending: [], buffered: "", queue: Promise.resolve(), broken: false };
  // A write after the end fails the calls through the exit below.
  child.proc.stdin.on("error", () => {});
  child.proc.stdout.on("data", (chunk) => {
    server.buffered += chunk;
    for (let end; (end = server.buffered.indexOf("\n")) >= 0; ) {
      const line = server.buffered.slice(0, end);
      server.buffered = server.buffered.slice(end + 1);
      server.pending.shift()?.answered(line);
    }
  });
  child.exited.then(() => {
    server.broken = true;
    for (const call of server.pending.splice(0)) call.failed("it ended");
  });
  servers.set(display, server);
  scope.defer(() => servers.delete(display));
}

// Sends one call to the display's x11.py and answers what the command would have printed.
function ask(server, args) {
  const what = `x11.py ${args.join(" ")}`;
  const call = () =>
    new Promise((resolve, reject) => {
      const failed = (why) => {
        clearTimeout(timer);
        reject(new Error(`${what}: ${why}\n--- stderr ---\n${server.child.output.stderr}`));
      };
      const timer = setTimeout(() => {
        // A late answer would reach the next call: this server answers no more.
        server.broken = true;
        server.pending = server.pending.filter((pending) => pending.failed !== failed);
        failed(`no answer within ${TOOL_TIMEOUT_MS} ms`);
      }, TOOL_TIMEOUT_MS);
      server.pending.push({
        failed,
        answered(line) {
          clearTimeout(timer);
          const reply = JSON.parse(line);
          if ("error" in reply) reject(new Error(`${what}: ${reply.error}`));
          else resolve(reply.ok === null ? "" : JSON.stringify(reply.ok));
        },
      });
      server.child.proc.stdin.write(`${JSON.stringify(args)}\n`);
    });
  // One call at a time, so the answers come in the order of the calls.
  const answer = server.queue.then(call);
  server.queue = answer.catch(() => {});
  return answer;
}

async function tool(display, ...args) {
  const server = servers.get(display);
  if (server && !server.broken && args[0] !== "screenshot") return ask(server, args);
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

// The title of the window that has the keyboard focus, or null.
export async function focused(display) {
  const answer = await tool(display, "focused");
  return answer ? JSON.parse(answer) : null;
}

// Maps a plain window titled `title` at {x, y, width, height}, which counts the mouse button
// presses it receives, and gives it the focus, as the application in front.
export async function target(display, title, { x, y, width, height }) {
  await tool(display, "target", title, String(x), String(y), String(width), String(height));
}

// How many button presses the window `target` made has received.
export async function presses(display, title) {
  return JSON.parse(await tool(display, "presses", title));
}

// Moves the pointer to (x, y) and clicks its first button through XTest.
export async function click(display, x, y) {
  await tool(display, "click", String(x), String(y));
}

// Asks the window manager to show workspace `number` (from 0) and waits until it does.
export async function workspace(display, number) {
  await tool(display, "workspace", String(number));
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
