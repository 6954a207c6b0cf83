// The real program driven through WebKitWebDriver (Debian's webkit2gtk-driver) with
// selenium-webdriver: the driver starts the program with "--automation" on the test's desktop,
// and the session's window is the main window. The driver keeps neither the program's standard
// error nor its exit status, so it starts the program through program_wrapper.sh, which writes
// both to files of the test (`log()`, `waitForExit()`).
//
//   const session = await startSession(desktop);
//   await session.open(mainPageUrl);
//   await session.invoke("get_status");              // through the page's bridge
//
// Every call of the client is bounded by a time-out, since a driver that waits on a window
// that never showed waits for ever.
import { existsSync, readFileSync } from "node:fs";
import { createServer } from "node:net";
import { join } from "node:path";

import { Capabilities, WebDriver } from "selenium-webdriver";
import { Executor, HttpClient } from "selenium-webdriver/http/index.js";

import { libDir, programPath } from "./paths.js";
import { PROGRAM_WAIT_MS } from "./waits.js";

const DRIVER_START_MS = 10000;
const CALL_TIMEOUT_MS = 20000;
const POLL_MS = 100;

// The main window's page in the program's embedded scheme.
export const mainPageUrl = "glidemark://localhost/index.html";
// The overlay's page in a session's window: a page of ours with the bridge and little else (it
// does not draw a card for each gesture, as the main page does).
export const quietPageUrl = "glidemark://localhost/hud.html";

// Rejects when `promise` has not settled within `ms`.
export function within(ms, promise, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no answer within ${ms} ms`)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.unref();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitForDriver(url, driver) {
  const deadline = Date.now() + DRIVER_START_MS;
  for (;;) {
    try {
      const answer = await fetch(`${url}/status`);
      if (answer.ok) return;
    } catch {
      // Not listening yet.
    }
    if (driver.exit || Date.now() > deadline) {
      throw new Error(`WebKitWebDriver did not start\n${driver.describe()}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

async function poll(check, what, timeout) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = check();
    if (value !== null && value !== undefined && value !== false) return value;
    if (Date.now() > deadline) throw new Error(`${what}: not within ${timeout} ms`);
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
}

export class Session {
  constructor(driver, driverProcess, files) {
    this.driver = driver;
    this.driverProcess = driverProcess;
    this.files = files;
  }

  // What the program has written on standard error so far.
  log() {
    return existsSync(this.files.log) ? readFileSync(this.files.log, "utf8") : "";
  }

  waitForLog(text, timeout = PROGRAM_WAIT_MS) {
    return poll(() => this.log().includes(text), `waiting for ${JSON.stringify(text)}\n${this.log()}`, timeout);
  }

  // The program's exit status, or null while it runs.
  exitStatus() {
    return existsSync(this.files.exit) ? Number(readFileSync(this.files.exit, "utf8")) : null;
  }

  waitForExit(timeout = PROGRAM_WAIT_MS) {
    return poll(() => {
      const status = this.exitStatus();
      return status === null ? null : { code: status };
    }, "waiting for the program to end", timeout);
  }

  // Navigates the session's window (the main window) to `url`.
  open(url) {
    return this.call(`opening ${url}`, this.driver.get(url));
  }

  // Runs `script` in the page as an asynchronous script: it receives `args` and calls the last
  // argument with its result.
  run(script, ...args) {
    return within(CALL_TIMEOUT_MS, this.driver.executeAsyncScript(script, ...args), "a page script");
  }

  // Calls `command` through the page's bridge: answers {value} or {error} (the rejection text).
  invoke(command, args = {}) {
    return this.run(
      `const [command, args, done] = arguments;
       window.__shell.invoke(command, args).then(
         (value) => done({ value }),
         (error) => done({ error: String(error) }));`,
      command,
      args,
    );
  }

  // Any WebDriver call of the client, bounded by the time-out.
  call(what, promise) {
    return within(CALL_TIMEOUT_MS, promise, what);
  }

  // Ends the session; after the program has ended by itself there is nothing to end.
  async quit() {
    if (this.exitStatus() !== null) return;
    await within(CALL_TIMEOUT_MS, this.driver.quit(), "ending the session");
  }
}

// Starts WebKitWebDriver on `desktop` and a session of the program with `args` after
// "--automation". Options: args, devices ("none", "one", "played", "later", "real"), home, env (more
// variables for the program). Ends with the test.
export async function startSession(desktop, { args = [], devices = "none", home = desktop.home, env: extra = {} } = {}) {
  const port = await freePort();
  const folder = desktop.scope.folder("webdriver");
  const files = { log: join(folder, "program.log"), exit: join(folder, "program.exit") };
  const env = desktop.env(home, {
    ...desktop.multitouchEnv(devices),
    ...extra,
    GLIDEMARK_E2E_PROGRAM: programPath,
    GLIDEMARK_E2E_LOG: files.log,
    GLIDEMARK_E2E_EXIT: files.exit,
  });
  const driverProcess = desktop.scope.spawn("WebKitWebDriver", "WebKitWebDriver", [`--port=${port}`], { env });
  const url = `http://127.0.0.1:${port}`;
  await waitForDriver(url, driverProcess);

  const capabilities = new Capabilities({
    "webkitgtk:browserOptions": {
      binary: join(libDir, "program_wrapper.sh"),
      args: ["--automation", ...args],
    },
  });
  const driver = WebDriver.createSession(new Executor(new HttpClient(url)), capabilities);
  await within(CALL_TIMEOUT_MS, driver.getSession(), "starting the WebDriver session");
  const session = new Session(driver, driverProcess, files);
  desktop.scope.defer(() => session.quit());
  await session.call(
    "setting the time-outs",
    driver.manage().setTimeouts({ script: CALL_TIMEOUT_MS, pageLoad: CALL_TIMEOUT_MS, implicit: 0 }),
  );
  return session;
}
