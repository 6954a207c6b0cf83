import { afterEach, describe, expect, it, vi } from "vitest";
import { subscribe } from "./events";
import { installFakeShell, type FakeShellOptions } from "./testing/fake-shell";

function fakeWindow(options: FakeShellOptions = {}) {
  const target = {};
  const shell = installFakeShell(options, target);
  vi.stubGlobal("window", target);
  return shell;
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

afterEach(() => {
  vi.unstubAllGlobals();
});

describe("subscribe", () => {
  it("hands each handler its event's payload alone, until stopped", async () => {
    const shell = fakeWindow();
    const points: unknown[] = [];
    const lifts: unknown[] = [];
    const stop = subscribe([
      ["hud:point", (p) => points.push(p)],
      ["hud:lift", (p) => lifts.push(p)],
    ]);
    await settle();
    shell.emit("hud:point", { x: 0.25, y: 0.5 });
    shell.emit("hud:lift");
    expect(points).toEqual([{ x: 0.25, y: 0.5 }]);
    expect(lifts).toEqual([null]);

    stop();
    shell.emit("hud:point", { x: 1, y: 1 });
    expect(shell.listenerCount()).toBe(0);
    expect(points).toHaveLength(1);
  });

  it("leaves no listener behind when stopped before its registrations complete", async () => {
    const shell = fakeWindow({ holdListens: true });
    const seen: unknown[] = [];
    const stop = subscribe([
      ["record:point", (p) => seen.push(p)],
      ["record:end", (p) => seen.push(p)],
    ]);
    stop();
    shell.releaseListens();
    await settle();
    expect(shell.listenerCount()).toBe(0);
    shell.emit("record:point", { x: 0, y: 0 });
    expect(seen).toEqual([]);
  });

  it("stops a registration that completes after the stop while keeping none of the earlier ones", async () => {
    const shell = fakeWindow({ holdListens: true });
    const stop = subscribe([["status:changed", () => {}]]);
    shell.releaseListens();
    await settle();
    expect(shell.listenerCount("status:changed")).toBe(1);
    stop();
    expect(shell.listenerCount()).toBe(0);
  });
});
