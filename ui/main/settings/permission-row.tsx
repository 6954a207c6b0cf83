import { Check } from "lucide-react";
import type { PermissionName, PermissionState } from "../../shared/records";
import { joinClasses } from "../../shared/classes";
import { Button } from "../controls/button";
import { Pill } from "../controls/pill";
import { SettingRow } from "../controls/setting-row";
import { usePermissionCheck } from "../permissions/use-permission-check";

export interface PermissionRowProps {
  label: string;
  hint: string;
  access: PermissionState;
  which: PermissionName;
  onChanged: () => void;
}

/** A permission: what it is for, what its state means here, and "Check again" until granted. */
export function PermissionRow({ label, hint, access, which, onChanged }: PermissionRowProps) {
  const { checking, check, meaning } = usePermissionCheck(which, access, onChanged);
  const granted = access === "granted";
  return (
    <SettingRow
      label={label}
      hint={
        <>
          {hint}
          <span role="status" className={joinClasses("mt-0.5 block", !granted && "text-caution")}>
            {meaning}
          </span>
        </>
      }
    >
      {granted ? (
        <Pill tone="positive" icon={Check}>
          Granted
        </Pill>
      ) : (
        <Button size="sm" loading={checking} onClick={check}>
          Check again
        </Button>
      )}
    </SettingRow>
  );
}
