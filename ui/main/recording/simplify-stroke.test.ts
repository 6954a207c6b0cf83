import { describe, expect, it } from "vitest";
import type { Point } from "../../shared/records";
import { simplifyStroke } from "./simplify-stroke";

const line = (n: number, y = 0.5): Point[] => Array.from({ length: n }, (_, i) => ({ x: i / (n - 1), y }));

describe("simplifyStroke", () => {
  it("keeps only the end points of a straight line", () => {
    const points = line(50);
    expect(simplifyStroke(points, [])).toEqual({ points: [points[0], points[49]], breaks: [] });
  });

  it("keeps the corner of a bend and drops the points along its legs", () => {
    const down = Array.from({ length: 11 }, (_, i) => ({ x: i * 0.05, y: i * 0.05 }));
    const up = Array.from({ length: 10 }, (_, i) => ({ x: 0.5 + (i + 1) * 0.05, y: 0.5 - (i + 1) * 0.05 }));
    const { points } = simplifyStroke([...down, ...up], []);
    expect(points).toEqual([down[0], down[10], up[9]]);
  });

  it("keeps a wiggle over the tolerance and smooths one under it", () => {
    const wiggle = (height: number) => [
      { x: 0, y: 0.5 },
      { x: 0.5, y: 0.5 + height },
      { x: 1, y: 0.5 },
    ];
    expect(simplifyStroke(wiggle(0.005), []).points).toHaveLength(3);
    expect(simplifyStroke(wiggle(0.003), []).points).toHaveLength(2);
    expect(simplifyStroke(wiggle(0.003), [], 0.001).points).toHaveLength(3);
  });

  it("leaves a piece of two points unchanged", () => {
    const points = [
      { x: 0.1, y: 0.1 },
      { x: 0.1, y: 0.1 },
    ];
    expect(simplifyStroke(points, [])).toEqual({ points, breaks: [] });
  });

  it("measures to the start of a segment that has no length", () => {
    // A closed loop: the first and last points coincide, so the farthest point is found by its
    // distance from that one point.
    const loop = [
      { x: 0.5, y: 0.5 },
      { x: 0.7, y: 0.5 },
      { x: 0.6, y: 0.6 },
      { x: 0.5, y: 0.5 },
    ];
    expect(simplifyStroke(loop, []).points).toEqual(loop);
  });

  it.each([
    { name: "repeated and leading breaks", breaks: [0, 10, 10], expected: [2] },
    { name: "unsorted breaks", breaks: [15, 5], expected: [2, 4] },
    { name: "breaks at or past the end", breaks: [20, 30], expected: [] },
  ])("simplifies each stroke on its own and recounts the breaks: $name", ({ breaks, expected }) => {
    const points = line(20);
    const result = simplifyStroke(points, breaks);
    expect(result.breaks).toEqual(expected);
    expect(result.points).toHaveLength(2 * (expected.length + 1));
  });
});
