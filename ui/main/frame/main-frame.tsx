// The main frame: the rail and the selected screen, which cross-fades and is mounted afresh on
// each tab change (so the Studio's recording session lives exactly as long as its tab).

import { AnimatePresence, motion } from "framer-motion";
import { useRef, type ReactNode } from "react";
import type { Settings } from "../../shared/records";
import { Rail, type Tab } from "./rail";

export interface MainFrameProps {
  tab: Tab;
  onTab: (tab: Tab) => void;
  settings: Settings;
  paused: boolean;
  /** Why the shortcut is not active, or null while it is. */
  hotkeyError: string | null;
  onResume: () => void;
  /** The selected screen. */
  children: ReactNode;
}

export function MainFrame({ tab, onTab, settings, paused, hotkeyError, onResume, children }: MainFrameProps) {
  const scroller = useRef<HTMLDivElement>(null);
  return (
    <div className="flex h-full">
      <Rail tab={tab} onTab={onTab} settings={settings} paused={paused} hotkeyError={hotkeyError} onResume={onResume} />
      <main className="flex min-w-0 flex-1 flex-col">
        <div className="drag-region h-[52px] shrink-0" />
        <div ref={scroller} className="min-h-0 flex-1 overflow-y-auto">
          {/* The screens share this scrolling area. Each opens at its top, as it is mounted afresh:
              the old one fades out where it was scrolled to, and the area goes back to the top
              before the new one enters. */}
          <AnimatePresence mode="wait" initial={false} onExitComplete={() => scroller.current?.scrollTo({ top: 0 })}>
            <motion.div
              key={tab}
              className="mx-auto max-w-[880px] px-10 pb-14"
              initial={{ opacity: 0 }}
              animate={{ opacity: 1 }}
              exit={{ opacity: 0 }}
              transition={{ duration: 0.1, ease: "linear" }}
            >
              {children}
            </motion.div>
          </AnimatePresence>
        </div>
      </main>
    </div>
  );
}
