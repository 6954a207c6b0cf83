import { Check } from "lucide-react";
import { useState } from "react";
import { api } from "../../shared/api";
import type { PermissionName, PermissionState } from "../../shared/records";
import { Button } from "../controls/button";
import { Pill } from "../controls/pill";
import { SettingRow } from "../controls/setting-row";

export interface PermissionRowProps {
  label: string;
  hint: string;
  access: PermissionState;
  which: PermissionName;
  onChanged: () => void;
}

/** The system grants a permission some time after the request; the status is read again then. */
const rereadAfterMs = 1200;

export function PermissionRow({ label, hint, access, which, onChanged }: PermissionRowProps) {
  const [asking, setAsking] = useState(false);
  const allow = () => {
    setAsking(true);
    api.requestPermission(which).then(
      () => {
        setAsking(false);
        setTimeout(onChanged, rereadAfterMs);
      },
      () => setAsking(false),
    );
  };
  return (
    <SettingRow label={label} hint={hint}>
      {access === "granted" ? (
        <Pill tone="positive" icon={Check}>
          Granted
        </Pill>
      ) : (
        <>
          {access === "unknown" && (
            <Button size="sm" loading={asking} onClick={allow}>
              Allow
            </Button>
          )}
          <Button size="sm" variant="ghost" onClick={() => api.openPermissionSettings(which).catch(() => {})}>
            Open Settings
          </Button>
        </>
      )}
    </SettingRow>
  );
}
