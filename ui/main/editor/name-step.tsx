// The editor's last step: the name, how it matches, and the save error.

import { Sparkles } from "lucide-react";
import type { Action, Point } from "../../shared/records";
import { actionSummary } from "../actions/action-summary";
import { SettingRow } from "../controls/setting-row";
import { TextInput } from "../controls/text-input";
import { Toggle } from "../controls/toggle";
import { GestureThumbnail } from "../thumbnail/gesture-thumbnail";
import { savedName } from "./editor-state";

export interface NameStepProps {
  points: Point[];
  breaks: number[];
  action: Action;
  name: string;
  rotationInvariant: boolean;
  threshold: number;
  error: string | null;
  isNew: boolean;
  onName: (name: string) => void;
  onRotation: (rotationInvariant: boolean) => void;
  onThreshold: (threshold: number) => void;
  /** Enter in the name field. */
  onSubmit: () => void;
}

export function NameStep(props: NameStepProps) {
  const { points, breaks, action, name, rotationInvariant, threshold, error, isNew } = props;
  return (
    <div>
      <div className="flex items-center gap-4">
        <div className="shrink-0 rounded-2xl border bg-hairline/3 p-3">
          <GestureThumbnail name={savedName(name)} points={points} breaks={breaks} size={72} strokeWidth={5} animate glow />
        </div>
        <div className="min-w-0 flex-1">
          <TextInput
            autoFocus
            placeholder="Open my editor"
            aria-label="Gesture name"
            value={name}
            // A suggested name (a preset's, the edited gesture's) is replaced by what is typed.
            onFocus={(e) => e.currentTarget.select()}
            onChange={(e) => props.onName(e.target.value)}
            onKeyDown={(e) => {
              if (e.key !== "Enter") return;
              // The key's default would go on to the control that has the focus once the dialog
              // closed (the opener), which would open the editor again.
              e.preventDefault();
              props.onSubmit();
            }}
          />
          <div className="mt-1.5 truncate text-[12.5px] text-muted">{actionSummary(action)}</div>
        </div>
      </div>
      <div className="mt-4 rounded-xl border">
        <SettingRow
          label="Match at any angle"
          controlId="rot"
          hint={
            rotationInvariant
              ? "Turn this off for gestures where direction matters, like arrows."
              : "Direction matters — a mirrored version won't match."
          }
        >
          <Toggle id="rot" label="Match at any angle" checked={rotationInvariant} onCheckedChange={props.onRotation} />
        </SettingRow>
        <SettingRow label="Match sensitivity" hint="Lower is more forgiving. Higher needs a closer draw.">
          <input
            type="range"
            aria-label="Match sensitivity"
            min={0.6}
            max={0.95}
            step={0.01}
            value={threshold}
            onChange={(e) => props.onThreshold(Number(e.target.value))}
            className="w-[130px] accent-[rgb(var(--accent))]"
          />
          <span className="readout w-10 text-right text-[12.5px] text-muted">{Math.round(threshold * 100)}%</span>
        </SettingRow>
      </div>
      {error && <p className="mt-3 text-[12.5px] text-critical">{error}</p>}
      {isNew && (
        <p className="mt-3 flex items-center gap-1.5 text-[12px] text-faint">
          <Sparkles aria-hidden size={13} />
          You can practise this shape in the Studio afterwards.
        </p>
      )}
    </div>
  );
}
