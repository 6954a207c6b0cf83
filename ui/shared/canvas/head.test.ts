import { expect, it } from "vitest";
import { headArea } from "./head";

const store = { width: 840, height: 525 };

it.each([
  { ratio: 1, x: 100, y: 80 },
  { ratio: 1.25, x: 100.4, y: 80.7 },
  { ratio: 1.5, x: 33.3, y: 250.1 },
  { ratio: 2, x: 279.9, y: 175.5 },
])("holds every pixel a head at ratio $ratio may touch, in whole pixels", ({ ratio, x, y }) => {
  const area = headArea(x, y, ratio, store);
  for (const v of [area.x, area.y, area.width, area.height]) expect(Number.isInteger(v)).toBe(true);
  // The outer disc (radius 11) and one device pixel of antialiased edge around it.
  const edge = 11 * ratio + 1;
  expect(area.x).toBeLessThanOrEqual(x * ratio - edge);
  expect(area.y).toBeLessThanOrEqual(y * ratio - edge);
  expect(area.x + area.width).toBeGreaterThanOrEqual(x * ratio + edge);
  expect(area.y + area.height).toBeGreaterThanOrEqual(y * ratio + edge);
  // And little more: a margin of 2 layout pixels, snapped out.
  expect(area.width).toBeLessThanOrEqual(Math.ceil(26 * ratio) + 2);
});

it("keeps to the canvas at its edges", () => {
  expect(headArea(0, 0, 1, store)).toEqual({ x: 0, y: 0, width: 13, height: 13 });
  expect(headArea(840, 525, 1, store)).toEqual({ x: 827, y: 512, width: 13, height: 13 });
});
