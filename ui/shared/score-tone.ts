export type ScoreTone = "positive" | "caution" | "critical";

/** How a score reads against a threshold: at or over it positive, within 0.12 under it caution. */
export function scoreTone(score: number, threshold?: number): ScoreTone {
  if (threshold === undefined || score >= threshold) return "positive";
  return score >= threshold - 0.12 ? "caution" : "critical";
}
