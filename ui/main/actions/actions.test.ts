import { describe, expect, it } from "vitest";
import type { Action } from "../../shared/records";
import { actionComplete, actionKinds } from "./action-kinds";
import { actionSummary, bindingSummary } from "./action-summary";
import { chordFromKeyPress, globalShortcutRefusal, type KeyPress } from "./key-chord";

describe("actionSummary", () => {
  it.each<{ action: Action; summary: string }>([
    { action: { type: "shell", command: "say hi" }, summary: "say hi" },
    { action: { type: "shell", command: "" }, summary: "No command yet" },
    { action: { type: "keybind", keys: ["cmd", "shift", "4"] }, summary: "Super+Shift+4" },
    { action: { type: "keybind", keys: ["ctrl", "alt", "t"] }, summary: "Ctrl+Alt+T" },
    { action: { type: "keybind", keys: [] }, summary: "No shortcut yet" },
    { action: { type: "launch", target: "/Applications/Safari.app" }, summary: "Safari" },
    { action: { type: "launch", target: "/Users/me/Notes/" }, summary: "/Users/me/Notes/" },
    { action: { type: "launch", target: "https://example.com/docs" }, summary: "docs" },
    { action: { type: "builtin", function: "volume_up" }, summary: "Volume up" },
    { action: { type: "builtin", function: "warp_drive" }, summary: "warp drive" },
  ])("$summary", ({ action, summary }) => {
    expect(actionSummary(action)).toBe(summary);
  });
});

describe("bindingSummary", () => {
  it("says a gesture whose action comes from a newer version can't run here, else summarises its action", () => {
    const placeholder: Action = { type: "shell", command: "" };
    expect(bindingSummary({ action: placeholder, action_unreadable: true })).toBe("From a newer version: can't run here");
    expect(bindingSummary({ action: placeholder })).toBe("No command yet");
  });
});

describe("actionComplete", () => {
  it.each<{ action: Action; complete: boolean }>([
    { action: { type: "shell", command: "  " }, complete: false },
    { action: { type: "shell", command: " ls " }, complete: true },
    { action: { type: "keybind", keys: [] }, complete: false },
    { action: { type: "keybind", keys: ["f5"] }, complete: true },
    { action: { type: "launch", target: "\t" }, complete: false },
    { action: { type: "launch", target: "/Applications/Mail.app" }, complete: true },
    { action: { type: "builtin", function: "" }, complete: false },
  ])("$action.type $complete", ({ action, complete }) => {
    expect(actionComplete(action)).toBe(complete);
  });

  it("starts a system control on the window overview, which is complete at once", () => {
    const builtin = actionKinds.find((k) => k.type === "builtin")!.blank;
    expect(builtin).toEqual({ type: "builtin", function: "mission_control" });
    expect(actionKinds.filter((k) => actionComplete(k.blank)).map((k) => k.type)).toEqual(["builtin"]);
  });
});

describe("chordFromKeyPress", () => {
  const press = (key: string, held: Partial<KeyPress> = {}): KeyPress => ({
    key,
    code: "",
    repeat: false,
    metaKey: false,
    ctrlKey: false,
    altKey: false,
    shiftKey: false,
    ...held,
  });

  it.each([
    { name: "command, shift and 4", p: press("4", { metaKey: true, shiftKey: true }), keys: ["cmd", "shift", "4"] },
    {
      name: "the digit under a shifted character",
      p: press("$", { code: "Digit4", metaKey: true, shiftKey: true }),
      keys: ["cmd", "shift", "4"],
    },
    { name: "the letter under an option character", p: press("ß", { code: "KeyS", altKey: true }), keys: ["alt", "s"] },
    { name: "a shifted bracket", p: press("}", { code: "BracketRight", shiftKey: true }), keys: ["shift", "]"] },
    { name: "the forward delete key", p: press("Delete"), keys: ["forwarddelete"] },
    { name: "the backward delete key", p: press("Backspace", { code: "Backspace" }), keys: ["backspace"] },
    { name: "option and space", p: press(" ", { altKey: true }), keys: ["alt", "space"] },
    {
      name: "every modifier in its order",
      p: press("K", { shiftKey: true, altKey: true, ctrlKey: true, metaKey: true }),
      keys: ["cmd", "ctrl", "alt", "shift", "k"],
    },
    { name: "an arrow", p: press("ArrowLeft", { ctrlKey: true }), keys: ["ctrl", "left"] },
    { name: "a function key", p: press("F5"), keys: ["f5"] },
    { name: "a bracket", p: press("]", { metaKey: true, shiftKey: true }), keys: ["cmd", "shift", "]"] },
  ])("records $name", ({ p, keys }) => {
    expect(chordFromKeyPress(p)).toEqual(keys);
  });

  it("keeps listening through a modifier alone, a lock, AltGr or a held key's repeat, and stops on Escape", () => {
    for (const key of ["Meta", "Super", "OS", "Control", "Alt", "Shift", "AltGraph", "CapsLock", "NumLock"]) {
      expect(chordFromKeyPress(press(key, { shiftKey: true })), key).toBe("ignore");
    }
    expect(chordFromKeyPress(press("Enter", { repeat: true }))).toBe("ignore");
    expect(chordFromKeyPress(press("k", { ctrlKey: true, repeat: true }))).toBe("ignore");
    expect(chordFromKeyPress(press("Escape", { metaKey: true }))).toBe("stop");
  });
});

describe("globalShortcutRefusal", () => {
  it("takes a chord with Ctrl, Alt or Super, or a function key, and refuses any other", () => {
    for (const keys of [["ctrl", "k"], ["alt", "space"], ["cmd", "shift", "g"], ["f7"], ["shift", "f12"]]) {
      expect(globalShortcutRefusal(keys), keys.join("+")).toBeNull();
    }
    for (const keys of [["k"], ["tab"], ["return"], ["space"], ["shift", "k"], ["up"]]) {
      expect(globalShortcutRefusal(keys), keys.join("+")).toBe("A shortcut needs Ctrl, Alt or Super. Press another.");
    }
  });
});
