// A private desktop for one test: its own Xvfb display, its own session bus, and a temporary
// HOME with every XDG folder inside it, so the program under test writes nothing elsewhere and
// two tests never meet. Everything is stopped and removed when the test ends.
//
//   const desktop = await startDesktop(t);
//   const app = desktop.launch();                    // the real program, standard error kept
//   await app.waitForText("[glidemark] hotkey: Alt+Space");
//
// See tray.js (the panel's view of the tray icon), x11.js (windows and keys) and webdriver.js.
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { artifactsDir, libDir, multitouch, programPath, python } from "./paths.js";
import { Scope } from "./processes.js";
import { TrayWatcher } from "./tray.js";
import * as x11 from "./x11.js";
import { PROGRAM_WAIT_MS } from "./waits.js";

// Reads the first line a process writes on `stream` (Xvfb's display number, the bus address).
function firstLine(stream, what) {
  return new Promise((resolve, reject) => {
    let text = "";
    const timer = setTimeout(() => reject(new Error(`${what}: nothing within ${PROGRAM_WAIT_MS} ms`)), PROGRAM_WAIT_MS);
    stream.setEncoding("utf8");
    stream.on("data", (chunk) => {
      text += chunk;
      const end = text.indexOf("\n");
      if (end >= 0) {
        clearTimeout(timer);
        resolve(text.slice(0, end).trim());
      }
    });
    stream.on("end", () => {
      clearTimeout(timer);
      reject(new Error(`${what}: the stream ended without a line`));
    });
  });
}

async function startXvfb(scope) {
  const child = scope.spawn(
    "Xvfb",
    "Xvfb",
    ["-displayfd", "3", "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset"],
    { stdio: ["ignore", "pipe", "pipe", "pipe"] },
  );
  const number = await firstLine(child.proc.stdio[3], "Xvfb's display number");
  return `:${number}`;
}

async function startSessionBus(scope) {
  const child = scope.spawn("dbus-daemon", "dbus-daemon", ["--session", "--nofork", "--print-address=1"]);
  return firstLine(child.proc.stdout, "the session bus address");
}

// A temporary HOME with the XDG folders inside it.
export class Home {
  constructor(dir) {
    this.dir = dir;
    this.dataHome = join(dir, ".local/share");
    this.configHome = join(dir, ".config");
    this.cacheHome = join(dir, ".cache");
    this.stateHome = join(dir, ".local/state");
    this.runtimeDir = join(dir, "runtime");
    mkdirSync(this.runtimeDir, { mode: 0o700 });
  }

  // Names $HOME/Downloads as the download folder in user-dirs.dirs, as a desktop session does,
  // and answers its path (made only when `make` is true).
  useDownloadFolder({ make = false } = {}) {
    const folder = join(this.dir, "Downloads");
    mkdirSync(this.configHome, { recursive: true });
    writeFileSync(join(this.configHome, "user-dirs.dirs"), 'XDG_DOWNLOAD_DIR="$HOME/Downloads"\n');
    if (make) mkdirSync(folder, { recursive: true });
    return folder;
  }

  // The program's data folder and its database.
  get dataDir() {
    return join(this.dataHome, "com.glidemark.app");
  }
  get databaseFile() {
    return join(this.dataDir, "glidemark.db");
  }

  get env() {
    return {
      HOME: this.dir,
      XDG_DATA_HOME: this.dataHome,
      XDG_CONFIG_HOME: this.configHome,
      XDG_CACHE_HOME: this.cacheHome,
      XDG_STATE_HOME: this.stateHome,
      XDG_RUNTIME_DIR: this.runtimeDir,
    };
  }
}

export class Desktop {
  constructor(scope, display, busAddress) {
    this.scope = scope;
    this.display = display;
    this.busAddress = busAddress;
    this.home = this.makeHome();
  }

  // Another temporary HOME (the desktop has one already: `home`).
  makeHome() {
    return new Home(this.scope.folder("home"));
  }

  // The environment of a process on this desktop: nothing of the caller's own session.
  env(home = this.home, extra = {}) {
    return {
      PATH: process.env.PATH,
      LANG: "C.UTF-8",
      DISPLAY: this.display,
      GDK_BACKEND: "x11",
      DBUS_SESSION_BUS_ADDRESS: this.busAddress,
      // No accessibility bus: it would be started on demand and outlive the test.
      NO_AT_BRIDGE: "1",
      ...home.env,
      ...extra,
    };
  }

  // The environment that picks the multitouch framework: "none", "one", "played" or "real".
  multitouchEnv(devices) {
    if (!(devices in multitouch)) throw new Error(`unknown multitouch build ${devices}`);
    return multitouch[devices] ? { GLIDEMARK_MULTITOUCH_LIBRARY: multitouch[devices] } : {};
  }

  // Starts the program. Options: args, home, devices ("none", "one", "played", "later", "real"), env.
  launch({ args = [], home = this.home, devices = "none", env = {} } = {}) {
    return this.scope.spawn("glidemark", programPath, args, {
      env: this.env(home, { ...this.multitouchEnv(devices), ...env }),
    });
  }

  // Starts a panel's StatusNotifierWatcher on this desktop's bus and waits until it owns its
  // name; start it before the program, as a panel runs before the programs of a session.
  async trayWatcher() {
    return TrayWatcher.start(this.scope, this.env());
  }

  // Starts Debian's openbox with its stock configuration, as a user's session runs a window
  // manager, and waits until it holds its window-menu chord Alt+Space.
  async windowManager() {
    const wm = this.scope.spawn("openbox", "openbox", [], { env: this.env() });
    const deadline = Date.now() + PROGRAM_WAIT_MS;
    while (!(await x11.held(this.display, "alt+space"))) {
      if (wm.exit || Date.now() > deadline) throw new Error(`openbox does not hold Alt+Space\n${wm.describe()}`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    return wm;
  }

  // Shows a patterned desktop below every window (patterned_desktop.py), so what a transparent
  // window lets through shows in a screenshot. Answers
  //   screenshot(name, {x, y, width, height}): saves that part of the screen as
  //     artifacts/<name>.png within milliseconds (the overlay waits for nobody) and answers the path;
  //   composited(): whether a compositing manager owns the screen.
  async patternedDesktop() {
    const child = this.scope.spawn("patterned desktop", python, [join(libDir, "patterned_desktop.py")], {
      env: this.env(),
      stdio: ["pipe", "pipe", "pipe"],
    });
    await child.waitForText("ready\n", { stream: "stdout" });
    // It answers in order, one line each, after its "ready".
    let asked = 0;
    const ask = async (line) => {
      const index = ++asked;
      child.proc.stdin.write(`${line}\n`);
      const lines = () => child.output.stdout.split("\n");
      await child.waitUntil(() => lines().length > index + 1, `the patterned desktop's answer to ${line}`);
      return lines()[index];
    };
    return {
      async screenshot(name, { x, y, width, height }) {
        mkdirSync(artifactsDir, { recursive: true });
        const path = join(artifactsDir, `${name}.png`);
        const answer = await ask(`screenshot ${path} ${x} ${y} ${width} ${height}`);
        if (answer !== "done") throw new Error(`the screenshot ${name}: ${answer}`);
        return path;
      },
      composited: async () => (await ask("composited")) === "true",
    };
  }

  // Starts Debian's xcompmgr, a compositing manager that blends windows with an alpha channel
  // over what lies below them, and waits until it owns the screen's compositing selection
  // (`screen` is the patterned desktop, which tells).
  async compositor(screen) {
    const manager = this.scope.spawn("xcompmgr", "xcompmgr", [], { env: this.env() });
    const deadline = Date.now() + PROGRAM_WAIT_MS;
    while (!(await screen.composited())) {
      if (manager.exit || Date.now() > deadline) throw new Error(`xcompmgr does not composite the screen\n${manager.describe()}`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    return manager;
  }

  // The top-level windows, and waiting for one by title (see x11.js).
  windows() {
    return x11.windows(this.display);
  }
  waitForWindow(title, options) {
    return x11.waitForWindow(this.display, title, options);
  }
  // Asks the window titled `title` to close, as its close button would.
  requestClose(title) {
    return x11.requestClose(this.display, title);
  }
  // Gives the keyboard focus to the window titled `title`.
  focus(title) {
    return x11.focus(this.display, title);
  }
  // The title of the window that has the keyboard focus, or null.
  focused() {
    return x11.focused(this.display);
  }
  // Maps a plain window titled `title` at {x, y, width, height} with the focus, as the
  // application in front, and answers how to read the button presses it has received.
  async target(title, region) {
    await x11.target(this.display, title, region);
    return { presses: () => x11.presses(this.display, title) };
  }
  // Shows workspace `number` (from 0), as a pager asks the window manager to.
  workspace(number) {
    return x11.workspace(this.display, number);
  }
  // Clicks the first mouse button at (x, y) through XTest.
  click(x, y) {
    return x11.click(this.display, x, y);
  }
  // Posts a key chord ("alt+space") through XTest.
  pressKeys(chord) {
    return x11.pressKeys(this.display, chord);
  }
  // Saves the screen (or the part {x, y, width, height} of it) as artifacts/<name>.png and
  // answers the path.
  screenshot(name, region) {
    return x11.screenshot(this.display, name, region);
  }
}

// A desktop that ends with the test `t` (node:test's test context).
export async function startDesktop(t) {
  const scope = new Scope();
  t.after(() => scope.close());
  const display = await startXvfb(scope);
  x11.serve(scope, display);
  const busAddress = await startSessionBus(scope);
  return new Desktop(scope, display, busAddress);
}
