import { describe, expect, it } from "vitest";
import { chordLabel, hotkeyLabel, keySymbol } from "./keys";

describe("keySymbol", () => {
  it.each([
    ["Option", "Alt"],
    ["CMD", "Super"],
    ["meta", "Super"],
    ["control", "Ctrl"],
    ["Return", "Enter"],
    ["esc", "Esc"],
    ["space", "Space"],
    ["delete", "Backspace"],
    ["pageup", "Page Up"],
    ["a", "A"],
    ["f5", "F5"],
    ["home", "Home"],
    ["]", "]"],
    // Inherited object keys are names like any other, not table entries.
    ["constructor", "Constructor"],
  ])("%s gives %s", (name, symbol) => {
    expect(keySymbol(name)).toBe(symbol);
  });
});

describe("hotkeyLabel", () => {
  it.each([
    ["Alt+Space", "Alt+Space"],
    ["ctrl+shift+g", "Ctrl+Shift+G"],
    ["Cmd+Shift+]", "Super+Shift+]"],
    [" ctrl + alt + k ", "Ctrl+Alt+K"],
    ["F13", "F13"],
  ])("%s gives %s", (shortcut, label) => {
    expect(hotkeyLabel(shortcut)).toBe(label);
  });
});

describe("chordLabel", () => {
  it.each<[string[], string]>([
    [["cmd", "shift", "4"], "Super+Shift+4"],
    [["alt", "space"], "Alt+Space"],
    [["up"], "Up"],
  ])("%j gives %s", (keys, label) => {
    expect(chordLabel(keys)).toBe(label);
  });
});
