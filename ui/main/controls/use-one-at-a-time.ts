// A button's request taken once: while it runs, further clicks (a double click, an impatient
// second press) start nothing. `busy` is for the button's loading state.

import { useCallback, useRef, useState } from "react";

export function useOneAtATime(run: () => Promise<unknown>): { busy: boolean; start: () => void } {
  const running = useRef(false);
  const [busy, setBusy] = useState(false);
  const latest = useRef(run);
  latest.current = run;
  const start = useCallback(() => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    const done = () => {
      running.current = false;
      setBusy(false);
    };
    latest.current().then(done, done);
  }, []);
  return { busy, start };
}
