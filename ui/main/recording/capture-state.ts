// The state of a recording session as the page sees it: the live stroke of the "record:"
// events, whether the capture side is armed for this page, and why recording failed.

import type { Point } from "../../shared/records";

export interface CaptureState {
  /** Points of the stroke being drawn on the trackpad. */
  live: Point[];
  /** Where a further stroke of the same drawing starts, ascending indices into live. */
  liveBreaks: number[];
  /** The capture side waits for (or is drawing) a stroke for this page. */
  armed: boolean;
  /** False after start_recording failed. */
  available: boolean;
  /** The last failure text of start_recording or arm_recording. */
  error: string | null;
}

export type CaptureEvent =
  | { type: "started" }
  | { type: "start-failed"; error: string }
  | { type: "arming" }
  | { type: "arm-failed"; error: string }
  | { type: "stopped" }
  | { type: "begin" }
  | { type: "point"; point: Point }
  | { type: "lift" }
  | { type: "end" }
  | { type: "cancel" };

export const initialCaptureState: CaptureState = { live: [], liveBreaks: [], armed: false, available: true, error: null };

const noStroke = { live: [], liveBreaks: [] };

/**
 * Whether a trackpad stroke is being drawn: the surface listens and has points of it. A surface
 * listens nearly all the time (it re-arms after every stroke), so only this, not `armed`, says
 * that the owner's last stroke and its outcome have given way to a live one.
 */
export const drawingLive = (capture: { armed: boolean; live: { points: readonly Point[] } }) =>
  capture.armed && capture.live.points.length > 0;

/**
 * Whether going from one state to the next changes what the owner shows, which is everything
 * but the live stroke's points and breaks, and whether it has any points. A stroke brings about
 * a hundred points a second; they go straight to the surface's trail, and the owner (with its
 * lists, cards and chooser) renders only when a stroke begins or ends or the session changes.
 */
export function captureNeedsRender(before: CaptureState, after: CaptureState): boolean {
  return (
    before.armed !== after.armed ||
    before.available !== after.available ||
    before.error !== after.error ||
    (before.live.length === 0) !== (after.live.length === 0)
  );
}

export function captureReducer(state: CaptureState, event: CaptureEvent): CaptureState {
  switch (event.type) {
    case "started":
      // start_recording arms the first stroke itself.
      return { ...state, available: true, error: null, armed: true };
    case "start-failed":
      return { ...state, available: false, armed: false, error: event.error };
    case "arming":
      return { ...state, armed: true, error: null };
    case "arm-failed":
      return { ...state, armed: false, error: event.error };
    case "stopped":
      // The failure belonged to the session that ended: the next one reports its own.
      return { ...state, ...noStroke, armed: false, error: null };
    case "begin":
    case "cancel":
      return { ...state, ...noStroke };
    case "point":
      return { ...state, live: [...state.live, event.point] };
    case "lift": {
      const at = state.live.length;
      return state.liveBreaks.at(-1) === at ? state : { ...state, liveBreaks: [...state.liveBreaks, at] };
    }
    case "end":
      return { ...state, ...noStroke, armed: false };
  }
}
