// Display forms of key names, for shortcuts and key chords: the names Linux desktops show
// ("Ctrl+Shift+G", "Alt+Space"). Only the display changes; stored names stay as recorded.

const keyNames: Record<string, string> = {
  cmd: "Super",
  command: "Super",
  meta: "Super",
  super: "Super",
  ctrl: "Ctrl",
  control: "Ctrl",
  alt: "Alt",
  option: "Alt",
  opt: "Alt",
  shift: "Shift",
  fn: "Fn",
  function: "Fn",
  enter: "Enter",
  return: "Enter",
  space: "Space",
  tab: "Tab",
  escape: "Esc",
  esc: "Esc",
  // Both name the key that deletes backwards, which is what a chord sends for them.
  delete: "Backspace",
  backspace: "Backspace",
  forwarddelete: "Delete",
  up: "Up",
  down: "Down",
  left: "Left",
  right: "Right",
  pageup: "Page Up",
  pagedown: "Page Down",
};

/** The display form of a key name (any letter case); other names capitalised ("f5" gives "F5"). */
export function keySymbol(name: string): string {
  const lowered = name.toLowerCase();
  if (Object.hasOwn(keyNames, lowered)) return keyNames[lowered];
  return name.charAt(0).toUpperCase() + name.slice(1);
}

/** A list of key names as one chord: their display forms joined with "+" ("Ctrl+Shift+G"). */
export function chordLabel(keys: readonly string[]): string {
  return keys.map(keySymbol).join("+");
}

/** The display forms of a shortcut text's parts ("alt+space" gives "Alt" and "Space"). */
export function hotkeyParts(shortcut: string): string[] {
  return shortcut.split("+").map((part) => keySymbol(part.trim()));
}

/** A shortcut text such as "alt+space" as a chord ("Alt+Space"). */
export function hotkeyLabel(shortcut: string): string {
  return hotkeyParts(shortcut).join("+");
}
