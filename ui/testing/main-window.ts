// The main window in page tests: ui/dist/index.html with a fake shell that answers what the
// window asks at start, and helpers to read what it sent.

import type { Page } from "playwright-core";
import type { Binding, Settings, Status } from "../shared/records";
import type { FakeReply } from "../shared/testing/fake-shell";
import { testBinding } from "./bindings";

export const settings: Settings = {
  theme: "light",
  trigger: "hotkey",
  finger_count: 3,
  hotkey: "Alt+Space",
  stroke_end_ms: 120,
  threshold: 0.72,
  launch_at_login: false,
  onboarded: true,
};

export const status: Status = {
  capture_ok: true,
  capture_error: null,
  hotkey_error: null,
  finger_limit: null,
  paused: false,
  permissions: { input_monitoring: "granted", accessibility: "granted", required: false },
  version: "1.0.0",
};

/** A stored gesture of the shared fixture, running a shell command. */
export const binding = (id: string, name: string, over: Partial<Binding> = {}): Binding =>
  testBinding({ id, name, action: { type: "shell", command: "open -a Safari" }, threshold: 0.75, rotation_invariant: false, ...over });

export const circle = binding("b-circle", "Circle");
export const zed = binding("b-zed", "Zed", { threshold: 0.8 });

/** The replies of a window that starts normally, with the given changes. */
export function startReplies(over: Record<string, FakeReply> = {}): Record<string, FakeReply> {
  return {
    get_settings: { ok: settings },
    get_status: { ok: status },
    list_bindings: { ok: [circle, zed] },
    save_settings: { echo: "settings" },
    set_paused: { ok: null },
    start_recording: { ok: 3 },
    arm_recording: { ok: null },
    stop_recording: { ok: null },
    check_for_update: { ok: { latest: "1.0.0", current: "1.0.0", update_available: false, url: "", notes: null } },
    ...over,
  };
}

/** The commands sent so far, each with its arguments. */
export const sent = (page: Page) =>
  page.evaluate(() => window.__fakeShell.calls.map((c) => ({ command: c.command, ...c.args })));

/** The arguments of every call of one command so far. */
export const sentOf = async (page: Page, command: string) =>
  (await sent(page)).filter((c) => c.command === command).map(({ command: _, ...args }) => args);

export const emit = (page: Page, event: string, payload?: unknown) =>
  page.evaluate(([e, p]) => window.__fakeShell.emit(e as string, p), [event, payload] as const);

export const reply = (page: Page, command: string, answer: FakeReply) =>
  page.evaluate(([c, a]) => window.__fakeShell.reply(c as string, a as FakeReply), [command, answer] as const);
