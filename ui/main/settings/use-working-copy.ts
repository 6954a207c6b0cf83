// The settings screen's working copy: a change shows at once and is saved as the whole record;
// a refused save puts back the settings last given and reports why.

import { useEffect, useRef, useState } from "react";
import { errorText } from "../../shared/errors";
import type { Settings } from "../../shared/records";
import type { ToastKind } from "../frame/show-toast";

export function useWorkingCopy(
  settings: Settings,
  onSave: (settings: Settings) => Promise<unknown>,
  onToast: (text: string, kind?: ToastKind) => void,
) {
  const [copy, setCopy] = useState(settings);
  // The latest copy and the latest given settings, for changes that follow each other before a
  // render (a slider's last move and its release).
  const latest = useRef(settings);
  const given = useRef(settings);
  useEffect(() => {
    given.current = settings;
    latest.current = settings;
    setCopy(settings);
  }, [settings]);

  /** Merges the fields into the copy; saves the whole copy unless told it is only a live value. */
  const change = (fields: Partial<Settings>, save = true) => {
    const next = { ...latest.current, ...fields };
    latest.current = next;
    setCopy(next);
    if (!save) return;
    onSave(next).catch((failure) => {
      latest.current = given.current;
      setCopy(given.current);
      onToast(errorText(failure), "error");
    });
  };
  return { copy, change };
}
