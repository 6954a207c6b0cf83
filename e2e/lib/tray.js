// The tray icon as a desktop panel sees it: tray_watcher.py owns org.kde.StatusNotifierWatcher
// on the test's session bus, reports the item's registration and answers requests for the
// item's properties, its menu (com.canonical.dbusmenu GetLayout) and clicks on its entries.
import { join } from "node:path";

import { libDir, python } from "./paths.js";
import { PROGRAM_WAIT_MS } from "./waits.js";

export class TrayWatcher {
  constructor(child) {
    this.child = child;
    this.nextId = 1;
    this.messages = [];
    this.seen = 0; // characters of stdout already split into messages
  }

  static async start(scope, env) {
    const child = scope.spawn("tray watcher", python, [join(libDir, "tray_watcher.py")], {
      env,
      stdio: ["pipe", "pipe", "pipe"],
    });
    const watcher = new TrayWatcher(child);
    await watcher.waitFor((m) => m.event === "ready", "the watcher owning its name");
    return watcher;
  }

  // Every message written so far, in order.
  read() {
    const text = this.child.output.stdout;
    const end = text.lastIndexOf("\n") + 1;
    if (end > this.seen) {
      for (const line of text.slice(this.seen, end).split("\n")) {
        if (line.trim()) this.messages.push(JSON.parse(line));
      }
      this.seen = end;
    }
    return this.messages;
  }

  waitFor(match, what, timeout = PROGRAM_WAIT_MS) {
    return this.child.waitUntil(() => this.read().find(match), what, timeout);
  }

  // Waits for an item to register and answers {service, path}.
  waitForItem(timeout = PROGRAM_WAIT_MS) {
    return this.waitFor((m) => m.event === "registered", "a tray item registering", timeout);
  }

  // Waits for the registered item to leave the bus (its program ended).
  waitForItemGone(timeout = PROGRAM_WAIT_MS) {
    return this.waitFor((m) => m.event === "unregistered", "the tray item leaving", timeout);
  }

  // Whether an item has registered so far.
  hasItem() {
    return this.read().some((m) => m.event === "registered");
  }

  async request(op, args = {}) {
    const id = this.nextId++;
    this.child.proc.stdin.write(JSON.stringify({ id, op, ...args }) + "\n");
    const answer = await this.waitFor((m) => m.id === id, `the watcher's answer to ${op}`);
    if ("error" in answer) throw new Error(`tray ${op}: ${answer.error}`);
    return answer.result;
  }

  // {Id, Title, Status, IconName, Menu} of the registered item.
  item() {
    return this.request("item");
  }

  // The menu's entries in order: {id, label, type ("standard" or "separator"), enabled, visible}.
  menu() {
    return this.request("menu");
  }

  // Clicks the entry labelled `label`, as a panel does when the user chooses it.
  click(label) {
    return this.request("click", { label });
  }
}
