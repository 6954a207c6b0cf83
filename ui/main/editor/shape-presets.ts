// The eight shapes a gesture can start from, with the action each suggests. Points are in the
// unit square with y growing downwards.

import type { Action, Point } from "../../shared/records";

export interface ShapePreset {
  id: string;
  name: string;
  rotationInvariant: boolean;
  points: Point[];
  action: Action;
}

/** steps + 1 points on the circle around (cx, cy), the angle running evenly from a0 to a1. */
export function arcPoints(cx: number, cy: number, r: number, a0: number, a1: number, steps = 64): Point[] {
  return Array.from({ length: steps + 1 }, (_, i) => {
    const a = a0 + ((a1 - a0) * i) / steps;
    return { x: cx + r * Math.cos(a), y: cy + r * Math.sin(a) };
  });
}

/** Each segment of the polyline cut into `steps` equal parts, then the last corner. */
export function subdividePolyline(corners: readonly [number, number][], steps = 22): Point[] {
  const points: Point[] = [];
  for (let s = 0; s + 1 < corners.length; s++) {
    const [x0, y0] = corners[s];
    const [x1, y1] = corners[s + 1];
    for (let i = 0; i < steps; i++) points.push({ x: x0 + ((x1 - x0) * i) / steps, y: y0 + ((y1 - y0) * i) / steps });
  }
  const [x, y] = corners[corners.length - 1];
  points.push({ x, y });
  return points;
}

const pi = Math.PI;

// The desktop's terminal (Debian's alternative, else the freedesktop launcher) and an editor (VS
// Code's command, else the desktop's application for plain text). A name that is not installed
// is not found quietly, so the command answers with the last one's error.
const terminalCommand = "x-terminal-emulator 2>/dev/null || xdg-terminal-exec";
const editorCommand = 'code 2>/dev/null || gtk-launch "$(xdg-mime query default text/plain)"';

export const shapePresets: readonly ShapePreset[] = [
  {
    id: "circle",
    name: "Circle",
    rotationInvariant: true,
    points: arcPoints(0.5, 0.5, 0.32, -pi / 2, (3 * pi) / 2),
    action: { type: "builtin", function: "mission_control" },
  },
  {
    id: "triangle",
    name: "Triangle",
    rotationInvariant: true,
    points: subdividePolyline([
      [0.5, 0.16],
      [0.86, 0.82],
      [0.14, 0.82],
      [0.5, 0.16],
    ]),
    action: { type: "shell", command: terminalCommand },
  },
  {
    id: "check",
    name: "Check",
    rotationInvariant: false,
    points: subdividePolyline(
      [
        [0.16, 0.52],
        [0.4, 0.8],
        [0.86, 0.2],
      ],
      34,
    ),
    action: { type: "keybind", keys: ["ctrl", "s"] },
  },
  {
    id: "arrow-right",
    name: "Arrow right",
    rotationInvariant: false,
    points: subdividePolyline(
      [
        [0.12, 0.5],
        [0.84, 0.5],
        [0.6, 0.28],
      ],
      30,
    ),
    action: { type: "keybind", keys: ["ctrl", "pagedown"] },
  },
  {
    id: "zed",
    name: "Z",
    rotationInvariant: false,
    points: subdividePolyline([
      [0.16, 0.22],
      [0.84, 0.22],
      [0.16, 0.78],
      [0.84, 0.78],
    ]),
    action: { type: "keybind", keys: ["ctrl", "z"] },
  },
  {
    id: "caret",
    name: "Caret",
    rotationInvariant: false,
    points: subdividePolyline(
      [
        [0.16, 0.72],
        [0.5, 0.24],
        [0.84, 0.72],
      ],
      30,
    ),
    action: { type: "builtin", function: "volume_up" },
  },
  {
    id: "ess",
    name: "S curve",
    rotationInvariant: false,
    points: [...arcPoints(0.5, 0.31, 0.2, pi / 2, -0.55 * pi, 40), ...arcPoints(0.5, 0.69, 0.2, 1.45 * pi, pi / 2, 40)],
    action: { type: "shell", command: editorCommand },
  },
  {
    id: "square",
    name: "Square",
    rotationInvariant: true,
    points: subdividePolyline([
      [0.2, 0.2],
      [0.8, 0.2],
      [0.8, 0.8],
      [0.2, 0.8],
      [0.2, 0.2],
    ]),
    action: { type: "builtin", function: "screenshot_region" },
  },
];

export function presetById(id: string): ShapePreset | undefined {
  return shapePresets.find((p) => p.id === id);
}
