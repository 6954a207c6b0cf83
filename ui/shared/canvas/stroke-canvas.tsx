// The drawing surface of both pages: a dotted box with the trail canvas, the head canvas on top
// of it (so moving the head never repaints the trail) and the caller's overlays. With onStroke
// it also takes strokes drawn with the mouse. A caller that receives many points a second can
// draw through the handle's draw() instead of rendering the canvas for each one.

import {
  forwardRef,
  useCallback,
  useEffect,
  useImperativeHandle,
  useLayoutEffect,
  useRef,
  type PointerEvent,
  type ReactNode,
} from "react";
// Plain clsx rather than joinClasses: the overlay uses this canvas, and its page carries no
// class merging (a caller that overrides a box class marks it important).
import { clsx } from "clsx";
import type { Point } from "../records";
import { surfaceAspect } from "../surface";
import { drawHead } from "./head";
import { drawTrail, freshTrailMemory, type TrailTone } from "./trail";

export interface StrokeCanvasProps {
  /** Points in the unit square, x to the right, y downwards. */
  points: Point[];
  /** Indices into points where a further stroke begins. */
  breaks?: readonly number[];
  /** Receives a finished mouse stroke (no breaks). */
  onStroke?: (points: Point[], breaks: number[]) => void;
  interactive?: boolean;
  tone?: TrailTone;
  dimmed?: boolean;
  /** The colour of the dot grid: the theme's hairline at 16 % unless given. */
  dotColor?: string;
  className?: string;
  children?: ReactNode;
}

export interface StrokeCanvasHandle {
  /** Draws this list at once, without a render; it stays until the properties change. */
  draw(points: readonly Point[], breaks: readonly number[]): void;
}

const noBreaks: readonly number[] = [];
const themeDots = "rgb(var(--hairline) / 0.16)";
// Shorter mouse strokes are taken for clicks or slips and dropped.
const minMouseStroke = 8;

function clampUnit(v: number): number {
  return Math.min(1, Math.max(0, v));
}

export const StrokeCanvas = forwardRef<StrokeCanvasHandle, StrokeCanvasProps>(function StrokeCanvas(
  {
    points,
    breaks = noBreaks,
    onStroke,
    interactive = true,
    tone = "accent",
    dimmed = false,
    dotColor = themeDots,
    className,
    children,
  },
  ref,
) {
  const trailRef = useRef<HTMLCanvasElement>(null);
  const headRef = useRef<HTMLCanvasElement>(null);
  const memory = useRef(freshTrailMemory());
  const look = useRef({ tone, dimmed });
  look.current = { tone, dimmed };
  // What the canvases show now: the points given, a mouse stroke in progress, or nothing after
  // a dropped mouse stroke. Kept so a theme change or resize can repaint it.
  const shown = useRef<{ points: readonly Point[]; breaks: readonly number[] }>({ points: [], breaks: noBreaks });
  const live = useRef<Point[] | null>(null);

  const draw = useCallback((list: readonly Point[], listBreaks: readonly number[]) => {
    shown.current = { points: list, breaks: listBreaks };
    const input = { points: list, breaks: listBreaks, ...look.current };
    if (trailRef.current) drawTrail(trailRef.current, memory.current, input);
    if (headRef.current) drawHead(headRef.current, memory.current, input);
  }, []);
  useImperativeHandle(ref, () => ({ draw }), [draw]);

  // A new tone needs new colours; declared before the drawing effect so its redraw uses them.
  useLayoutEffect(() => {
    memory.current.palette = null;
  }, [tone]);

  useLayoutEffect(() => {
    draw(points, breaks);
  }, [points, breaks, tone, dimmed, draw]);

  useEffect(() => {
    const repaint = () => {
      memory.current = freshTrailMemory();
      draw(shown.current.points, shown.current.breaks);
    };
    // A hidden window may be laid out at any size: the canvases keep what they hold until it is
    // shown at its size. (The overlay's page stays visible while its window is hidden; its view
    // is laid out anew there, and its canvases keep their size, see fitCanvas.)
    const resized = () => {
      if (document.visibilityState !== "hidden") repaint();
    };
    const themeWatch = new MutationObserver(repaint);
    themeWatch.observe(document.documentElement, { attributes: true, attributeFilter: ["data-theme"] });
    window.addEventListener("resize", resized);
    return () => {
      themeWatch.disconnect();
      window.removeEventListener("resize", resized);
    };
  }, [draw]);

  const takesMouse = interactive && onStroke !== undefined;

  const position = (e: PointerEvent<HTMLDivElement>): Point => {
    const box = e.currentTarget.getBoundingClientRect();
    return { x: clampUnit((e.clientX - box.left) / box.width), y: clampUnit((e.clientY - box.top) / box.height) };
  };

  const onPointerDown = (e: PointerEvent<HTMLDivElement>) => {
    if (!takesMouse || (e.target as Element).closest("button, a, input, select")) return;
    e.currentTarget.setPointerCapture(e.pointerId);
    live.current = [position(e)];
    draw(live.current, noBreaks);
  };

  const onPointerMove = (e: PointerEvent<HTMLDivElement>) => {
    if (!live.current) return;
    live.current.push(position(e));
    draw(live.current, noBreaks);
  };

  const onPointerEnd = () => {
    const stroke = live.current;
    if (!stroke) return;
    live.current = null;
    if (stroke.length >= minMouseStroke) onStroke?.(stroke, []);
    else draw([], noBreaks);
  };

  return (
    <div
      className={clsx(
        "relative w-full touch-none overflow-hidden rounded-2xl border border-hairline/10 bg-hairline/[0.025]",
        takesMouse && "cursor-crosshair",
        className,
      )}
      style={{ aspectRatio: surfaceAspect }}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={onPointerEnd}
      onPointerCancel={onPointerEnd}
    >
      <div
        aria-hidden
        className="pointer-events-none absolute inset-0 opacity-50"
        style={{
          backgroundImage: `radial-gradient(circle, ${dotColor} 1px, transparent 1px)`,
          backgroundSize: "22px 22px",
        }}
      />
      <canvas ref={trailRef} className="absolute inset-0 h-full w-full" />
      <canvas ref={headRef} className="pointer-events-none absolute inset-0 h-full w-full" />
      {children}
    </div>
  );
});
StrokeCanvas.displayName = "StrokeCanvas";
