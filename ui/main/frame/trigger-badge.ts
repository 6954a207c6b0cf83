// The rail's trigger badge: the option key for the shortcut trigger, whatever the shortcut is,
// or the finger count; its tooltip says how to start a drawing.

import { hotkeyLabel } from "../../shared/keys";
import type { Settings } from "../../shared/records";

export function triggerBadge(settings: Settings): { text: string; tip: string } {
  if (settings.trigger === "hotkey") return { text: "⌥", tip: `Press ${hotkeyLabel(settings.hotkey)} to draw` };
  return { text: String(settings.finger_count), tip: `Draw with ${settings.finger_count} fingers` };
}
