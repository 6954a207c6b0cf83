import { describe, expect, it } from "vitest";
import { hotkeyLabel, keySymbol } from "./keys";

describe("keySymbol", () => {
  it.each([
    ["Option", "⌥"],
    ["CMD", "⌘"],
    ["control", "⌃"],
    ["Return", "↩"],
    ["esc", "esc"],
    ["space", "space"],
    ["a", "A"],
    ["f5", "F5"],
    ["]", "]"],
    // Inherited object keys are names like any other, not table entries.
    ["constructor", "CONSTRUCTOR"],
  ])("%s gives %s", (name, symbol) => {
    expect(keySymbol(name)).toBe(symbol);
  });
});

describe("hotkeyLabel", () => {
  it.each([
    ["Alt+Space", "⌥ space"],
    ["Cmd+Shift+]", "⌘ ⇧ ]"],
    [" ctrl + alt + k ", "⌃ ⌥ K"],
    ["F13", "F13"],
  ])("%s gives %s", (shortcut, label) => {
    expect(hotkeyLabel(shortcut)).toBe(label);
  });
});
