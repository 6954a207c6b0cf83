// The version with the update check, and quitting.

import { Download, Power } from "lucide-react";
import { useEffect, useState } from "react";
import { api } from "../../shared/api";
import { errorText } from "../../shared/errors";
import type { UpdateInfo } from "../../shared/records";
import { Button } from "../controls/button";
import { ConfirmDialog } from "../controls/confirm-dialog";
import { SettingRow } from "../controls/setting-row";
import type { ToastKind } from "../frame/show-toast";
import { versionHint } from "./settings-texts";

export function AboutRows({ version, onToast }: { version: string; onToast: (text: string, kind?: ToastKind) => void }) {
  const [update, setUpdate] = useState<UpdateInfo | null>(null);
  const [checking, setChecking] = useState(false);
  const [checkDone, setCheckDone] = useState(false);
  const [confirmQuit, setConfirmQuit] = useState(false);

  // One silent check when the screen opens.
  useEffect(() => {
    api.checkForUpdate().then(setUpdate, () => {});
  }, []);

  const check = () => {
    setChecking(true);
    api
      .checkForUpdate()
      .then(
        (info) => {
          setUpdate(info);
          setCheckDone(true);
          if (!info.update_available) onToast(`Glidemark ${info.current} is the latest`);
        },
        (failure) => onToast(errorText(failure), "error"),
      )
      .finally(() => setChecking(false));
  };

  return (
    <>
      <SettingRow label="Version" hint={versionHint(update)}>
        <span className="text-[13px] text-muted">{version}</span>
        {update?.update_available ? (
          <Button size="sm" icon={Download} onClick={() => api.openExternal(update.url).catch(() => {})}>
            Get {update.latest}
          </Button>
        ) : (
          <Button size="sm" variant="ghost" loading={checking} onClick={check}>
            {checkDone ? "Up to date" : "Check"}
          </Button>
        )}
      </SettingRow>
      <SettingRow label="Quit Glidemark" hint="Gestures stop working until you open it again.">
        <Button size="sm" variant="danger" icon={Power} onClick={() => setConfirmQuit(true)}>
          Quit
        </Button>
      </SettingRow>
      <ConfirmDialog
        open={confirmQuit}
        onOpenChange={setConfirmQuit}
        title="Quit Glidemark?"
        description="Your gestures stay saved, but none of them will work until you open the app again."
        confirmLabel="Quit"
        destructive
        onConfirm={() => api.quit().catch(() => {})}
      />
    </>
  );
}
