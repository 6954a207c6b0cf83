// The head of a stroke trail: a soft disc and a solid dot at the last point, on a canvas of its
// own above the trail. It moves with every point, so it repaints only where it was and where it
// goes: the browser then repaints that much of the page, not the whole surface under the canvas.
// The picture is the one a full clear would give, as the cleared area holds every pixel the old
// head touched (its discs, their antialiased edge and a margin, snapped out to whole pixels).

import { fitCanvas, mixColor, paletteOf, type DeviceArea, type TrailInput, type TrailMemory } from "./trail";

const discs: readonly { radius: number; alpha: number }[] = [
  { radius: 11, alpha: 0.16 },
  { radius: 5, alpha: 1 },
];
// Beyond the outer disc's radius, in layout pixels: its antialiased edge lies within one device
// pixel of it.
const edgeMargin = 2;
const reach = Math.max(...discs.map((d) => d.radius)) + edgeMargin;

/** The whole-pixel area of the backing store that a head at (x, y) (layout pixels) may touch. */
export function headArea(x: number, y: number, ratio: number, store: { width: number; height: number }): DeviceArea {
  const left = Math.max(0, Math.floor((x - reach) * ratio));
  const top = Math.max(0, Math.floor((y - reach) * ratio));
  const right = Math.min(store.width, Math.ceil((x + reach) * ratio));
  const bottom = Math.min(store.height, Math.ceil((y + reach) * ratio));
  return { x: left, y: top, width: Math.max(0, right - left), height: Math.max(0, bottom - top) };
}

function clearArea(ctx: CanvasRenderingContext2D, area: DeviceArea): void {
  if (area.width === 0 || area.height === 0) return;
  ctx.save();
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.clearRect(area.x, area.y, area.width, area.height);
  ctx.restore();
}

const nothing: DeviceArea = { x: 0, y: 0, width: 0, height: 0 };

/** Draws the head at the last point; nothing when dimmed or empty. */
export function drawHead(canvas: HTMLCanvasElement, memory: TrailMemory, input: TrailInput): void {
  const fitted = fitCanvas(canvas);
  if (!fitted) return;
  const { ctx, width, height, ratio, resized } = fitted;
  // A resized canvas starts empty; one whose memory is fresh may hold anything.
  if (!resized) clearArea(ctx, memory.head ?? { x: 0, y: 0, width: canvas.width, height: canvas.height });
  memory.head = nothing;
  const last = input.points.at(-1);
  if (input.dimmed || !last) return;
  const palette = paletteOf(memory, input.tone);
  const x = last.x * width;
  const y = last.y * height;
  for (const { radius, alpha } of discs) {
    ctx.fillStyle = mixColor(palette, 1, alpha);
    ctx.beginPath();
    ctx.arc(x, y, radius, 0, Math.PI * 2);
    ctx.fill();
  }
  memory.head = headArea(x, y, ratio, canvas);
}
