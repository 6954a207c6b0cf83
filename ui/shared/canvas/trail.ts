// Drawing of a stroke trail on the lower of two stacked canvases (the head, on the upper one, is
// head.ts). The trail is drawn incrementally: while a list only grows, each new point costs one
// segment; anything else (a new first point, a shorter list, another size, tone, dimming or
// break list) repaints it.
// A segment's colour runs from the cool to the hot end of the palette as it grows relative to
// the longest segment so far, so faster movement draws hotter.

import type { Point } from "../records";

export type TrailTone = "accent" | "positive" | "critical";

type Rgb = readonly [number, number, number];

export interface Palette {
  from: Rgb;
  to: Rgb;
}

export interface TrailInput {
  points: readonly Point[];
  breaks: readonly number[];
  tone: TrailTone;
  dimmed: boolean;
}

/** A rectangle of a canvas's backing store, in its own (device) pixels. */
export interface DeviceArea {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** What a canvas remembers between drawings; a fresh memory forces a full redraw. */
export interface TrailMemory {
  palette: Palette | null;
  count: number;
  first: Point | null;
  key: string;
  longest: number;
  /** What of the head canvas holds paint (null: not known, so all of it may). */
  head: DeviceArea | null;
}

interface Layer {
  width: number;
  alpha: number;
  blur: number;
}

const trailLayers: readonly Layer[] = [
  { width: 14, alpha: 0.1, blur: 10 },
  { width: 7, alpha: 0.24, blur: 5 },
  { width: 3, alpha: 1, blur: 0 },
];
// A dimmed trail (the last shape, shown while the surface waits) is one thin solid line without
// glow, in the tone's darker end: the cool end for the accent (its hot end is too pale on a light
// surface), the outcome's colour otherwise. Quieter than a live trail, yet at 3:1 or more against
// the surface in either theme.
const dimmedLayers: readonly Layer[] = [{ width: 3, alpha: 1, blur: 0 }];
const dimmedHeat = (tone: TrailTone) => (tone === "accent" ? 0 : 1);

export function freshTrailMemory(): TrailMemory {
  return { palette: null, count: 0, first: null, key: "", longest: 1, head: null };
}

function rootToken(name: string): string {
  return getComputedStyle(document.documentElement).getPropertyValue(name);
}

function tokenColor(read: (name: string) => string, name: string, fallback: Rgb): Rgb {
  const numbers = read(name).match(/\d+/g);
  return numbers && numbers.length >= 3 ? [Number(numbers[0]), Number(numbers[1]), Number(numbers[2])] : fallback;
}

/** The two ends of a tone's colours, read from the colour tokens (fallbacks when unreadable). */
export function trailPalette(tone: TrailTone, read: (name: string) => string = rootToken): Palette {
  const from = tokenColor(read, "--trail-cool", [124, 92, 255]);
  if (tone === "accent") return { from, to: tokenColor(read, "--trail-hot", [32, 190, 255]) };
  return { from, to: tokenColor(read, tone === "positive" ? "--positive" : "--critical", [52, 211, 153]) };
}

export function mixColor(palette: Palette, f: number, alpha: number): string {
  const t = Math.min(1, Math.max(0, f));
  const [r, g, b] = palette.from.map((c, i) => Math.round(c + (palette.to[i] - c) * t));
  return `rgba(${r}, ${g}, ${b}, ${alpha})`;
}

interface Fitted {
  ctx: CanvasRenderingContext2D;
  width: number;
  height: number;
  ratio: number;
  resized: boolean;
}

// Keeps the backing store at the layout size times the device pixel ratio and sets the
// transform, so all drawing is in layout pixels. A canvas laid out empty (under a hidden
// ancestor) draws nothing and keeps its store and picture: sizing it to nothing and back at
// every show would free and take its store anew each time.
export function fitCanvas(canvas: HTMLCanvasElement): Fitted | null {
  const width = canvas.clientWidth;
  const height = canvas.clientHeight;
  if (width === 0 || height === 0) return null;
  const ctx = canvas.getContext("2d");
  if (!ctx) return null;
  const ratio = window.devicePixelRatio || 1;
  const storeWidth = Math.round(width * ratio);
  const storeHeight = Math.round(height * ratio);
  const resized = canvas.width !== storeWidth || canvas.height !== storeHeight;
  if (resized) {
    canvas.width = storeWidth;
    canvas.height = storeHeight;
  }
  ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
  return { ctx, width, height, ratio, resized };
}

export function paletteOf(memory: TrailMemory, tone: TrailTone): Palette {
  memory.palette ??= trailPalette(tone);
  return memory.palette;
}

export function drawTrail(canvas: HTMLCanvasElement, memory: TrailMemory, input: TrailInput): void {
  const fitted = fitCanvas(canvas);
  if (!fitted) return;
  const { ctx, width: w, height: h, ratio, resized } = fitted;
  const { points, breaks, tone, dimmed } = input;
  const palette = paletteOf(memory, tone);
  const key = `${tone}|${dimmed}|${w}x${h}|${ratio}|${breaks.join(",")}`;
  const first = memory.first;
  const incremental =
    !resized &&
    key === memory.key &&
    memory.count > 0 &&
    points.length > memory.count &&
    first !== null &&
    points[0].x === first.x &&
    points[0].y === first.y;
  if (!incremental) {
    ctx.clearRect(0, 0, w, h);
    memory.longest = 1;
  }
  memory.key = key;
  if (points.length === 0) {
    memory.count = 0;
    memory.first = null;
    return;
  }

  ctx.lineCap = "round";
  ctx.lineJoin = "round";
  const layers = dimmed ? dimmedLayers : trailLayers;
  const glow = mixColor(palette, 0.5, 0.5);
  const isBreak = new Set(breaks);
  const start = incremental ? memory.count - 1 : 0;
  for (let i = Math.max(1, start + 1); i < points.length; i++) {
    // A break starts a further stroke: nothing joins it to the stroke before.
    if (isBreak.has(i)) continue;
    const ax = points[i - 1].x * w;
    const ay = points[i - 1].y * h;
    const bx = points[i].x * w;
    const by = points[i].y * h;
    const length = Math.hypot(bx - ax, by - ay);
    memory.longest = Math.max(memory.longest, length);
    const heat = length / memory.longest;
    for (const layer of layers) {
      ctx.lineWidth = layer.width;
      ctx.shadowBlur = layer.blur;
      ctx.shadowColor = layer.blur > 0 ? glow : "transparent";
      ctx.strokeStyle = mixColor(palette, dimmed ? dimmedHeat(tone) : heat, layer.alpha);
      ctx.beginPath();
      ctx.moveTo(ax, ay);
      ctx.lineTo(bx, by);
      ctx.stroke();
    }
  }
  ctx.shadowBlur = 0;
  memory.count = points.length;
  memory.first = { x: points[0].x, y: points[0].y };
}
