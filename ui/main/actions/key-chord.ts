// The key chord a key press records: the held modifiers in a fixed order, then the one key,
// named as the native side names keys.

/** The parts of a keyboard event the chord is made from; metaKey is true also while a command
 * key is held that the event does not report (see `isCommandKey`). */
export interface KeyPress {
  key: string;
  code: string;
  /** The key's auto-repeat while it is held. */
  repeat: boolean;
  metaKey: boolean;
  ctrlKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
}

/** "stop" ends recording unchanged, "ignore" keeps listening, else the recorded key names. */
export type ChordOutcome = "stop" | "ignore" | string[];

// The key values of the command modifier: "Meta" in most browsers; WebKitGTK names the Super
// key "Super" and leaves it out of metaKey, so the recorder follows that key itself
// (`commandKeyHeld`).
const commandKeys = new Set(["Meta", "Super", "OS"]);
// Keys that only change what other keys type (AltGr, the locks) are never a chord's key either.
const modifierKeys = new Set([...commandKeys, "Control", "Alt", "Shift", "AltGraph", "CapsLock", "NumLock"]);

/** Whether a key value is the command modifier's key. */
export function isCommandKey(key: string): boolean {
  return commandKeys.has(key);
}

// Key values whose names differ from the native side's. The browser's "Delete" is the key
// that deletes forwards; the native "delete" is the one that deletes backwards.
const renamed: Record<string, string> = {
  arrowup: "up",
  arrowdown: "down",
  arrowleft: "left",
  arrowright: "right",
  " ": "space",
  delete: "forwarddelete",
};

// The key names the native side can post.
const knownKeys = new Set([
  ..."abcdefghijklmnopqrstuvwxyz0123456789',-./;=[\\]`",
  ...Array.from({ length: 12 }, (_, i) => `f${i + 1}`),
  ...["up", "down", "left", "right", "home", "end", "pageup", "pagedown"],
  ...["tab", "esc", "escape", "return", "enter", "space", "delete", "backspace", "forwarddelete"],
]);

const punctuationCodes: Record<string, string> = {
  Minus: "-",
  Equal: "=",
  BracketLeft: "[",
  BracketRight: "]",
  Backslash: "\\",
  Semicolon: ";",
  Quote: "'",
  Comma: ",",
  Period: ".",
  Slash: "/",
  Backquote: "`",
};

// The unmodified character of the physical key, for a key value that Shift or Option turned
// into a character the native side has no name for (Shift+4 gives "$").
function keyOfCode(code: string): string | undefined {
  const letterOrDigit = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(code);
  if (letterOrDigit) return (letterOrDigit[1] ?? letterOrDigit[2]).toLowerCase();
  return punctuationCodes[code];
}

export function chordFromKeyPress(press: KeyPress): ChordOutcome {
  if (press.key === "Escape") return "stop";
  // A key held down before the recording began repeats: that is not the chord.
  if (modifierKeys.has(press.key) || press.repeat) return "ignore";
  const lower = press.key.toLowerCase();
  const named = renamed[lower] ?? lower;
  const key = knownKeys.has(named) ? named : (keyOfCode(press.code) ?? named);
  const modifiers = [
    press.metaKey && "cmd",
    press.ctrlKey && "ctrl",
    press.altKey && "alt",
    press.shiftKey && "shift",
  ].filter((m): m is string => m !== false);
  return [...modifiers, key];
}

// The modifiers that keep a global shortcut from taking a key other applications type with.
const takingModifiers = new Set(["cmd", "ctrl", "alt"]);

/**
 * Why a recorded chord cannot be the global shortcut, or null when it can: without Ctrl, Alt or
 * Super (cmd) it would take an ordinary key (a letter, Tab, Enter, Space...) from every
 * application. A function key may stand alone. The native side refuses the same chords.
 */
export function globalShortcutRefusal(keys: string[]): string | null {
  if (keys.some((key) => takingModifiers.has(key))) return null;
  if (/^f\d+$/.test(keys.at(-1) ?? "")) return null;
  return "A shortcut needs Ctrl, Alt or Super. Press another.";
}
