// SVG path data of a drawn shape: fitted into a square box, cut at its breaks, each stroke a
// smooth curve through its points.

import type { Point } from "../../shared/records";

/** Scales the points to fit a box x box square less pad x box on each side, centred, proportions kept. */
export function fitToBox(points: readonly Point[], box: number, pad: number): Point[] {
  if (points.length === 0) return [];
  const xs = points.map((p) => p.x);
  const ys = points.map((p) => p.y);
  const minX = Math.min(...xs);
  const minY = Math.min(...ys);
  const width = Math.max(...xs) - minX;
  const height = Math.max(...ys) - minY;
  const extent = Math.max(width, height) || 1;
  const margin = box * pad;
  const inner = box - 2 * margin;
  const scale = inner / extent;
  const dx = margin + (inner - width * scale) / 2;
  const dy = margin + (inner - height * scale) / 2;
  return points.map((p) => ({ x: (p.x - minX) * scale + dx, y: (p.y - minY) * scale + dy }));
}

/** The strokes of a point list: cut at each break strictly inside it, in ascending order. */
export function splitAtBreaks<T>(points: readonly T[], breaks: readonly number[]): T[][] {
  const pieces: T[][] = [];
  let start = 0;
  for (const b of [...breaks].sort((a, c) => a - c)) {
    if (b > start && b < points.length) {
      pieces.push(points.slice(start, b));
      start = b;
    }
  }
  pieces.push(points.slice(start));
  return pieces.filter((piece) => piece.length > 0);
}

function fixed(p: Point): string {
  return `${p.x.toFixed(2)} ${p.y.toFixed(2)}`;
}

// A Catmull-Rom curve through the points as cubic segments; the ends repeat their end point.
function piecePath(piece: readonly Point[]): string {
  const n = piece.length;
  if (n === 1) return `M${piece[0].x} ${piece[0].y}`;
  if (n === 2) return `M${piece[0].x} ${piece[0].y} L${piece[1].x} ${piece[1].y}`;
  const parts = [`M${fixed(piece[0])}`];
  for (let i = 0; i < n - 1; i++) {
    const p0 = piece[i === 0 ? 0 : i - 1];
    const p1 = piece[i];
    const p2 = piece[i + 1];
    const p3 = piece[i + 2 < n ? i + 2 : i + 1];
    const c1 = { x: p1.x + (p2.x - p0.x) / 6, y: p1.y + (p2.y - p0.y) / 6 };
    const c2 = { x: p2.x - (p3.x - p1.x) / 6, y: p2.y - (p3.y - p1.y) / 6 };
    parts.push(`C${fixed(c1)}, ${fixed(c2)}, ${fixed(p2)}`);
  }
  return parts.join(" ");
}

export function thumbnailPath(points: readonly Point[], box: number, pad: number, breaks: readonly number[] = []): string {
  return splitAtBreaks(fitToBox(points, box, pad), breaks).map(piecePath).join(" ");
}
