// The texts and value forms of the settings screen that depend on the settings themselves.

import { hotkeyLabel } from "../../shared/keys";
import type { DownloadReport, Settings, Status, UpdateInfo } from "../../shared/records";
import { noTouchpadError } from "../recording/capture-texts";

export type { DownloadReport };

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

/**
 * The line at the foot of the screen: how to draw now, with the icon of the trigger, or, while
 * no drawing can start, what to do first (no icon). Without a status nothing stands in the way.
 */
export function drawHowLine(settings: Settings, status: Status | null): { icon: "keyboard" | "hand" | null; text: string } {
  if (status && !status.capture_ok) {
    return {
      icon: null,
      text: status.capture_error === noTouchpadError ? "Connect a trackpad to draw" : "Gestures start once your trackpad can be read",
    };
  }
  if (status?.paused) return { icon: null, text: "Resume gestures to draw" };
  if (settings.trigger === "hotkey") {
    return status?.hotkey_error
      ? { icon: "keyboard", text: "Record another shortcut above to draw" }
      : { icon: "keyboard", text: `Press ${hotkeyLabel(settings.hotkey)} anywhere to draw` };
  }
  const limit = status?.finger_limit ?? null;
  return limit !== null && settings.finger_count > limit
    ? { icon: "hand", text: `Choose ${limit} fingers or fewer above to draw` }
    : { icon: "hand", text: `Draw with ${settings.finger_count} fingers anywhere` };
}

/** Why an offered backup was not written, as a sentence. */
export function exportFailedText(report: DownloadReport): string {
  const cause = (report.error ?? "").trim() || "the file couldn't be written";
  return `Couldn't save the gestures to ${report.shown}: ${cause}${/[.!?]$/.test(cause) ? "" : "."}`;
}

export const importedText = (count: number) => (count === 1 ? "Imported 1 gesture" : `Imported ${count} gestures`);

export function versionHint(update: UpdateInfo | null): string {
  if (!update?.update_available) return "Glidemark for Linux";
  return update.notes ? `${update.latest} is out — ${update.notes}` : `${update.latest} is out`;
}
