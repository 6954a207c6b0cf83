// A spring as a CSS easing: the motion of a unit mass on a spring of the given stiffness and
// damping, from rest at 0 to rest at 1, sampled into a linear() easing function, and the time
// it takes to settle. CSS animations and transitions then move the way a spring does, run by
// the browser itself, with no script per frame.

export interface SpringTiming {
  /** Milliseconds until the spring stays within 0.1 % of its end. */
  durationMs: number;
  /** A CSS linear() easing through the spring's positions over that time. */
  easing: string;
}

/** Position at time t (seconds) of a spring released at 0 towards 1, with no initial speed. */
export function springPosition(stiffness: number, damping: number, t: number): number {
  const w0 = Math.sqrt(stiffness);
  const zeta = damping / (2 * w0);
  if (zeta < 1) {
    const wd = w0 * Math.sqrt(1 - zeta * zeta);
    return 1 - Math.exp(-zeta * w0 * t) * (Math.cos(wd * t) + ((zeta * w0) / wd) * Math.sin(wd * t));
  }
  if (zeta === 1) return 1 - Math.exp(-w0 * t) * (1 + w0 * t);
  const r1 = -w0 * (zeta - Math.sqrt(zeta * zeta - 1));
  const r2 = -w0 * (zeta + Math.sqrt(zeta * zeta - 1));
  return 1 - (r2 * Math.exp(r1 * t) - r1 * Math.exp(r2 * t)) / (r2 - r1);
}

const settledWithin = 0.001;
const longestMs = 3000;
const samples = 40;

export function springTiming(stiffness: number, damping: number): SpringTiming {
  let durationMs = longestMs;
  // The last moment outside the band, found backwards from the longest time.
  for (let ms = longestMs; ms >= 0; ms--) {
    if (Math.abs(1 - springPosition(stiffness, damping, ms / 1000)) > settledWithin) {
      durationMs = ms + 1;
      break;
    }
  }
  const stops = Array.from({ length: samples + 1 }, (_, i) =>
    i === samples ? 1 : Number(springPosition(stiffness, damping, (durationMs * i) / samples / 1000).toFixed(4)),
  );
  return { durationMs, easing: `linear(${stops.join(", ")})` };
}
