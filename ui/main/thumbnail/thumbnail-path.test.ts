import { describe, expect, it } from "vitest";
import { fitToBox, splitAtBreaks, thumbnailPath } from "./thumbnail-path";

const line = (n: number) => Array.from({ length: n }, (_, i) => ({ x: i, y: 0 }));

describe("fitToBox", () => {
  it("scales the longer side into the padded box and centres the other", () => {
    // 2 wide, 1 high: inner box 76 (pad 12 of 100), scale 38, height 38 centred vertically.
    const fitted = fitToBox(
      [
        { x: 1, y: 1 },
        { x: 3, y: 2 },
      ],
      100,
      0.12,
    );
    expect(fitted).toEqual([
      { x: 12, y: 31 },
      { x: 88, y: 69 },
    ]);
  });

  it("puts a shape without extent at the centre of the box", () => {
    expect(fitToBox([{ x: 0.3, y: 0.7 }, { x: 0.3, y: 0.7 }], 100, 0.12)).toEqual([
      { x: 50, y: 50 },
      { x: 50, y: 50 },
    ]);
  });

  it("gives nothing for no points", () => {
    expect(fitToBox([], 100, 0.12)).toEqual([]);
  });
});

describe("splitAtBreaks", () => {
  it.each([
    { name: "repeated and leading breaks", breaks: [0, 10, 10], sizes: [10, 10] },
    { name: "unsorted breaks", breaks: [15, 5], sizes: [5, 10, 5] },
    { name: "breaks at or past the end", breaks: [20, 25], sizes: [20] },
    { name: "no breaks", breaks: [], sizes: [20] },
  ])("$name", ({ breaks, sizes }) => {
    const pieces = splitAtBreaks(line(20), breaks);
    expect(pieces.map((p) => p.length)).toEqual(sizes);
    expect(pieces.flat()).toEqual(line(20));
  });

  it("gives no pieces for no points", () => {
    expect(splitAtBreaks([], [0, 3])).toEqual([]);
  });
});

describe("thumbnailPath", () => {
  it("writes a two-point piece as a move and a line at full precision", () => {
    // Fitted into a box of 3 with pad 0: x runs 0..3, y is centred at 1.5.
    expect(thumbnailPath([{ x: 0, y: 0 }, { x: 7, y: 0 }], 3, 0)).toBe("M0 1.5 L3 1.5");
    // 8 wide, 1 high in a box of 1: scale 0.125, the height centred from 0.4375.
    expect(thumbnailPath([{ x: 0, y: 0 }, { x: 8, y: 1 }], 1, 0)).toBe("M0 0.4375 L1 0.5625");
  });

  it("writes a single point as a move only", () => {
    expect(thumbnailPath([{ x: 5, y: 5 }], 100, 0.12)).toBe("M50 50");
  });

  it("writes three or more points as cubic segments with two decimals", () => {
    const points = [
      { x: 0, y: 0 },
      { x: 1, y: 1 },
      { x: 2, y: 0 },
    ];
    // Box 2, pad 0: the points are (0,0.5) (1,1.5) (2,0.5) after centring.
    expect(thumbnailPath(points, 2, 0)).toBe(
      "M0.00 0.50 C0.17 0.67, 0.67 1.50, 1.00 1.50 C1.33 1.50, 1.83 0.67, 2.00 0.50",
    );
  });

  it("joins the pieces of a drawing with breaks by a blank", () => {
    const points = [
      { x: 0, y: 0 },
      { x: 1, y: 0 },
      { x: 0, y: 1 },
      { x: 1, y: 1 },
    ];
    expect(thumbnailPath(points, 1, 0, [2])).toBe("M0 0 L1 0 M0 1 L1 1");
  });

  it("is empty for no points", () => {
    expect(thumbnailPath([], 100, 0.12)).toBe("");
  });
});
