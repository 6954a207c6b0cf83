// Export offers every gesture as a file download; import reads a chosen backup file. The grid
// reloads on its own through the "bindings:changed" event the import sends.

import { Download, Upload } from "lucide-react";
import { useRef } from "react";
import { api } from "../../shared/api";
import { errorText } from "../../shared/errors";
import { Button } from "../controls/button";
import { useOneAtATime } from "../controls/use-one-at-a-time";
import { SettingRow } from "../controls/setting-row";
import type { ToastKind } from "../frame/show-toast";
import { importedText } from "./settings-texts";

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

  const exportAll = useOneAtATime(() =>
    api.exportConfig().then((text) => {
      offerDownload(text, backupFileName);
      onToast("Gestures exported");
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
