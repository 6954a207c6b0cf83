// The practice studio's rules: what an attempt counts as, the streak, and the texts of the
// result card. Pure, so the screen only wires them to its state.

import type { Binding, MatchResult } from "../../shared/records";

export interface StudioAttempt {
  /** The answer of score_against while practising one gesture. */
  score: number | null;
  /** The answer of recognize_points while drawing freely. */
  result: MatchResult | null;
}

export interface StudioReading {
  /** The gesture being practised, if it is still in the list. */
  target: Binding | null;
  /** The sensitivity marked on the meter. */
  mark: number | null;
  shownScore: number;
  hit: boolean;
}

export function readStudio(bindings: readonly Binding[], targetId: string, attempt: StudioAttempt): StudioReading {
  const target = bindings.find((b) => b.id === targetId) ?? null;
  const resultBinding = attempt.result?.binding_id ? bindings.find((b) => b.id === attempt.result!.binding_id) : undefined;
  const mark = target ? target.threshold : (resultBinding?.threshold ?? null);
  const shownScore = attempt.score ?? attempt.result?.score ?? 0;
  const hit = target ? attempt.score !== null && attempt.score >= target.threshold : (attempt.result?.matched ?? false);
  return { target, mark, shownScore, hit };
}

/** The streak after an attempt: one more on a hit, back to 0 on a miss. */
export const nextStreak = (streak: number, hit: boolean) => (hit ? streak + 1 : 0);

/** The hit test of a score_against answer: the practised binding must still be in the list. */
export function scoreHits(bindings: readonly Binding[], id: string, score: number): boolean {
  const binding = bindings.find((b) => b.id === id);
  return binding !== undefined && score >= binding.threshold;
}

export interface ResultTexts {
  title: string;
  /** The line under the title, in free drawing only. */
  detail: { text: string; mono: boolean } | null;
  hint: string;
}

export function resultTexts(reading: StudioReading, result: MatchResult | null): ResultTexts {
  let title: string;
  let detail: ResultTexts["detail"] = null;
  if (reading.target) title = reading.hit ? "Clean match" : "Not quite";
  else if (result?.matched) {
    title = result.name ?? "";
    if (result.action_summary) detail = { text: result.action_summary, mono: true };
  } else if (result?.name) {
    title = "No match";
    detail = { text: `Closest was ${result.name}`, mono: false };
  } else title = "Nothing close";

  let hint: string;
  if (reading.hit) hint = "This would fire.";
  else if (reading.mark !== null && reading.shownScore >= reading.mark - 0.12)
    hint = "Close. Draw it a little more like the saved shape, or lower its sensitivity.";
  else hint = "Try again, or check you're drawing the right shape.";
  return { title, detail, hint };
}

/** What a screen reader hears of an attempt's result: the card's texts and the score. */
export function resultAnnouncement(reading: StudioReading, result: MatchResult | null): string {
  const texts = resultTexts(reading, result);
  const score = `${Math.round(reading.shownScore * 100)}% match`;
  return [texts.title, texts.detail?.text, score].filter(Boolean).join(". ") + `. ${texts.hint}`;
}

export type SurfaceTone = "accent" | "positive" | "critical";

/**
 * The trail's colour: the outcome once an attempt is shown, the accent while a trackpad stroke is
 * being drawn or before any attempt.
 */
export function surfaceTone(attempted: boolean, drawing: boolean, hit: boolean): SurfaceTone {
  if (!attempted || drawing) return "accent";
  return hit ? "positive" : "critical";
}
