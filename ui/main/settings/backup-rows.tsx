// Export offers every gesture as a file download and says where the shell saved it, or why it
// could not ("download:saved", "download:failed"); import reads a chosen backup file. The grid
// reloads on its own through the "bindings:changed" event the import sends.

import { Download, Upload } from "lucide-react";
import { useEffect, useRef } from "react";
import { api } from "../../shared/api";
import { errorText } from "../../shared/errors";
import { subscribe } from "../../shared/events";
import { Button } from "../controls/button";
import { useOneAtATime } from "../controls/use-one-at-a-time";
import { SettingRow } from "../controls/setting-row";
import type { ToastKind } from "../frame/show-toast";
import { exportFailedText, importedText, type DownloadReport } from "./settings-texts";

export const backupFileName = "glidemark-gestures.json";

function offerDownload(text: string, name: string) {
  const url = URL.createObjectURL(new Blob([text], { type: "application/json" }));
  const link = document.createElement("a");
  link.href = url;
  link.download = name;
  link.click();
  URL.revokeObjectURL(url);
}

export function BackupRows({ onToast }: { onToast: (text: string, kind?: ToastKind) => void }) {
  const chooser = useRef<HTMLInputElement>(null);
  const fail = (failure: unknown) => onToast(errorText(failure), "error");
  // Offered backups whose outcome has not been heard yet.
  const offered = useRef(0);
  const toast = useRef(onToast);
  toast.current = onToast;

  useEffect(() => {
    const heard = (report: DownloadReport, saved: boolean) => {
      if (report.name !== backupFileName || offered.current === 0) return;
      offered.current -= 1;
      if (saved) toast.current(`Saved to ${report.shown}`);
      else toast.current(exportFailedText(report), "error");
    };
    return subscribe([
      ["download:saved", (report: DownloadReport) => heard(report, true)],
      ["download:failed", (report: DownloadReport) => heard(report, false)],
    ]);
  }, []);

  const exportAll = useOneAtATime(() =>
    api.exportConfig().then((text) => {
      offered.current += 1;
      offerDownload(text, backupFileName);
    }, fail),
  );

  const importChosen = (input: HTMLInputElement) => {
    const file = input.files?.[0];
    // Cleared every time, so choosing the same file again still counts as a choice.
    input.value = "";
    if (!file) return;
    file
      .text()
      .then((text) => api.importConfig(text))
      .then((count) => onToast(importedText(count)), fail);
  };

  return (
    <>
      <SettingRow label="Export" hint="Save every gesture to a file.">
        <Button size="sm" icon={Download} loading={exportAll.busy} onClick={exportAll.start}>
          Export
        </Button>
      </SettingRow>
      <SettingRow label="Import" hint="Restore from a backup. Existing gestures are kept.">
        <Button size="sm" icon={Upload} onClick={() => chooser.current?.click()}>
          Import
        </Button>
        <input
          ref={chooser}
          type="file"
          accept="application/json,.json"
          hidden
          aria-label="Backup file"
          onChange={(e) => importChosen(e.currentTarget)}
        />
      </SettingRow>
    </>
  );
}
