// The rail on the left: the tabs, and at its foot the resume button (while paused) and the
// trigger badge.

import { motion } from "framer-motion";
import { CirclePause, LayoutGrid, Settings2, Target, type LucideIcon } from "lucide-react";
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
  onResume: () => void;
}

export function Rail({ tab, onTab, settings, paused, onResume }: RailProps) {
  const badge = triggerBadge(settings);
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
        <Tip content={badge.tip} side="right">
          <span
            tabIndex={0}
            data-testid="trigger-badge"
            className={joinClasses(
              "readout inline-flex size-9 items-center justify-center rounded-[10px] border text-[11px] text-faint",
              // The monospaced face draws the Option sign at half the size of its letters.
              settings.trigger === "hotkey" && "font-sans",
            )}
          >
            {badge.text}
          </span>
        </Tip>
      </div>
    </nav>
  );
}
