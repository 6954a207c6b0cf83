import { expect, it } from "vitest";
import { mixColor, trailPalette } from "./trail";

const tokens = (values: Record<string, string>) => (name: string) => values[name] ?? "";

it.each([
  { tone: "accent", to: [255, 214, 150] },
  { tone: "positive", to: [22, 128, 88] },
  { tone: "critical", to: [200, 46, 51] },
] as const)("the $tone palette runs from the cool trail token to its own end", ({ tone, to }) => {
  const read = tokens({ "--trail-cool": " 214 84 16", "--trail-hot": "255 214 150", "--positive": "22 128 88", "--critical": "200 46 51" });
  expect(trailPalette(tone, read)).toEqual({ from: [214, 84, 16], to });
});

it.each([
  { tone: "accent", to: [32, 190, 255] },
  { tone: "positive", to: [52, 211, 153] },
  { tone: "critical", to: [52, 211, 153] },
] as const)("an unreadable token gives the $tone fallback", ({ tone, to }) => {
  expect(trailPalette(tone, tokens({ "--trail-cool": "12 34" }))).toEqual({ from: [124, 92, 255], to });
});

it("mixes the ends by a clamped fraction, rounding each channel", () => {
  const palette = { from: [0, 100, 255], to: [255, 0, 0] } as const;
  expect(mixColor(palette, 0, 1)).toBe("rgba(0, 100, 255, 1)");
  expect(mixColor(palette, 0.5, 0.24)).toBe("rgba(128, 50, 128, 0.24)");
  expect(mixColor(palette, 3, 0.1)).toBe("rgba(255, 0, 0, 0.1)");
  expect(mixColor(palette, -1, 0.1)).toBe("rgba(0, 100, 255, 0.1)");
});
