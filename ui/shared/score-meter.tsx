// A match score as a bar with its percentage, coloured by how it reads against the threshold.
// The fill moves like a spring through CSS alone (the overlay's page uses the meter too and
// carries no animation library, nor class merging: its classes never conflict).

import { clsx } from "clsx";
import { scoreTone, type ScoreTone } from "./score-tone";
import { springTiming } from "./spring";

export interface ScoreMeterProps {
  score: number;
  threshold?: number;
  label?: string;
  sublabel?: string;
  size?: "md" | "sm";
}

const toneText: Record<ScoreTone, string> = {
  positive: "text-positive",
  caution: "text-caution",
  critical: "text-critical",
};
const toneFill: Record<ScoreTone, string> = {
  positive: "bg-positive",
  caution: "bg-caution",
  critical: "bg-critical",
};
const spring = springTiming(260, 30);
// Grows from nothing when it first shows, then follows each new score.
const fillMotion = {
  animation: `meter-grow ${spring.durationMs}ms ${spring.easing}`,
  transition: `width ${spring.durationMs}ms ${spring.easing}`,
};

export function ScoreMeter({ score, threshold, label, sublabel, size = "md" }: ScoreMeterProps) {
  const percent = Math.round(score * 100);
  const tone = scoreTone(score, threshold);
  return (
    <div className="w-full">
      {(label !== undefined || sublabel !== undefined) && (
        <div className="mb-2 flex items-baseline justify-between gap-3">
          <div className="min-w-0">
            {label !== undefined && (
              <div className="truncate text-[14px] font-semibold tracking-[-0.01em]">{label}</div>
            )}
            {sublabel !== undefined && <div className="truncate text-[12.5px] text-muted">{sublabel}</div>}
          </div>
          <div
            className={clsx(
              "shrink-0 font-semibold",
              size === "md" ? "text-[20px]" : "text-[15px]",
              toneText[tone],
            )}
          >
            {percent}%
          </div>
        </div>
      )}
      <div
        role="meter"
        aria-valuenow={percent}
        aria-valuemin={0}
        aria-valuemax={100}
        aria-label={label !== undefined ? `${label} match` : "Match score"}
        className={clsx("relative w-full rounded-full bg-hairline/10", size === "md" ? "h-2" : "h-1.5")}
      >
        <div className={clsx("h-full rounded-full", toneFill[tone])} style={{ width: `${percent}%`, ...fillMotion }} />
        {threshold !== undefined && (
          <div
            aria-hidden
            className="absolute -top-0.5 -bottom-0.5 w-px bg-ink/40"
            style={{ left: `${threshold * 100}%` }}
          />
        )}
      </div>
    </div>
  );
}
