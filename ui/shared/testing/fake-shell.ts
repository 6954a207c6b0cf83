// A stand-in for the shell's page bridge, for page tests. It answers commands from a table,
// records every call, and emits events on demand.
//
// `installFakeShell` is self-contained (it refers to nothing outside its body), so Playwright can
// pass it to addInitScript and run it in the page before any page script:
//   await page.addInitScript(installFakeShell, { replies: { get_settings: { ok: settings } } });
//   await page.evaluate(() => window.__fakeShell.emit("bindings:changed"));
// Unit tests call it with a target object of their own and make that object the window.

/**
 * How the fake answers a command: with a value, with an error text, not until settled, or with
 * one of the call's own arguments (a save that answers the record it was given).
 */
export type FakeReply = { ok: unknown } | { error: string } | { hold: true } | { echo: string };

export interface FakeShellOptions {
  replies?: Record<string, FakeReply>;
  /** Keep every listen registration pending until releaseListens(). */
  holdListens?: boolean;
}

export interface FakeShellCall {
  command: string;
  args: Record<string, unknown>;
}

export interface FakeShell {
  calls: FakeShellCall[];
  /** Sets (or replaces) the reply of a command. */
  reply(command: string, reply: FakeReply): void;
  /** Settles the oldest held call of a command. */
  settle(command: string, reply: { ok: unknown } | { error: string }): void;
  /** Calls every active handler of the event with the payload (null when none is given). */
  emit(event: string, payload?: unknown): void;
  /** Active listeners of one event, or of all events. */
  listenerCount(event?: string): number;
  /** Completes the pending listen registrations. */
  releaseListens(): void;
}

declare global {
  interface Window {
    __fakeShell: FakeShell;
  }
}

export function installFakeShell(options: FakeShellOptions = {}, target: object = globalThis): FakeShell {
  type Handler = (payload: unknown) => void;
  const replies: Record<string, FakeReply> = { ...(options.replies ?? {}) };
  const held: { command: string; resolve: (v: unknown) => void; reject: (e: unknown) => void }[] = [];
  const listeners: { event: string; handler: Handler }[] = [];
  const pendingListens: (() => void)[] = [];
  const calls: FakeShellCall[] = [];

  const answer = (
    reply: FakeReply,
    resolve: (v: unknown) => void,
    reject: (e: unknown) => void,
    args: Record<string, unknown> = {},
  ) => {
    if ("ok" in reply) resolve(reply.ok);
    else if ("error" in reply) reject(reply.error);
    else if ("echo" in reply) resolve(args[reply.echo]);
  };

  const shell = {
    invoke(command: string, args: Record<string, unknown>): Promise<unknown> {
      calls.push({ command, args: JSON.parse(JSON.stringify(args ?? {})) });
      return new Promise((resolve, reject) => {
        const reply = replies[command];
        if (!reply) reject(`The fake shell has no reply for "${command}".`);
        else if ("hold" in reply) held.push({ command, resolve, reject });
        else answer(reply, resolve, reject, args);
      });
    },
    listen(event: string, handler: Handler): Promise<() => void> {
      return new Promise((resolve) => {
        const register = () => {
          const entry = { event, handler };
          listeners.push(entry);
          resolve(() => {
            const at = listeners.indexOf(entry);
            if (at >= 0) listeners.splice(at, 1);
          });
        };
        if (options.holdListens) pendingListens.push(register);
        else register();
      });
    },
  };

  const control: FakeShell = {
    calls,
    reply(command, reply) {
      replies[command] = reply;
    },
    settle(command, reply) {
      const at = held.findIndex((h) => h.command === command);
      if (at < 0) throw new Error(`No held call of "${command}" to settle.`);
      const [call] = held.splice(at, 1);
      answer(reply, call.resolve, call.reject);
    },
    emit(event, payload = null) {
      for (const l of listeners.filter((l) => l.event === event)) l.handler(payload);
    },
    listenerCount(event) {
      return listeners.filter((l) => event === undefined || l.event === event).length;
    },
    releaseListens() {
      for (const register of pendingListens.splice(0)) register();
    },
  };

  Object.assign(target, { __shell: shell, __fakeShell: control });
  return control;
}
