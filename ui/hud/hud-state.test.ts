import { describe, expect, it } from "vitest";
import type { MatchResult, Settings } from "../shared/records";
import { hudNeedsRender, hudReducer, initialHudState, type HudEvent, type HudState } from "./hud-state";

const play = (events: HudEvent[], from: HudState = initialHudState) => events.reduce(hudReducer, from);
const point = (x: number): HudEvent => ({ type: "point", point: { x, y: 0.5 } });
const miss: MatchResult = { matched: false, binding_id: null, name: null, score: 0, action_summary: null };

describe("hudReducer", () => {
  it("adds one break for two lifts without a point between them", () => {
    const state = play([{ type: "armed" }, point(0.1), point(0.2), { type: "lift" }, { type: "lift" }, point(0.3)]);
    expect(state.breaks).toEqual([2]);
    expect(play([{ type: "lift" }], state).breaks).toEqual([2, 3]);
  });

  it("keeps a point that arrives before any arm, hidden, until the next reset", () => {
    const early = play([point(0.1)]);
    expect(early).toMatchObject({ shown: false, points: [{ x: 0.1, y: 0.5 }] });
    for (const reset of ["armed", "begin"] as const) {
      expect(play([{ type: reset }], early)).toMatchObject({ shown: true, points: [], breaks: [], result: null });
    }
  });

  it("keeps a result without a name as it came, and clears everything on cancel", () => {
    const state = play([{ type: "begin" }, point(0.1), { type: "lift" }, point(0.2), { type: "result", result: miss }]);
    expect(state.result).toEqual(miss);
    expect(play([{ type: "cancel" }], state)).toEqual({ ...initialHudState, hotkey: state.hotkey });
  });

  it("takes its window shown while the panel is hidden as the reset it missed, and ignores it while the panel shows", () => {
    const early = play([point(0.1)]);
    expect(play([{ type: "window-shown" }], early)).toMatchObject({ shown: true, points: [], breaks: [], result: null });
    const drawing = play([{ type: "begin" }, point(0.1), { type: "lift" }, point(0.2)]);
    expect(play([{ type: "window-shown" }], drawing)).toBe(drawing);
    const shownAgain = play([{ type: "result", result: miss }, { type: "window-shown" }], drawing);
    expect(shownAgain.result).toEqual(miss);
  });

  it("holds a match's action as running until its outcome is told, and takes only the first outcome", () => {
    const match: MatchResult = { matched: true, binding_id: "b", name: "Lock", score: 1, action_summary: "Lock screen" };
    const running = play([{ type: "armed" }, point(0.1), { type: "result", result: match }]);
    expect(running.action).toEqual({ state: "running" });
    expect(play([{ type: "result", result: miss }], running).action).toBeNull();
    const told: [HudEvent, HudState["action"]][] = [
      [{ type: "action-done" }, { state: "done" }],
      [{ type: "action-started" }, { state: "started" }],
      [{ type: "action-failed", reason: "Locking isn't available on this desktop." }, { state: "failed", reason: "Locking isn't available on this desktop." }],
    ];
    for (const [event, action] of told) {
      const after = play([event], running);
      expect(after.action).toEqual(action);
      expect(hudNeedsRender(running, after)).toBe(true);
      // A second report changes nothing: the first outcome told stands.
      for (const [other] of told) expect(play([other], after).action).toEqual(action);
      for (const next of [{ type: "armed" }, { type: "begin" }, { type: "cancel" }] as HudEvent[]) {
        expect(play([next], after).action).toBeNull();
      }
      // A report with no matched result up (a miss, a new drawing, a hidden panel) is dropped.
      for (const before of [
        [{ type: "armed" }, { type: "result", result: miss }],
        [{ type: "armed" }, point(0.1)],
        [{ type: "armed" }, { type: "result", result: match }, { type: "cancel" }],
      ] as HudEvent[][]) {
        expect(play([...before, event]).action).toBeNull();
      }
    }
  });

  it("keeps the capture error of the status across arms and cancels", () => {
    const state = play([{ type: "status", captureError: "no multitouch devices found" }, { type: "armed" }, { type: "cancel" }, { type: "armed" }]);
    expect(state).toMatchObject({ shown: true, captureError: "no multitouch devices found" });
    expect(hudNeedsRender(initialHudState, play([{ type: "status", captureError: "x" }]))).toBe(true);
  });

  it("takes the shortcut from the settings and keeps it across resets", () => {
    const settings = { hotkey: "Cmd+Shift+G" } as Settings;
    const state = play([{ type: "settings", settings }, { type: "armed" }, { type: "cancel" }]);
    expect(state.hotkey).toBe("Cmd+Shift+G");
  });
});

describe("hudNeedsRender", () => {
  it("renders for the first point but not for the points after it, nor for a lift", () => {
    const armed = play([{ type: "armed" }]);
    const first = play([point(0.1)], armed);
    const second = play([point(0.2)], first);
    expect(hudNeedsRender(armed, first)).toBe(true);
    expect(hudNeedsRender(first, second)).toBe(false);
    expect(hudNeedsRender(second, play([{ type: "lift" }], second))).toBe(false);
  });

  it("renders for the panel, the result and the shortcut, and not for a reset of an empty panel", () => {
    const armed = play([{ type: "armed" }]);
    expect(hudNeedsRender(initialHudState, armed)).toBe(true);
    expect(hudNeedsRender(armed, play([{ type: "result", result: miss }], armed))).toBe(true);
    expect(hudNeedsRender(armed, play([{ type: "settings", settings: { hotkey: "F5" } as Settings }], armed))).toBe(true);
    expect(hudNeedsRender(armed, play([{ type: "begin" }], armed))).toBe(false);
  });
});
