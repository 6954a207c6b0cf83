// Warns while a shape is drawn when it is very close to another stored gesture. Only the
// answer for the current inputs shows; a stale or failed answer shows nothing.

import { useEffect } from "react";
import { toast } from "sonner";
import { api } from "../../shared/api";
import type { Point } from "../../shared/records";

export function useCollisionWarning(
  active: boolean,
  points: Point[],
  rotationInvariant: boolean,
  editingId: string | null,
): void {
  useEffect(() => {
    if (!active || points.length < 2) return;
    let current = true;
    api.checkCollision(points, rotationInvariant, editingId).then(
      (match) => {
        if (!current || match === null) return;
        toast.warning(`Very close to "${match.name}"`, {
          id: "gesture-collision",
          // At the bottom right it would lie over the editor's "Continue" in a window of the
          // usual size; at the left only the step dots are under it.
          position: "bottom-left",
          description: `${Math.round(match.score * 100)}% alike — they'll be easy to mix up. Try a more distinct shape.`,
        });
      },
      () => {},
    );
    return () => {
      current = false;
    };
  }, [active, points, rotationInvariant, editingId]);
}
