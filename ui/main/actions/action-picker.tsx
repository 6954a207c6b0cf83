// Chooses what a gesture does: four kind tiles, then the input of the chosen kind.

import { builtinFunctions } from "../../shared/builtins";
import { joinClasses } from "../../shared/classes";
import type { Action } from "../../shared/records";
import { SelectBox } from "../controls/select-box";
import { TextInput } from "../controls/text-input";
import { actionKinds } from "./action-kinds";
import { CommandWarning } from "./command-warning";
import { KeyRecorder } from "./key-recorder";

export interface ActionPickerProps {
  action: Action;
  onChange: (action: Action) => void;
}

// The built-in groups in the order they first appear in the table.
const builtinGroups = [...new Set(builtinFunctions.map((f) => f.group))].map((group) => ({
  group,
  functions: builtinFunctions.filter((f) => f.group === group),
}));

const note = "mt-2 text-[12px] text-faint";

function ActionInput({ action, onChange }: ActionPickerProps) {
  switch (action.type) {
    case "shell":
      return (
        <div>
          <TextInput
            mono
            autoFocus
            placeholder="xdg-open ~/Downloads"
            aria-label="Shell command"
            value={action.command}
            onChange={(e) => onChange({ type: "shell", command: e.target.value })}
          />
          <CommandWarning command={action.command} />
          <p className={note}>Runs in your login shell, so your PATH works. Aliases don't: write the command itself.</p>
        </div>
      );
    case "keybind":
      return (
        <div className="flex items-center gap-3">
          <KeyRecorder keys={action.keys} onChange={(keys) => onChange({ type: "keybind", keys })} />
          <p className="text-[12px] text-faint">Sent to whichever app is in front when you draw.</p>
        </div>
      );
    case "launch":
      return (
        <div>
          <TextInput
            autoFocus
            placeholder="/home/you/Documents/plan.pdf or https://example.com"
            aria-label="File, folder, or URL to open"
            value={action.target}
            onChange={(e) => onChange({ type: "launch", target: e.target.value })}
          />
          <p className={note}>A file, a folder, or a web link. It opens in its usual app.</p>
        </div>
      );
    case "builtin":
      return (
        <SelectBox
          aria-label="System action"
          value={action.function}
          onChange={(e) => onChange({ type: "builtin", function: e.target.value })}
        >
          {builtinGroups.map(({ group, functions }) => (
            <optgroup key={group} label={group}>
              {functions.map((f) => (
                <option key={f.id} value={f.id}>
                  {f.label}
                </option>
              ))}
            </optgroup>
          ))}
        </SelectBox>
      );
  }
}

export function ActionPicker({ action, onChange }: ActionPickerProps) {
  return (
    <div>
      <div className="grid grid-cols-2 gap-2">
        {actionKinds.map(({ type, icon: Icon, title, blurb, blank }) => {
          const chosen = action.type === type;
          return (
            <button
              key={type}
              type="button"
              aria-pressed={chosen}
              // Another kind starts blank: what was typed for the old one is dropped.
              onClick={() => chosen || onChange(blank)}
              className={joinClasses(
                "flex items-start gap-3 rounded-xl border px-3.5 py-3 text-left transition-colors duration-150 hover:border-accent/40",
                chosen && "border-accent/60 bg-accent/6",
              )}
            >
              <Icon aria-hidden size={16} strokeWidth={1.75} className={joinClasses("mt-0.5 shrink-0", chosen ? "text-accent" : "text-muted")} />
              <span className="min-w-0">
                <span className="block text-[13px] font-medium">{title}</span>
                <span className="block text-[12px] text-muted">{blurb}</span>
              </span>
            </button>
          );
        })}
      </div>
      <div className="mt-3">
        <ActionInput key={action.type} action={action} onChange={onChange} />
      </div>
    </div>
  );
}
