// Display forms of key names, for shortcuts and key chords.

const keySymbols: Record<string, string> = {
  cmd: "⌘",
  command: "⌘",
  shift: "⇧",
  alt: "⌥",
  option: "⌥",
  opt: "⌥",
  ctrl: "⌃",
  control: "⌃",
  fn: "fn",
  enter: "↩",
  return: "↩",
  space: "space",
  tab: "⇥",
  escape: "esc",
  esc: "esc",
  delete: "⌫",
  backspace: "⌫",
  up: "↑",
  down: "↓",
  left: "←",
  right: "→",
};

/** The symbol of a key name (any letter case); other names in upper case ("f5" gives "F5"). */
export function keySymbol(name: string): string {
  return Object.hasOwn(keySymbols, name.toLowerCase()) ? keySymbols[name.toLowerCase()] : name.toUpperCase();
}

/** A shortcut text such as "Alt+Space" as its parts' symbols joined with blanks. */
export function hotkeyLabel(shortcut: string): string {
  return shortcut
    .split("+")
    .map((part) => keySymbol(part.trim()))
    .join(" ");
}
