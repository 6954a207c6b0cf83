// One line that says what an action does, for the gesture cards, the editor and the studio.

import { builtinLabel } from "../../shared/builtins";
import { chordLabel } from "../../shared/keys";
import type { Action, Binding } from "../../shared/records";

// What a gesture's card says it runs: its action's summary, or, when its stored action comes from
// a newer version (which this one cannot run), that.
export function bindingSummary(binding: Pick<Binding, "action" | "action_unreadable">): string {
  return binding.action_unreadable ? "From a newer version: can't run here" : actionSummary(binding.action);
}

export function actionSummary(action: Action): string {
  switch (action.type) {
    case "shell":
      return action.command || "No command yet";
    case "keybind":
      return action.keys.length > 0 ? chordLabel(action.keys) : "No shortcut yet";
    case "launch": {
      const last = action.target.slice(action.target.lastIndexOf("/") + 1).replace(/\.app$/, "");
      return last || action.target;
    }
    case "builtin":
      return builtinLabel(action.function);
  }
}
