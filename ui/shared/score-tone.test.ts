import { expect, it } from "vitest";
import { scoreTone } from "./score-tone";

it.each([
  { score: 0.72, threshold: 0.72, tone: "positive" },
  { score: 0.9, threshold: 0.72, tone: "positive" },
  { score: 0.7, threshold: 0.72, tone: "caution" },
  { score: 0.6, threshold: 0.72, tone: "caution" },
  { score: 0.59, threshold: 0.72, tone: "critical" },
  { score: 0.1, threshold: undefined, tone: "positive" },
])("$score against $threshold is $tone", ({ score, threshold, tone }) => {
  expect(scoreTone(score, threshold)).toBe(tone);
});
