// Prints how long a window call ("window:show") waits for its answer while a slow command runs
// in the real program: an import of 100,000 gestures, a command while another process holds
// the database locked for 5 seconds, and command_warning on 100 MB of text. A page sends a
// window call every 10 ms from the moment it sent the slow command until that one answered.
//
//   node figures/main-loop.js [word]     (the program of lib/paths.js, or $GLIDEMARK_BINARY;
//                                         with a word, only the cases whose name holds it)
import { spawn } from "node:child_process";

import { startDesktop } from "../lib/desktop.js";
import { lines } from "../lib/program.js";
import { quietPageUrl, startSession } from "../lib/webdriver.js";

const cleanups = [];
const scope = { after: (f) => cleanups.push(f) };

// Runs in the page: sends the slow command made by `makeSlow`, then window calls until it
// answers; gives the slow command's time and the window calls' answer times (ms).
const measure = `
  const [makeSlow, done] = arguments;
  // The slow command's arguments are made before the clock starts.
  const slow = new Function(makeSlow)();
  const started = performance.now();
  const waits = [];
  let finished = false;
  let slowTime = 0;
  window.__shell.invoke(slow.command, slow.args).then(
    () => {}, () => {}).finally(() => { finished = true; slowTime = performance.now() - started; });
  const tick = () => {
    if (finished) {
      done({ slowTime, waits });
      return;
    }
    const sent = performance.now();
    window.__shell.invoke("window:show", {}).then(() => {
      waits.push(performance.now() - sent);
      setTimeout(tick, 10);
    });
  };
  tick();`;

const cases = [
  {
    name: "import of 100,000 gestures",
    make: `const bindings = Array.from({ length: 100000 }, (_, i) => ({ name: "G" + i,
             points: [{ x: 0, y: 0 }, { x: 1, y: 1 }], action: { type: "shell", command: "true" },
             threshold: 0.8, rotation_invariant: false }));
           return { command: "import_config",
                    args: { json: JSON.stringify({ version: 1, exported_at: 0, bindings }) } };`,
  },
  {
    name: "database locked by another process for 5 s",
    lock: true,
    make: `return { command: "set_binding_enabled", args: { id: "none", enabled: true } };`,
  },
  {
    name: "command_warning on 100 MB of text",
    make: `return { command: "command_warning", args: { command: "a".repeat(100 * 1000 * 1000) } };`,
  },
];

function holdLock(file, seconds) {
  const script = `import sqlite3, sys, time
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("BEGIN EXCLUSIVE")
print("locked", flush=True)
time.sleep(float(sys.argv[2]))
db.execute("ROLLBACK")`;
  const child = spawn("/usr/bin/python3", ["-c", script, file, String(seconds)], { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolve) => child.stdout.once("data", () => resolve(child)));
}

try {
  const desktop = await startDesktop(scope);
  const session = await startSession(desktop);
  await session.waitForLog(lines.hotkey);
  await session.open(quietPageUrl);
  await session.driver.manage().setTimeouts({ script: 180000 });
  for (const c of cases.filter((c) => c.name.includes(process.argv[2] ?? ""))) {
    const locker = c.lock ? await holdLock(desktop.home.databaseFile, 5) : null;
    const { slowTime, waits } = await session.driver.executeAsyncScript(measure, c.make);
    locker?.kill();
    const sorted = [...waits].sort((a, b) => a - b);
    const median = sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
    const longest = sorted.length ? sorted[sorted.length - 1] : NaN;
    console.log(
      `${c.name}: the command took ${slowTime.toFixed(0)} ms; ${waits.length} window call(s) answered meanwhile, ` +
        `median ${median.toFixed(1)} ms, longest ${longest.toFixed(1)} ms`,
    );
  }
} finally {
  for (const f of cleanups.reverse()) await f();
}
