// The readouts of the gestures screen's header.

import type { Binding } from "../../shared/records";
import { relativeTime } from "./relative-time";

export function gestureReadouts(bindings: readonly Binding[], now?: number): string[] {
  const active = bindings.filter((b) => b.enabled).length;
  const fired = bindings.reduce((n, b) => n + b.use_count, 0);
  const readouts = [`${active}/${bindings.length} ACTIVE`, `${fired} FIRED`];
  const used = bindings.map((b) => b.last_used_at).filter((t): t is number => t !== null);
  if (used.length > 0) readouts.push(`LAST ${relativeTime(Math.max(...used), now).toUpperCase()}`);
  return readouts;
}
