/** Width-to-height ratio of every drawing surface (the trackpad's shape). */
export const surfaceAspect = 1.6;

/**
 * The largest width a drawing surface may take so that it, with `reservedHeight` px of the
 * window's height left for what surrounds it, fits the window's height: a short window gets a
 * smaller surface of the same shape instead of pushing the rest off the screen.
 */
export function surfaceMaxWidth(reservedHeight: number): string {
  return `min(100%, calc((100vh - ${reservedHeight}px) * ${surfaceAspect}))`;
}
