// The texts and value forms of the settings screen that depend on the settings themselves.

import { hotkeyLabel } from "../../shared/keys";
import type { Settings, UpdateInfo } from "../../shared/records";

/** The key recorder works on key names; the setting stores them joined with "+". */
export const hotkeyKeys = (hotkey: string) => hotkey.split("+");
export const hotkeyText = (keys: readonly string[]) => keys.join("+");

export const triggerHint = (trigger: Settings["trigger"]) =>
  trigger === "hotkey"
    ? "Press the shortcut, then draw with one finger."
    : "Put this many fingers down and draw. No shortcut needed.";

export const fingerCountHint = "Three is usually safe. Four avoids most system swipes.";

/** A finger count the touchpads can never report (`limit`: the most they tell of) says so. */
export const fingerChoiceLabel = (label: string, count: number, limit: number | null) =>
  limit !== null && count > limit ? `${label} (not on this trackpad)` : label;

export const fingerChoiceHint = (count: number, limit: number | null) =>
  limit !== null && count > limit
    ? `Your trackpad reports at most ${limit} fingers, so ${count} never start a gesture. Choose ${limit} or fewer.`
    : fingerCountHint;

export const strokeWaitReadout = (ms: number) => `${ms}ms`;
export const sensitivityReadout = (threshold: number) => `${Math.round(threshold * 100)}%`;

/** The line at the foot of the screen, after its icon. */
export const drawHowLine = (settings: Settings) =>
  settings.trigger === "hotkey"
    ? `Press ${hotkeyLabel(settings.hotkey)} anywhere to draw`
    : `Draw with ${settings.finger_count} fingers anywhere`;

export const importedText = (count: number) => (count === 1 ? "Imported 1 gesture" : `Imported ${count} gestures`);

export function versionHint(update: UpdateInfo | null): string {
  if (!update?.update_available) return "Glidemark for Linux";
  return update.notes ? `${update.latest} is out — ${update.notes}` : `${update.latest} is out`;
}
