// Keeps a value on screen while it leaves: while `value` is set it is the one shown; once it
// turns null, the last value stays, marked leaving, until settle() is called (at the end of its
// leave animation). A new value during the leave takes over at once. With `animate` false, a
// value that turns null goes at once (nobody saw it last: there is nothing to watch leave).

import { useState } from "react";

export interface Leaving<T> {
  value: T | null;
  leaving: boolean;
  settle: () => void;
}

export function useLeaving<T>(value: T | null, animate = true): Leaving<T> {
  const [last, setLast] = useState<T | null>(value);
  // Taken during the render, as React allows for state derived from properties.
  if (value !== null && value !== last) setLast(value);
  else if (value === null && last !== null && !animate) setLast(null);
  const kept = animate ? last : null;
  return { value: value ?? kept, leaving: value === null && kept !== null, settle: () => setLast(null) };
}
