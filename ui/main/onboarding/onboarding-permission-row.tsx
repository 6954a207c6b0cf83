// The onboarding's Input Monitoring card: what the state means and, until granted, "Check
// again", which answers at once.

import { Check, Hand } from "lucide-react";
import type { PermissionState } from "../../shared/records";
import { Button } from "../controls/button";
import { usePermissionCheck } from "../permissions/use-permission-check";

export function OnboardingPermissionRow({ access, onRefresh }: { access: PermissionState; onRefresh: () => void }) {
  const granted = access === "granted";
  const { checking, check, meaning } = usePermissionCheck("input_monitoring", access, onRefresh);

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
        <div role="status" className={granted ? "text-[12.5px] text-muted" : "text-[12.5px] text-caution"}>
          {granted ? "Granted — you're all set." : meaning}
        </div>
      </div>
      {!granted && (
        <Button size="sm" variant="primary" loading={checking} onClick={check}>
          Check again
        </Button>
      )}
    </div>
  );
}
