// The rail's trigger badge: the keys of the shortcut (one per line) for the shortcut trigger,
// or the finger count; its name says the same in words, and its tooltip says how to start a
// drawing, or, while the shortcut is not active, why and what to do.

import { hotkeyLabel, hotkeyParts } from "../../shared/keys";
import type { Settings } from "../../shared/records";

export interface TriggerBadge {
  /** The lines the badge shows. */
  lines: string[];
  /** The badge's accessible name: what the lines show. */
  label: string;
  tip: string;
  /** The shortcut trigger is chosen but its shortcut does not work. */
  warning: boolean;
}

export function triggerBadge(settings: Settings, hotkeyError: string | null): TriggerBadge {
  const fingers = settings.finger_count;
  if (settings.trigger !== "hotkey")
    return {
      lines: [String(fingers)],
      label: `Trigger: ${fingers} fingers`,
      tip: `Draw with ${fingers} fingers`,
      warning: false,
    };
  const lines = hotkeyParts(settings.hotkey);
  const label = `Trigger: ${hotkeyLabel(settings.hotkey)}`;
  // The native side's sentence says that the shortcut isn't active and why; the rail adds where
  // another one is recorded.
  if (hotkeyError) return { lines, label: `${label}, not active`, tip: `${hotkeyError} Record one in Settings.`, warning: true };
  return { lines, label, tip: `Press ${hotkeyLabel(settings.hotkey)} to draw`, warning: false };
}
