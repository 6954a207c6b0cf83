import type { LucideIcon } from "lucide-react";
import type { ReactNode } from "react";
import { joinClasses } from "../../shared/classes";

export type PillTone = "neutral" | "positive" | "caution" | "critical" | "accent";

const tones: Record<PillTone, string> = {
  neutral: "bg-hairline/7 text-muted",
  positive: "bg-positive/12 text-positive",
  caution: "bg-caution/12 text-caution",
  critical: "bg-critical/12 text-critical",
  accent: "bg-accent/12 text-accent",
};

export interface PillProps {
  tone?: PillTone;
  icon?: LucideIcon;
  className?: string;
  children: ReactNode;
}

/** A rounded badge. */
export function Pill({ tone = "neutral", icon: Icon, className, children }: PillProps) {
  return (
    <span
      className={joinClasses(
        "inline-flex items-center gap-1 rounded-full px-2 py-0.5 text-[11.5px] font-semibold whitespace-nowrap",
        tones[tone],
        className,
      )}
    >
      {Icon && <Icon aria-hidden size={12} />}
      {children}
    </span>
  );
}
