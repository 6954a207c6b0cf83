// What the overlay shows, as a pure function of the events it receives. The overlay only
// reacts to events: the capture side arms, draws, recognises and cancels; the settings give
// the theme and the shortcut.

import type { MatchResult, Point, Settings } from "../shared/records";

/** A result as "hud:result" brings it: with the threshold of the gesture it names (null: none). */
export type HudResult = MatchResult & { threshold?: number | null };

/**
 * What is known of a matched gesture's action: running until the capture side tells what came
 * of it within its bound (done, or failed and why), or that none came in time (started).
 */
export type ActionProgress =
  | { state: "running" }
  | { state: "done" }
  | { state: "started" }
  | { state: "failed"; reason: string };

export interface HudState {
  /** The points of the drawing so far, in the order received. */
  points: Point[];
  /** Where a further stroke of the drawing begins (indices into points). */
  breaks: number[];
  result: HudResult | null;
  /** The matched result's action (null: no matched result). */
  action: ActionProgress | null;
  shown: boolean;
  /** The global shortcut, named in the cancel hint. */
  hotkey: string;
  /** Why no trackpad can be read now: shown instead of the invitation to draw. */
  captureError: string | null;
}

export type HudEvent =
  | { type: "armed" }
  /** The page found its window shown (hidden -> visible, or visible when it started). */
  | { type: "window-shown" }
  /** Its window was hidden: nobody sees what it holds, and the next drawing starts afresh. */
  | { type: "window-hidden" }
  | { type: "begin" }
  | { type: "point"; point: Point }
  | { type: "lift" }
  | { type: "result"; result: HudResult }
  | { type: "action-done" }
  | { type: "action-failed"; reason: string }
  | { type: "action-started" }
  | { type: "cancel" }
  | { type: "settings"; settings: Settings }
  /** The program's status, read at start and whenever it changes (touchpads come and go). */
  | { type: "status"; captureError: string | null };

export const initialHudState: HudState = {
  points: [],
  breaks: [],
  result: null,
  action: null,
  shown: false,
  hotkey: "Alt+Space",
  captureError: null,
};

export function hudReducer(state: HudState, event: HudEvent): HudState {
  switch (event.type) {
    case "armed":
    case "begin":
      return { ...state, shown: true, points: [], breaks: [], result: null, action: null };
    case "window-shown":
      // The window is shown only together with "hud:armed" or "hud:begin". Shown while the panel
      // is hidden, the page missed that event: it was sent before the page could listen, as
      // when the shortcut is pressed right after start-up. Shown while the panel shows, the
      // event came first and the drawing may have begun: nothing to do.
      return state.shown
        ? state
        : { ...state, shown: true, points: [], breaks: [], result: null, action: null };
    case "point":
      // Kept even while hidden: the next reset clears it.
      return { ...state, points: [...state.points, event.point] };
    case "lift": {
      const at = state.points.length;
      return state.breaks.at(-1) === at ? state : { ...state, breaks: [...state.breaks, at] };
    }
    case "result":
      // A match's action has started; nothing is known of it yet.
      return { ...state, result: event.result, action: event.result.matched ? { state: "running" } : null };
    case "action-done":
    case "action-failed":
    case "action-started": {
      // Only the running action of the matched result on show is told; a late report finds
      // none (a miss, a new drawing, a hidden panel, an outcome already told) and is dropped.
      if (!state.shown || !state.result?.matched || state.action?.state !== "running") return state;
      const action: ActionProgress =
        event.type === "action-failed"
          ? { state: "failed", reason: event.reason }
          : { state: event.type === "action-done" ? "done" : "started" };
      return { ...state, action };
    }
    case "cancel":
    case "window-hidden":
      return { ...state, shown: false, points: [], breaks: [], result: null, action: null };
    case "settings":
      return { ...state, hotkey: event.settings.hotkey };
    case "status":
      return { ...state, captureError: event.captureError };
  }
}

/**
 * Whether going from one state to the next changes anything but the trail itself. A drawing
 * sends about a hundred points a second; the trail takes them on its canvas directly, and the
 * page renders only when the panel, the hint, the result, the shortcut or the capture error
 * changes.
 */
export function hudNeedsRender(before: HudState, after: HudState): boolean {
  return (
    before.shown !== after.shown ||
    before.result !== after.result ||
    before.action !== after.action ||
    before.hotkey !== after.hotkey ||
    before.captureError !== after.captureError ||
    (before.points.length === 0) !== (after.points.length === 0)
  );
}

/** The trail's tone: accent while drawing, then the colour of the outcome. */
export function hudTone(result: MatchResult | null): "accent" | "positive" | "critical" {
  if (!result) return "accent";
  return result.matched ? "positive" : "critical";
}
