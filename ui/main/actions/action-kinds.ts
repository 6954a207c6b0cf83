// The four kinds of action, in the order the picker shows them, with what a fresh one of each
// kind holds and when one is complete enough to go on.

import { Keyboard, Rocket, SlidersHorizontal, Terminal, type LucideIcon } from "lucide-react";
import type { Action } from "../../shared/records";

export type ActionType = Action["type"];

export interface ActionKind {
  type: ActionType;
  icon: LucideIcon;
  title: string;
  blurb: string;
  blank: Action;
}

export const actionKinds: readonly ActionKind[] = [
  { type: "shell", icon: Terminal, title: "Run a command", blurb: "Any shell command", blank: { type: "shell", command: "" } },
  { type: "keybind", icon: Keyboard, title: "Press keys", blurb: "Send a shortcut", blank: { type: "keybind", keys: [] } },
  { type: "launch", icon: Rocket, title: "Open something", blurb: "A file, folder, or link", blank: { type: "launch", target: "" } },
  {
    type: "builtin",
    icon: SlidersHorizontal,
    title: "System control",
    blurb: "Volume, media, windows",
    blank: { type: "builtin", function: "mission_control" },
  },
];

export function actionIcon(type: ActionType): LucideIcon {
  return actionKinds.find((k) => k.type === type)!.icon;
}

export function actionComplete(action: Action): boolean {
  switch (action.type) {
    case "shell":
      return action.command.trim() !== "";
    case "keybind":
      return action.keys.length > 0;
    case "launch":
      return action.target.trim() !== "";
    case "builtin":
      return action.function !== "";
  }
}
