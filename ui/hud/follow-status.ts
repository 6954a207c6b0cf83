// The program's capture status for the overlay, as it changes: read when the page starts and
// again at every "status:changed", which the program sends when touchpads come and go (and on
// a pause or a shortcut change).

import { api } from "../shared/api";
import { subscribe } from "../shared/events";

/** Calls take with the capture error of each status read (null: capture works); answers the stop. */
export function followCaptureError(take: (captureError: string | null) => void): () => void {
  let stopped = false;
  const read = () => {
    api.getStatus().then(
      (status) => {
        if (!stopped) take(status.capture_error);
      },
      // A failed read leaves the last status shown.
      () => {},
    );
  };
  const stop = subscribe([["status:changed", read]]);
  read();
  return () => {
    stopped = true;
    stop();
  };
}
