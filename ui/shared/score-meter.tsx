// A match score as a bar with its percentage, coloured by how it reads against the threshold.

import { motion } from "framer-motion";
import { joinClasses } from "./classes";
import { scoreTone, type ScoreTone } from "./score-tone";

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
            className={joinClasses(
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
        className={joinClasses("relative w-full rounded-full bg-hairline/10", size === "md" ? "h-2" : "h-1.5")}
      >
        <motion.div
          className={joinClasses("h-full rounded-full", toneFill[tone])}
          initial={{ width: 0 }}
          animate={{ width: `${percent}%` }}
          transition={{ type: "spring", stiffness: 260, damping: 30 }}
        />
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
