// The main window's data: the settings, the status and the bindings, loaded at start and kept
// fresh by the native side's events. Each load replaces its value with the answer that arrives
// last; a failed list keeps the old one, and its toast goes once a later load succeeds.

import { useCallback, useEffect, useRef, useState } from "react";
import { toast } from "sonner";
import { api } from "../../shared/api";
import { errorText } from "../../shared/errors";
import { subscribe } from "../../shared/events";
import type { Binding, Settings, Status } from "../../shared/records";
import { applyTheme } from "../../shared/theme";

/** The one toast of a failed list: a later failure replaces it, a later success takes it away. */
const listFailedToast = "bindings-load-failed";

export function useMainData() {
  const [bindings, setBindings] = useState<Binding[]>([]);
  const [bindingsLoading, setBindingsLoading] = useState(true);
  const [settings, setSettings] = useState<Settings | null>(null);
  const [status, setStatus] = useState<Status | null>(null);
  const [startupError, setStartupError] = useState<string | null>(null);
  // Whether the failed list's toast may be up. Dismissing waits for an animation frame, which a
  // hidden window never has: a dismissal at every load would pile up there, one per matched
  // drawing while the window stays in the tray.
  const listFailed = useRef(false);

  const loadBindings = useCallback(() => {
    api
      .listBindings()
      .then(
        (loaded) => {
          setBindings(loaded);
          if (listFailed.current) toast.dismiss(listFailedToast);
          listFailed.current = false;
        },
        (failure) => {
          listFailed.current = true;
          toast.error(errorText(failure), { id: listFailedToast });
        },
      )
      .finally(() => setBindingsLoading(false));
  }, []);

  const loadStatus = useCallback(() => {
    api.getStatus().then(setStatus, () => {});
  }, []);

  const loadSettings = useCallback(() => {
    api.getSettings().then(
      (loaded) => {
        setSettings(loaded);
        applyTheme(loaded.theme);
        setStartupError(null);
      },
      (failure) => setStartupError(errorText(failure)),
    );
  }, []);

  /** Saves the whole record; a refusal is the caller's to report. */
  const storeSettings = useCallback(
    (next: Settings) =>
      api.saveSettings(next).then((saved) => {
        setSettings(saved);
        applyTheme(saved.theme);
        return saved;
      }),
    [],
  );

  useEffect(() => {
    loadBindings();
    loadStatus();
    loadSettings();
    return subscribe([
      ["bindings:changed", loadBindings],
      ["status:changed", loadStatus],
      ["action:failed", (message: string) => toast.error("That gesture didn't run", { description: message })],
    ]);
  }, [loadBindings, loadStatus, loadSettings]);

  // The system theme follows the system's appearance while it is chosen.
  const theme = settings?.theme;
  useEffect(() => {
    if (theme !== "system") return;
    const query = window.matchMedia("(prefers-color-scheme: dark)");
    const follow = () => applyTheme("system");
    query.addEventListener("change", follow);
    return () => query.removeEventListener("change", follow);
  }, [theme]);

  const retry = () => {
    setStartupError(null);
    loadSettings();
    loadBindings();
  };

  return { bindings, bindingsLoading, settings, status, startupError, loadBindings, loadStatus, storeSettings, retry };
}
