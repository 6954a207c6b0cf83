// The processes and temporary folders of one test, all ended and removed when the test ends.
//
// Every process is started in a process group of its own, so ending it also ends what it
// started (the program's web processes, the driver's browser). Waiting always has a time-out,
// and a wait that fails says what the process wrote.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { PROGRAM_WAIT_MS } from "./waits.js";

const GRACE_MS = 3000;

// A started process and what it has written so far.
export class Child {
  constructor(name, proc) {
    this.name = name;
    this.proc = proc;
    this.output = { stdout: "", stderr: "" };
    this.listeners = new Set();
    this.exit = null; // {code, signal} once ended
    this.exited = new Promise((resolve) => {
      proc.on("exit", (code, signal) => {
        this.exit = { code, signal };
        this.notify();
        resolve(this.exit);
      });
    });
    proc.on("error", (error) => {
      this.output.stderr += `[harness] ${error.message}\n`;
      this.exit ??= { code: null, signal: null, error };
      this.notify();
    });
    for (const stream of ["stdout", "stderr"]) {
      proc[stream]?.setEncoding("utf8");
      proc[stream]?.on("data", (chunk) => {
        this.output[stream] += chunk;
        this.notify();
      });
    }
  }

  get pid() {
    return this.proc.pid;
  }

  notify() {
    for (const listener of this.listeners) listener();
  }

  describe() {
    const status = this.exit ? ` (ended: ${JSON.stringify(this.exit)})` : "";
    return `${this.name}${status}\n--- stdout ---\n${this.output.stdout}\n--- stderr ---\n${this.output.stderr}`;
  }

  // Resolves with the result of `check()` once it is truthy; checked whenever the process writes
  // or ends. Rejects after `timeout` ms, or when the process ends before.
  waitUntil(check, what, timeout = PROGRAM_WAIT_MS) {
    return new Promise((resolve, reject) => {
      const finish = (error, value) => {
        clearTimeout(timer);
        this.listeners.delete(listener);
        if (error) reject(error);
        else resolve(value);
      };
      const listener = () => {
        const value = check();
        if (value) finish(null, value);
        else if (this.exit) finish(new Error(`${what}: the process ended first\n${this.describe()}`));
      };
      const timer = setTimeout(
        () => finish(new Error(`${what}: not within ${timeout} ms\n${this.describe()}`)),
        timeout,
      );
      this.listeners.add(listener);
      listener();
    });
  }

  // Waits until `stream` contains `text`.
  waitForText(text, { stream = "stderr", timeout = PROGRAM_WAIT_MS } = {}) {
    return this.waitUntil(() => this.output[stream].includes(text), `waiting for ${JSON.stringify(text)} from ${this.name}`, timeout);
  }

  // Waits for the end of the process and answers {code, signal}.
  async waitForExit(timeout = PROGRAM_WAIT_MS) {
    await this.waitUntil(() => this.exit !== null, `waiting for ${this.name} to end`, timeout);
    return this.exit;
  }

  // Ends the process group: SIGTERM, then SIGKILL after a grace period.
  async stop() {
    if (this.exit || this.pid === undefined) return;
    const signal = (name) => {
      try {
        process.kill(-this.pid, name);
      } catch {
        // The group is gone already.
      }
    };
    signal("SIGTERM");
    const ended = await Promise.race([
      this.exited.then(() => true),
      new Promise((resolve) => setTimeout(() => resolve(false), GRACE_MS)),
    ]);
    if (!ended) {
      signal("SIGKILL");
      await this.exited;
    }
  }
}

// What one test started: the clean-ups run first (newest first), then the processes are
// stopped in reverse order, then the folders removed.
export class Scope {
  constructor() {
    this.cleanups = [];
    this.children = [];
    this.folders = [];
  }

  // Runs `cleanup` (which may be async) when the scope closes, before any process is stopped.
  defer(cleanup) {
    this.cleanups.push(cleanup);
  }

  // Starts `command` with `args`; `options` as for child_process.spawn (env, stdio).
  spawn(name, command, args, options = {}) {
    const proc = spawn(command, args, { stdio: ["ignore", "pipe", "pipe"], ...options, detached: true });
    const child = new Child(name, proc);
    this.children.push(child);
    return child;
  }

  // A fresh temporary folder, removed when the scope closes.
  folder(prefix) {
    const path = mkdtempSync(join(tmpdir(), `glidemark-${prefix}-`));
    this.folders.push(path);
    return path;
  }

  async close() {
    for (const cleanup of this.cleanups.reverse()) {
      try {
        await cleanup();
      } catch {
        // A failed clean-up must not keep the processes alive; stopping them follows.
      }
    }
    for (const child of this.children.reverse()) await child.stop();
    for (const path of this.folders) rmSync(path, { recursive: true, force: true });
  }
}
