import { joinClasses } from "../../shared/classes";

/** A loading placeholder; the caller gives its shape. */
export function Skeleton({ className }: { className?: string }) {
  return <div aria-hidden className={joinClasses("shimmer rounded-lg", className)} />;
}
