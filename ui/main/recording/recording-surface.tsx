// The drawing surface of the editor, the studio and the onboarding: the live trackpad stroke
// while one is drawn, otherwise the owner's last stroke (dimmed), with an invitation to draw.
// The canvas takes mouse strokes in every state; only the idle button catches the pointer.
// The listening dot and the hand play a few cycles each time they are shown and when the user
// comes back to the window, then hold still (use-waiting-animations.ts).

import { Hand, RotateCcw } from "lucide-react";
import { useCallback, type ReactNode } from "react";
import { StrokeCanvas, type StrokeCanvasHandle } from "../../shared/canvas/stroke-canvas";
import type { TrailTone } from "../../shared/canvas/trail";
import type { Point } from "../../shared/records";
import { Button } from "../controls/button";
import { useWaitingAnimations } from "../controls/use-waiting-animations";
import { drawingLive } from "./capture-state";
import type { LiveStroke, StrokeHandler } from "./use-capture";

export interface RecordingSurfaceProps {
  /** The owner's last finished stroke, shown while idle. */
  points: Point[];
  breaks?: number[];
  /** The hook's live stroke: shown while armed and drawn, each further point without a render. */
  live: LiveStroke;
  armed: boolean;
  onArm: () => void;
  /** The owner's stroke callback, for mouse strokes too. */
  onStroke: StrokeHandler;
  /** Shown under the hand while armed and nothing is drawn yet. */
  hint: string;
  /** The button text when the owner has no stroke yet. */
  idleLabel: string;
  /** The button text when it has one. */
  redrawLabel: string;
  tone?: TrailTone;
  /** Extra content under the hint while armed and empty. */
  children?: ReactNode;
}

const noBreaks: number[] = [];
const centred = "pointer-events-none absolute inset-0 flex flex-col items-center justify-center gap-1.5 text-center";
const mouseNote = <p className="text-[12px] text-faint">or drag here with your mouse</p>;

export function RecordingSurface({
  points,
  breaks = noBreaks,
  live,
  armed,
  onArm,
  onStroke,
  hint,
  idleLabel,
  redrawLabel,
  tone = "accent",
  children,
}: RecordingSurfaceProps) {
  const hasStroke = points.length > 0;
  useWaitingAnimations();
  // Listening starts as soon as the owner shows the surface, and again after every stroke: until
  // the trackpad sends a point, the owner's stroke (a preset, a mouse stroke, the shape being
  // edited) stays visible instead of an empty surface.
  const liveStroke = drawingLive({ armed, live });
  const trail = useCallback(
    (handle: StrokeCanvasHandle | null) => {
      live.trail = handle;
    },
    [live],
  );
  return (
    <StrokeCanvas
      ref={trail}
      points={liveStroke ? live.points : points}
      breaks={liveStroke ? live.breaks : breaks}
      dimmed={!liveStroke && hasStroke}
      tone={tone}
      onStroke={onStroke}
    >
      {armed && (
        <div className="pointer-events-none absolute top-2.5 left-2.5 flex items-center gap-1.5">
          <span className="listening-pulse size-1.5 rounded-full bg-accent" />
          <span className="eyebrow text-accent">Listening</span>
        </div>
      )}
      {/* With the owner's shape on the surface the invitation moves to the foot, off the shape. */}
      {armed && live.points.length === 0 && hasStroke && (
        // A long name is cut at the surface's edge rather than laid over the shape.
        <p className="pointer-events-none absolute inset-x-0 bottom-2.5 truncate px-3 text-center text-[12px] text-muted">{hint}</p>
      )}
      {armed && live.points.length === 0 && !hasStroke && (
        <div className={centred}>
          <div className="bob [--bob-distance:6px] [--bob-duration:2.4s]">
            <Hand aria-hidden size={28} strokeWidth={1.5} className="text-accent" />
          </div>
          {/* A long name without blanks breaks anywhere, inside the surface. */}
          <p className="max-w-full px-4 text-[13.5px] font-medium wrap-anywhere">{hint}</p>
          {mouseNote}
          {children}
        </div>
      )}
      {!armed && !hasStroke && (
        <div className={centred}>
          <Button className="pointer-events-auto" variant="primary" onClick={onArm}>
            {idleLabel}
          </Button>
          {mouseNote}
        </div>
      )}
      {/* In a corner, clear of the shape it would otherwise cover. */}
      {!armed && hasStroke && (
        <Button className="absolute right-2.5 bottom-2.5" size="sm" variant="secondary" icon={RotateCcw} onClick={onArm}>
          {redrawLabel}
        </Button>
      )}
    </StrokeCanvas>
  );
}
