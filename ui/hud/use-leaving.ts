// Keeps a value on screen while it leaves: while `value` is set it is the one shown; once it
// turns null, the last value stays, marked leaving, until settle() is called (at the end of its
// leave animation). A new value during the leave takes over at once.

import { useState } from "react";

export interface Leaving<T> {
  value: T | null;
  leaving: boolean;
  settle: () => void;
}

export function useLeaving<T>(value: T | null): Leaving<T> {
  const [last, setLast] = useState<T | null>(value);
  // Taken during the render, as React allows for state derived from properties.
  if (value !== null && value !== last) setLast(value);
  return { value: value ?? last, leaving: value === null && last !== null, settle: () => setLast(null) };
}
