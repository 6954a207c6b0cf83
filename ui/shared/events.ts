// Event subscription for a component's lifetime. Registrations complete asynchronously, so the
// stop function may run before some of them have: those are stopped as soon as they complete,
// and no handler outlives the stop.

import { listen, type StopListening } from "./bridge";

export type EventHandler = (payload: any) => void;

export function subscribe(pairs: ReadonlyArray<readonly [event: string, handler: EventHandler]>): StopListening {
  let cancelled = false;
  const stops: StopListening[] = [];
  for (const [event, handler] of pairs) {
    listen(event, (payload) => handler(payload)).then(
      (stop) => {
        if (cancelled) stop();
        else stops.push(stop);
      },
      // A registration the shell refused leaves nothing to stop.
      () => {},
    );
  }
  return () => {
    cancelled = true;
    for (const stop of stops.splice(0)) stop();
  };
}
