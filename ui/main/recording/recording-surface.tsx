// The drawing surface of the editor, the studio and the onboarding: the live trackpad stroke
// while one is drawn, otherwise the owner's last stroke (dimmed), with an invitation to draw.
// The canvas takes mouse strokes in every state; only the idle button catches the pointer.

import { motion } from "framer-motion";
import { Hand, RotateCcw } from "lucide-react";
import type { ReactNode } from "react";
import { StrokeCanvas } from "../../shared/canvas/stroke-canvas";
import type { TrailTone } from "../../shared/canvas/trail";
import type { Point } from "../../shared/records";
import { Button } from "../controls/button";
import { drawingLive } from "./capture-state";
import type { StrokeHandler } from "./use-capture";

export interface RecordingSurfaceProps {
  /** The owner's last finished stroke, shown while idle. */
  points: Point[];
  breaks?: number[];
  live: Point[];
  liveBreaks: number[];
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
const forever = { repeat: Infinity, ease: "easeInOut" } as const;
const centred = "pointer-events-none absolute inset-0 flex flex-col items-center justify-center gap-1.5 text-center";
const mouseNote = <p className="text-[12px] text-faint">or drag here with your mouse</p>;

export function RecordingSurface({
  points,
  breaks = noBreaks,
  live,
  liveBreaks,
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
  // Listening starts as soon as the owner shows the surface, and again after every stroke: until
  // the trackpad sends a point, the owner's stroke (a preset, a mouse stroke, the shape being
  // edited) stays visible instead of an empty surface.
  const liveStroke = drawingLive({ armed, live });
  return (
    <StrokeCanvas
      points={liveStroke ? live : points}
      breaks={liveStroke ? liveBreaks : breaks}
      dimmed={!liveStroke && hasStroke}
      tone={tone}
      onStroke={onStroke}
    >
      {armed && (
        <div className="pointer-events-none absolute top-2.5 left-2.5 flex items-center gap-1.5">
          <motion.span
            className="size-1.5 rounded-full bg-accent"
            animate={{ opacity: [1, 0.25, 1] }}
            transition={{ duration: 1.6, ...forever }}
          />
          <span className="eyebrow text-accent">Listening</span>
        </div>
      )}
      {/* With the owner's shape on the surface the invitation moves to the foot, off the shape. */}
      {armed && live.length === 0 && hasStroke && (
        <p className="pointer-events-none absolute inset-x-0 bottom-2.5 text-center text-[12px] text-muted">{hint}</p>
      )}
      {armed && live.length === 0 && !hasStroke && (
        <div className={centred}>
          <motion.div animate={{ y: [0, -6, 0] }} transition={{ duration: 2.4, ...forever }}>
            <Hand aria-hidden size={28} strokeWidth={1.5} className="text-accent" />
          </motion.div>
          <p className="text-[13.5px] font-medium">{hint}</p>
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
