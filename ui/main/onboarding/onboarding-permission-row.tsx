// The onboarding's Input Monitoring card. "Allow" asks the system, then reads the status every
// 900 ms for 12 s, since the user grants the access in the system settings meanwhile.

import { Check, Hand } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { api } from "../../shared/api";
import type { PermissionState } from "../../shared/records";
import { Button } from "../controls/button";
import { keepPolling, permissionPoll } from "./onboarding-steps";

export function OnboardingPermissionRow({ access, onRefresh }: { access: PermissionState; onRefresh: () => void }) {
  const granted = access === "granted";
  const [polling, setPolling] = useState(false);
  const refresh = useRef(onRefresh);
  refresh.current = onRefresh;

  useEffect(() => {
    if (!polling) return;
    const startedAt = Date.now();
    const timer = setInterval(() => {
      if (keepPolling(startedAt, Date.now())) refresh.current();
      else setPolling(false);
    }, permissionPoll.everyMs);
    return () => clearInterval(timer);
  }, [polling]);

  const allow = () => {
    setPolling(false);
    const start = () => setPolling(true);
    // A refused request changes nothing: the status is read all the same.
    api.requestPermission("input_monitoring").then(start, start);
  };

  return (
    <div className="flex items-center gap-3 rounded-2xl border bg-card p-4 text-left">
      <span
        className={
          granted
            ? "inline-flex size-9 shrink-0 items-center justify-center rounded-[10px] bg-positive/15 text-positive"
            : "inline-flex size-9 shrink-0 items-center justify-center rounded-[10px] bg-hairline/7 text-muted"
        }
      >
        {granted ? <Check aria-hidden size={18} /> : <Hand aria-hidden size={18} />}
      </span>
      <div className="min-w-0 flex-1">
        <div className="text-[13.5px] font-medium">Input Monitoring</div>
        <div className="text-[12.5px] text-muted">{granted ? "Granted — you're all set." : "Lets Glidemark read trackpad gestures."}</div>
      </div>
      {!granted && (
        <>
          <Button size="sm" variant="primary" loading={polling} onClick={allow}>
            Allow
          </Button>
          <Button size="sm" variant="ghost" onClick={() => api.openPermissionSettings("input_monitoring").catch(() => {})}>
            Settings
          </Button>
        </>
      )}
    </div>
  );
}
