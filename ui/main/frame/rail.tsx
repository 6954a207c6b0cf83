// The rail on the left: the tabs, and at its foot the resume button (while paused) and the
// trigger badge.

import { motion } from "framer-motion";
import { CirclePause, LayoutGrid, Settings2, Target, TriangleAlert, type LucideIcon } from "lucide-react";
import type { Settings } from "../../shared/records";
import { joinClasses } from "../../shared/classes";
import { Tip } from "../controls/tip";
import { triggerBadge } from "./trigger-badge";

export type Tab = "gestures" | "studio" | "settings";

const tabs: readonly { id: Tab; label: string; icon: LucideIcon }[] = [
  { id: "gestures", label: "Gestures", icon: LayoutGrid },
  { id: "studio", label: "Studio", icon: Target },
  { id: "settings", label: "Settings", icon: Settings2 },
];

export interface RailProps {
  tab: Tab;
  onTab: (tab: Tab) => void;
  settings: Settings;
  paused: boolean;
  /** Why the shortcut is not active, or null while it is. */
  hotkeyError: string | null;
  onResume: () => void;
}

export function Rail({ tab, onTab, settings, paused, hotkeyError, onResume }: RailProps) {
  const badge = triggerBadge(settings, hotkeyError);
  return (
    <nav aria-label="Screens" className="flex h-full w-[60px] shrink-0 flex-col items-center border-r bg-hairline/2">
      <div className="drag-region h-[52px] w-full shrink-0" />
      <div className="flex flex-col gap-1">
        {tabs.map(({ id, label, icon: Icon }) => (
          <Tip key={id} content={label} side="right" describes={false}>
            <button
              type="button"
              aria-label={label}
              aria-current={tab === id ? "page" : undefined}
              onClick={() => onTab(id)}
              className={joinClasses(
                "relative inline-flex size-10 items-center justify-center rounded-[11px] transition-colors duration-150",
                tab === id ? "text-accent" : "text-faint hover:text-ink",
              )}
            >
              {tab === id && (
                <motion.span
                  layoutId="rail-active"
                  className="absolute inset-0 rounded-[11px] bg-accent/12"
                  transition={{ type: "spring", stiffness: 500, damping: 40 }}
                />
              )}
              <Icon aria-hidden size={18} strokeWidth={1.75} className="relative" />
            </button>
          </Tip>
        ))}
      </div>
      <div className="mt-auto flex flex-col items-center gap-2 pb-3">
        {paused && (
          <Tip content="Gestures are paused — click to resume" side="right" describes={false}>
            <button
              type="button"
              aria-label="Resume gestures"
              onClick={onResume}
              className="inline-flex size-9 items-center justify-center rounded-[10px] bg-caution/14 text-caution"
            >
              <CirclePause aria-hidden size={18} />
            </button>
          </Tip>
        )}
        {/* The badge only shows the trigger, so it is an image by its name rather than a button;
            it takes the focus so that the keyboard reaches its tip, which then describes it. */}
        <Tip content={badge.tip} side="right">
          <span
            role="img"
            aria-label={badge.label}
            tabIndex={0}
            data-warning={badge.warning || undefined}
            className={joinClasses(
              "relative inline-flex min-h-9 min-w-9 max-w-12 flex-col items-center justify-center rounded-[10px] border px-1 py-1 font-sans text-[10px] leading-[12px] font-medium",
              badge.warning ? "border-caution/50 bg-caution/14 text-caution" : "text-faint",
            )}
          >
            {badge.warning && (
              <TriangleAlert aria-hidden size={11} className="absolute -top-1.5 -right-1.5 rounded-full bg-canvas" />
            )}
            {/* One key per line. */}
            {badge.lines.map((line, i) => (
              <span key={i} className="max-w-full truncate">
                {line}
              </span>
            ))}
          </span>
        </Tip>
      </div>
    </nav>
  );
}
