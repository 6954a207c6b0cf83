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
  if (hotkeyError)
    return { lines, tip: `${hotkeyTrouble(settings.hotkey, hotkeyError)} Record another one in Settings.`, warning: true };
  return { lines, tip: `Press ${hotkeyLabel(settings.hotkey)} to draw`, warning: false };
}

/** What the pages say while the shortcut is not active: that it isn't, and why. */
export const hotkeyTrouble = (hotkey: string, hotkeyError: string) =>
  `The shortcut ${hotkeyLabel(hotkey)} isn't active. ${hotkeyError}`;
