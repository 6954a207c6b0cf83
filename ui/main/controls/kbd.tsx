import type { ReactNode } from "react";

/** A key cap. */
export function Kbd({ children }: { children: ReactNode }) {
  return (
    <kbd className="inline-flex h-[22px] min-w-[22px] items-center justify-center rounded-md border bg-raised px-1.5 font-sans text-[11.5px] font-medium text-muted">
      {children}
    </kbd>
  );
}
