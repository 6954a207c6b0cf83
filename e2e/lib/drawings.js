// Drawings that the tests and the overlay's memory bench play through the played trackpad,
// and the one gesture they are compared with.
import { pathPoints } from "./trackpad.js";

// Points on a circle, clockwise on screen from its right-hand side.
export const circle = (count, cx, cy, r) =>
  pathPoints(count, (t) => ({ x: cx + r * Math.cos(2 * Math.PI * t), y: cy + r * Math.sin(2 * Math.PI * t) }));

export const circleGesture = {
  name: "Circle",
  points: circle(32, 0.5, 0.5, 0.3),
  breaks: [],
  action: { type: "shell", command: "true" },
  threshold: 0.8,
  rotation_invariant: false,
};
// The same shape drawn smaller and off centre matches it.
export const drawnCircle = circle(40, 0.45, 0.52, 0.2);
// A zig-zag across the pad is nothing like it.
export const zigzag = pathPoints(41, (t) => ({ x: 0.15 + 0.7 * t, y: 0.35 + 0.3 * Math.abs(((t * 4) % 2) - 1) }));
