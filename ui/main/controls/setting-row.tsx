import type { ReactNode } from "react";

export interface SettingRowProps {
  label: ReactNode;
  hint?: ReactNode;
  /** The id of the control the label names; the label's own id is this id + "-label". */
  controlId?: string;
  children: ReactNode;
}

export function SettingRow({ label, hint, controlId, children }: SettingRowProps) {
  return (
    <div className="row">
      <div className="min-w-0">
        <label htmlFor={controlId} id={controlId && `${controlId}-label`} className="block text-[13.5px] font-medium">
          {label}
        </label>
        {hint && <div className="mt-0.5 text-[12.5px] text-muted">{hint}</div>}
      </div>
      <div className="flex shrink-0 items-center gap-2">{children}</div>
    </div>
  );
}
