// Holds a recording session with the capture side while the owner is active: the trackpad's
// strokes then arrive as "record:" events instead of being recognised. Each finished stroke goes
// to the owner's callback; the owner arms the next one with arm().

import { useCallback, useEffect, useReducer, useRef } from "react";
import { api } from "../../shared/api";
import { errorText } from "../../shared/errors";
import { subscribe } from "../../shared/events";
import type { Point, Stroke } from "../../shared/records";
import { captureReducer, initialCaptureState, type CaptureState } from "./capture-state";

export type StrokeHandler = (points: Point[], breaks: number[]) => void;

export interface Capture extends CaptureState {
  /** Asks the capture side for the next stroke. */
  arm: () => void;
}

export function useCapture(active: boolean, onStroke: StrokeHandler): Capture {
  const [state, dispatch] = useReducer(captureReducer, initialCaptureState);
  // Always the latest callback: an event never calls a stale one, and a new callback does not
  // restart the session.
  const strokeHandler = useRef(onStroke);
  strokeHandler.current = onStroke;

  useEffect(() => {
    if (!active) return;
    let cancelled = false;
    let session: number | null = null;
    const stop = (s: number) => api.stopRecording(s).catch(() => {});

    api.startRecording().then(
      (answer) => {
        session = answer;
        // The owner went away before the answer came: end the session at once.
        if (cancelled) stop(answer);
        else dispatch({ type: "started" });
      },
      (failure) => {
        if (!cancelled) dispatch({ type: "start-failed", error: errorText(failure) });
      },
    );
    // Events that arrive before start_recording answers are applied as they come.
    const unsubscribe = subscribe([
      ["record:begin", () => dispatch({ type: "begin" })],
      ["record:point", (point: Point) => dispatch({ type: "point", point })],
      ["record:lift", () => dispatch({ type: "lift" })],
      [
        "record:end",
        (stroke: Stroke) => {
          dispatch({ type: "end" });
          strokeHandler.current(stroke.points, stroke.breaks);
        },
      ],
      ["record:cancel", () => dispatch({ type: "cancel" })],
    ]);

    return () => {
      cancelled = true;
      unsubscribe();
      // The capture side ignores a stop of a session that is no longer the current one.
      if (session !== null) stop(session);
      dispatch({ type: "stopped" });
    };
  }, [active]);

  const arm = useCallback(() => {
    dispatch({ type: "arming" });
    api.armRecording().catch((failure) => dispatch({ type: "arm-failed", error: errorText(failure) }));
  }, []);

  return { ...state, armed: active && state.armed, arm };
}
