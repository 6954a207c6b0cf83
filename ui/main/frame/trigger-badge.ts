// The rail's trigger badge: the keys of the shortcut (one per line) for the shortcut trigger,
// or the finger count; its tooltip says how to start a drawing, or, while the shortcut is not
// active, why and what to do.

import { hotkeyLabel, hotkeyParts } from "../../shared/keys";
import type { Settings } from "../../shared/records";

export interface TriggerBadge {
  /** The lines the badge shows. */
  lines: string[];
  tip: string;
  /** The shortcut trigger is chosen but its shortcut does not work. */
  warning: boolean;
}

export function triggerBadge(settings: Settings, hotkeyError: string | null): TriggerBadge {
  if (settings.trigger !== "hotkey")
    return { lines: [String(settings.finger_count)], tip: `Draw with ${settings.finger_count} fingers`, warning: false };
  const lines = hotkeyParts(settings.hotkey);
  // The native side's sentence says that the shortcut isn't active and why; the rail adds where
  // another one is recorded.
  if (hotkeyError) return { lines, tip: `${hotkeyError} Record one in Settings.`, warning: true };
  return { lines, tip: `Press ${hotkeyLabel(settings.hotkey)} to draw`, warning: false };
}
