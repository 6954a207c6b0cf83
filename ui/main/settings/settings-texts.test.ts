import { expect, it } from "vitest";
import { settings, status } from "../../testing/main-window";
import {
  drawHowLine,
  fingerChoiceHint,
  fingerChoiceLabel,
  fingerCountHint,
  hotkeyKeys,
  hotkeyText,
  importedText,
  sensitivityReadout,
  strokeWaitReadout,
  versionHint,
} from "./settings-texts";


it("splits the stored shortcut into key names and joins a recorded chord back", () => {
  expect(hotkeyKeys("Alt+Space")).toEqual(["Alt", "Space"]);
  expect(hotkeyText(["cmd", "shift", "g"])).toBe("cmd+shift+g");
});

const fingers = { ...settings, trigger: "fingers" as const };
const unreadable = 'The touchpad can\'t be read. Add your user to the "input" group, then log out and back in.';
const held = "Alt+Space isn't active because another program (often the window manager) holds it; choose another shortcut.";

it.each([
  ["no status yet", settings, null, "keyboard", "Press Alt+Space anywhere to draw"],
  ["the shortcut works", settings, status, "keyboard", "Press Alt+Space anywhere to draw"],
  ["fingers", fingers, status, "hand", "Draw with 3 fingers anywhere"],
  ["the shortcut is held by another program", settings, { ...status, hotkey_error: held }, "keyboard", "Record another shortcut above to draw"],
  ["more fingers than the trackpad tells of", { ...fingers, finger_count: 4 }, { ...status, finger_limit: 3 }, "hand", "Choose 3 fingers or fewer above to draw"],
  ["as many fingers as it tells of", fingers, { ...status, finger_limit: 3 }, "hand", "Draw with 3 fingers anywhere"],
  ["no touchpad", settings, { ...status, capture_ok: false, capture_error: "no multitouch devices found" }, null, "Connect a trackpad to draw"],
  ["no touchpad, fingers", fingers, { ...status, capture_ok: false, capture_error: "no multitouch devices found" }, null, "Connect a trackpad to draw"],
  ["a touchpad this user may not read", settings, { ...status, capture_ok: false, capture_error: unreadable }, null, "Gestures start once your trackpad can be read"],
  ["paused", settings, { ...status, paused: true }, null, "Resume gestures to draw"],
] as const)("the foot line says how to draw now: %s", (_, given, known, icon, text) => {
  expect(drawHowLine(given, known)).toEqual({ icon, text });
});

it.each([
  // count, the most the touchpad reports (null: not known), the option's label, the hint
  [3, 3, "Three fingers", fingerCountHint],
  [5, null, "Five fingers", fingerCountHint],
  [
    4,
    3,
    "Four fingers (not on this trackpad)",
    "Your trackpad reports at most 3 fingers, so 4 never start a gesture. Choose 3 or fewer.",
  ],
] as const)("%i fingers with a limit of %s say whether the trackpad can report them", (count, limit, label, hint) => {
  const name = { 3: "Three fingers", 4: "Four fingers", 5: "Five fingers" }[count];
  expect(fingerChoiceLabel(name, count, limit)).toBe(label);
  expect(fingerChoiceHint(count, limit)).toBe(hint);
});

it.each([
  [0, "Imported 0 gestures"],
  [1, "Imported 1 gesture"],
  [2, "Imported 2 gestures"],
])("reports an import of %i as %s", (count, text) => {
  expect(importedText(count)).toBe(text);
});

it("formats the readouts and the version hint", () => {
  expect([strokeWaitReadout(300), sensitivityReadout(0.72), sensitivityReadout(0.955)]).toEqual(["300ms", "72%", "96%"]);
  const info = { latest: "1.1.0", current: "1.0.0", update_available: true, url: "https://x", notes: null };
  expect(versionHint(null)).toBe("Glidemark for Linux");
  expect(versionHint({ ...info, update_available: false })).toBe("Glidemark for Linux");
  expect(versionHint(info)).toBe("1.1.0 is out");
  expect(versionHint({ ...info, notes: "Faster matching" })).toBe("1.1.0 is out — Faster matching");
});
