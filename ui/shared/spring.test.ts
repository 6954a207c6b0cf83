import { describe, expect, it } from "vitest";
import { springPosition, springTiming } from "./spring";

describe("springTiming", () => {
  it.each([
    { name: "the overlay's panel", stiffness: 460, damping: 34 },
    { name: "the result card", stiffness: 480, damping: 30 },
    { name: "the score meter", stiffness: 260, damping: 30 },
    { name: "a critically damped spring", stiffness: 100, damping: 20 },
    { name: "an overdamped spring", stiffness: 100, damping: 40 },
  ])("$name starts at rest at 0, ends at 1 and has settled by its duration", ({ stiffness, damping }) => {
    const { durationMs, easing } = springTiming(stiffness, damping);
    const stops = easing.replace(/^linear\(|\)$/g, "").split(", ").map(Number);
    expect(stops[0]).toBe(0);
    expect(stops.at(-1)).toBe(1);
    expect(durationMs).toBeGreaterThan(100);
    expect(durationMs).toBeLessThan(3000);
    for (let ms = durationMs; ms < durationMs + 500; ms += 10)
      expect(Math.abs(1 - springPosition(stiffness, damping, ms / 1000))).toBeLessThanOrEqual(0.001);
  });

  it("overshoots its end when underdamped and never when overdamped", () => {
    const peak = (k: number, c: number) => Math.max(...Array.from({ length: 300 }, (_, i) => springPosition(k, c, i / 200)));
    expect(peak(480, 30)).toBeGreaterThan(1.01);
    expect(peak(100, 40)).toBeLessThanOrEqual(1);
  });
});
