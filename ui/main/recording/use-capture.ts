// Holds a recording session with the capture side while the owner is active: the trackpad's
// strokes then arrive as "record:" events instead of being recognised. Each finished stroke goes
// to the owner's callback; the owner arms the next one with arm().
//
// The session's state lives in a ref and goes through captureReducer event by event; the owner
// renders only when captureNeedsRender says so. The points of a stroke in between are drawn
// straight onto the surface's trail (LiveStroke.trail), one segment each, without a render.

import { useCallback, useEffect, useReducer, useRef } from "react";
import { flushSync } from "react-dom";
import { api } from "../../shared/api";
import type { StrokeCanvasHandle } from "../../shared/canvas/stroke-canvas";
import { errorText } from "../../shared/errors";
import { subscribe } from "../../shared/events";
import type { Point, Stroke } from "../../shared/records";
import { captureNeedsRender, captureReducer, drawingLive, initialCaptureState, type CaptureEvent } from "./capture-state";

export type StrokeHandler = (points: Point[], breaks: number[]) => void;

/** The stroke being drawn on the trackpad, always the latest (one object for the hook's life). */
export interface LiveStroke {
  /** Its points so far; a new list after each change. */
  readonly points: Point[];
  /** Where a further stroke of the same drawing starts, ascending indices into points. */
  readonly breaks: number[];
  /** The canvas that shows it while it is drawn, set by the surface while mounted. */
  trail: StrokeCanvasHandle | null;
}

export interface Capture {
  live: LiveStroke;
  /** The capture side waits for (or is drawing) a stroke for this page. */
  armed: boolean;
  /** False after start_recording failed. */
  available: boolean;
  /** The last failure text of start_recording or arm_recording. */
  error: string | null;
  /** Asks the capture side for the next stroke. */
  arm: () => void;
}

export function useCapture(active: boolean, onStroke: StrokeHandler): Capture {
  const state = useRef(initialCaptureState);
  const live = useRef<LiveStroke>({ points: [], breaks: [], trail: null }).current;
  const [, render] = useReducer((n: number) => n + 1, 0);
  // Always the latest callback: an event never calls a stale one, and a new callback does not
  // restart the session.
  const strokeHandler = useRef(onStroke);
  strokeHandler.current = onStroke;

  // `now` renders at once (for the shell's events, so the surface never draws a point before
  // the render that shows the live stroke); otherwise the render is React's usual, batched one.
  const apply = useCallback(
    (event: CaptureEvent, now = false) => {
      const before = state.current;
      const after = captureReducer(before, event);
      state.current = after;
      Object.assign(live, { points: after.live, breaks: after.liveBreaks });
      if (captureNeedsRender(before, after)) {
        if (now) flushSync(render);
        else render();
      } else if (drawingLive({ armed: after.armed, live }) && (after.live !== before.live || after.liveBreaks !== before.liveBreaks)) {
        live.trail?.draw(after.live, after.liveBreaks);
      }
    },
    [live],
  );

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
        else apply({ type: "started" });
      },
      (failure) => {
        if (!cancelled) apply({ type: "start-failed", error: errorText(failure) });
      },
    );
    // Events that arrive before start_recording answers are applied as they come.
    const unsubscribe = subscribe([
      ["record:begin", () => apply({ type: "begin" }, true)],
      ["record:point", (point: Point) => apply({ type: "point", point }, true)],
      ["record:lift", () => apply({ type: "lift" }, true)],
      [
        "record:end",
        (stroke: Stroke) => {
          // One render with the owner's own update for the finished stroke.
          apply({ type: "end" });
          strokeHandler.current(stroke.points, stroke.breaks);
        },
      ],
      ["record:cancel", () => apply({ type: "cancel" }, true)],
    ]);

    return () => {
      cancelled = true;
      unsubscribe();
      // The capture side ignores a stop of a session that is no longer the current one.
      if (session !== null) stop(session);
      apply({ type: "stopped" });
    };
  }, [active, apply]);

  const arm = useCallback(() => {
    apply({ type: "arming" });
    api.armRecording().catch((failure) => apply({ type: "arm-failed", error: errorText(failure) }));
  }, [apply]);

  const { armed, available, error } = state.current;
  return { live, armed: active && armed, available, error, arm };
}
