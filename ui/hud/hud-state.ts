// What the overlay shows, as a pure function of the events it receives. The overlay only
// reacts to events: the capture side arms, draws, recognises and cancels; the settings give
// the theme and the shortcut.

import type { MatchResult, Point, Settings } from "../shared/records";

/** A result as "hud:result" brings it: with the threshold of the gesture it names (null: none). */
export type HudResult = MatchResult & { threshold?: number | null };

export interface HudState {
  /** The points of the drawing so far, in the order received. */
  points: Point[];
  /** Where a further stroke of the drawing begins (indices into points). */
  breaks: number[];
  result: HudResult | null;
  /** Why the matched gesture's action failed, when that was known while the result showed. */
  actionFailure: string | null;
  shown: boolean;
  /** The global shortcut, named in the cancel hint. */
  hotkey: string;
  /** Why trackpad capture did not start: shown instead of the invitation to draw. */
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
  | { type: "action-failed"; reason: string }
  | { type: "cancel" }
  | { type: "settings"; settings: Settings }
  /** The program's status, read once at start: capture starts (or fails) before the page loads. */
  | { type: "status"; captureError: string | null };

export const initialHudState: HudState = {
  points: [],
  breaks: [],
  result: null,
  actionFailure: null,
  shown: false,
  hotkey: "Alt+Space",
  captureError: null,
};

export function hudReducer(state: HudState, event: HudEvent): HudState {
  switch (event.type) {
    case "armed":
    case "begin":
      return { ...state, shown: true, points: [], breaks: [], result: null, actionFailure: null };
    case "window-shown":
      // The window is shown only together with "hud:armed" or "hud:begin". Shown while the panel
      // is hidden, the page missed that event: it was sent before the page could listen, as
      // when the shortcut is pressed right after start-up. Shown while the panel shows, the
      // event came first and the drawing may have begun: nothing to do.
      return state.shown
        ? state
        : { ...state, shown: true, points: [], breaks: [], result: null, actionFailure: null };
    case "point":
      // Kept even while hidden: the next reset clears it.
      return { ...state, points: [...state.points, event.point] };
    case "lift": {
      const at = state.points.length;
      return state.breaks.at(-1) === at ? state : { ...state, breaks: [...state.breaks, at] };
    }
    case "result":
      return { ...state, result: event.result, actionFailure: null };
    case "action-failed":
      // Only the matched result on show has an action; a late report finds none and is dropped.
      return state.shown && state.result?.matched ? { ...state, actionFailure: event.reason } : state;
    case "cancel":
    case "window-hidden":
      return { ...state, shown: false, points: [], breaks: [], result: null, actionFailure: null };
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
    before.actionFailure !== after.actionFailure ||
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
