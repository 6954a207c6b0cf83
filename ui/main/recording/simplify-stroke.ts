// Thins a finished drawing before it is stored or scored: each stroke keeps only the points
// that carry its shape (Ramer-Douglas-Peucker), and the breaks follow the shortened strokes.

import type { Point, Stroke } from "../../shared/records";
import { splitAtBreaks } from "../thumbnail/thumbnail-path";

// Distance from p to the nearest point of the segment a-b.
function segmentDistance(p: Point, a: Point, b: Point): number {
  const dx = b.x - a.x;
  const dy = b.y - a.y;
  const lengthSquared = dx * dx + dy * dy;
  if (lengthSquared === 0) return Math.hypot(p.x - a.x, p.y - a.y);
  const t = Math.min(1, Math.max(0, ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared));
  return Math.hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// An explicit stack instead of recursion, so a long stroke cannot overflow the call stack.
function simplifyPiece(piece: readonly Point[], tolerance: number): Point[] {
  if (piece.length < 3) return [...piece];
  const kept = new Array<boolean>(piece.length).fill(false);
  kept[0] = kept[piece.length - 1] = true;
  const stack: [number, number][] = [[0, piece.length - 1]];
  while (stack.length > 0) {
    const [s, e] = stack.pop()!;
    let farthest = -1;
    let distance = 0;
    for (let i = s + 1; i < e; i++) {
      const d = segmentDistance(piece[i], piece[s], piece[e]);
      if (d > distance) {
        distance = d;
        farthest = i;
      }
    }
    if (farthest >= 0 && distance > tolerance) {
      kept[farthest] = true;
      stack.push([s, farthest], [farthest, e]);
    }
  }
  return piece.filter((_, i) => kept[i]);
}

export function simplifyStroke(points: readonly Point[], breaks: readonly number[], tolerance = 0.004): Stroke {
  const pieces = splitAtBreaks(points, breaks).map((piece) => simplifyPiece(piece, tolerance));
  const result: Stroke = { points: [], breaks: [] };
  for (const piece of pieces) {
    if (result.points.length > 0) result.breaks.push(result.points.length);
    result.points.push(...piece);
  }
  return result;
}
