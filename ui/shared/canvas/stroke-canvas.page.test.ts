import { beforeEach, describe, expect, it } from "vitest";
import { testPage, usePage } from "../../testing/browser";
import { dragOnCanvas } from "../../testing/mouse";
import type { CanvasPageProps } from "../../testing/harness/canvas";
import type { DrawOp } from "../../testing/harness/canvas-recorder";
import type { Point } from "../records";

const page = usePage(() => testPage("testing/harness/canvas.html"));

const render = (props: CanvasPageProps) => page().evaluate((p) => window.__canvasPage.render(p), props);
/** What the canvases drew since the last call. */
const drawn = () => page().evaluate(() => window.__canvasPage.draws.splice(0));
const trail = (ops: DrawOp[]) => ops.filter((o) => o.layer === "trail");
const head = (ops: DrawOp[]) => ops.filter((o) => o.layer === "head");
// Start each test from a clean log: mounting already drew the empty canvas.
beforeEach(async () => {
  await drawn();
});

const canvasSize = () =>
  page().evaluate(() => {
    const c = document.querySelector("canvas")!;
    return { w: c.clientWidth, h: c.clientHeight };
  });

// A zig-zag whose segments are all the same length.
const zigzag: Point[] = Array.from({ length: 10 }, (_, i) => ({ x: 0.1 + i * 0.08, y: 0.4 + (i % 2) * 0.1 }));

// Canvas colours read back in the browser's own form: opaque ones in hex.
const lightTrailHot = "#ffd696";
const lightPositive = "#168058";
const darkTrailHot = "#ffe3b8";

describe("trail drawing", () => {
  it("draws one new segment, in three layers, per point added to the list", async () => {
    const { w, h } = await canvasSize();
    await render({ points: zigzag.slice(0, 2) });
    expect(trail(await drawn()).map((o) => o.op)).toEqual(["clear", "segment", "segment", "segment"]);

    for (let n = 3; n <= zigzag.length; n++) {
      await render({ points: zigzag.slice(0, n) });
      const ops = await drawn();
      const a = zigzag[n - 2];
      const b = zigzag[n - 1];
      expect(trail(ops)).toEqual(
        [14, 7, 3].map((width) =>
          expect.objectContaining({ op: "segment", width, from: [a.x * w, a.y * h], to: [b.x * w, b.y * h] }),
        ),
      );
      // The head moves to the new last point on its own canvas.
      expect(head(ops)).toEqual([
        expect.objectContaining({ layer: "head", op: "clear" }),
        expect.objectContaining({ op: "disc", radius: 11, from: [b.x * w, b.y * h] }),
        expect.objectContaining({ op: "disc", radius: 5, from: [b.x * w, b.y * h], color: lightTrailHot }),
      ]);
    }
  });

  it.each([
    { name: "a new first point", next: () => [{ x: 0.05, y: 0.05 }, ...zigzag.slice(1, 6)], segments: 5 },
    { name: "fewer points", next: () => zigzag.slice(0, 3), segments: 2 },
    { name: "the same points again", next: () => zigzag.slice(0, 6), segments: 5 },
  ])("repaints the whole trail for $name", async ({ next, segments }) => {
    await render({ points: zigzag.slice(0, 6) });
    await drawn();
    await render({ points: next() });
    const ops = trail(await drawn());
    expect(ops[0].op).toBe("clear");
    expect(ops.slice(1).filter((o) => o.op === "segment")).toHaveLength(segments * 3);
  });

  it("recolours the whole trail and the head at once when the tone changes", async () => {
    await render({ points: zigzag });
    await drawn();
    await render({ points: zigzag, tone: "positive" });
    const ops = await drawn();
    const segments = trail(ops).filter((o) => o.op === "segment");
    expect(trail(ops)[0].op).toBe("clear");
    expect(segments).toHaveLength((zigzag.length - 1) * 3);
    // Equal segments all run at full heat: the positive end of the palette.
    expect(segments.filter((s) => s.width === 3).map((s) => s.color)).toEqual(Array(zigzag.length - 1).fill(lightPositive));
    expect(head(ops).at(-1)?.color).toBe(lightPositive);
  });

  it("joins no two strokes across a break", async () => {
    const { w, h } = await canvasSize();
    await render({ points: zigzag, breaks: [4, 7] });
    const joins = trail(await drawn())
      .filter((o) => o.op === "segment" && o.width === 3)
      .map((o) => zigzag.findIndex((p) => p.x * w === o.from![0] && p.y * h === o.from![1]));
    // Segments start at every point but the last one before each break.
    expect(joins).toEqual([0, 1, 2, 4, 5, 7, 8]);
  });

  it("draws a segment hotter the longer it is against the longest so far", async () => {
    const points = [
      { x: 0.1, y: 0.5 },
      { x: 0.5, y: 0.5 },
      { x: 0.52, y: 0.5 },
    ];
    await render({ points });
    const [first, second] = trail(await drawn()).filter((o) => o.op === "segment" && o.width === 3);
    expect(first.color).toBe(lightTrailHot);
    expect(second.color).not.toBe(lightTrailHot);
  });

  it.each(["light", "dark"] as const)(
    "draws a dimmed trail as one thin layer and no head, at 3:1 or more against the surface in the %s theme",
    async (theme) => {
      await page().evaluate((t) => window.__canvasPage.applyTheme(t), theme);
      await render({ points: zigzag, dimmed: true });
      await page().evaluate(() => new Promise(requestAnimationFrame));
      const segments = trail(await drawn()).filter((o) => o.op === "segment");
      expect(segments.slice(-(zigzag.length - 1)).map((o) => o.width)).toEqual(Array(zigzag.length - 1).fill(3));
      expect(head(await drawn()).filter((o) => o.op !== "clear")).toEqual([]);
      // The surface: the box's tint over the page behind it.
      const ratio = await page().evaluate((line) => {
        const rgba = (text: string) => (text.match(/[\d.]+/g) ?? []).map(Number);
        const over = (top: number[], under: number[]) => under.slice(0, 3).map((c, i) => top[i] * (top[3] ?? 1) + c * (1 - (top[3] ?? 1)));
        const box = document.querySelector("canvas")!.parentElement!;
        const surface = over(rgba(getComputedStyle(box).backgroundColor), rgba(getComputedStyle(document.body).backgroundColor));
        const hex = line.match(/[0-9a-f]{2}/gi)!.map((h) => parseInt(h, 16));
        const lum = (c: number[]) =>
          c.map((v) => v / 255).map((v) => (v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4)).reduce((a, v, i) => a + v * [0.2126, 0.7152, 0.0722][i], 0);
        const [a, b] = [lum(hex), lum(surface)].sort((x, y) => y - x);
        return (a + 0.05) / (b + 0.05);
      }, segments.at(-1)!.color!);
      expect(ratio).toBeGreaterThanOrEqual(3);
    },
  );
});

describe("mouse drawing", () => {
  const drag = (count: number) => dragOnCanvas(page(), count);

  it("drops a stroke of 7 points and leaves the canvas empty", async () => {
    await render({ points: [], takesMouse: true });
    await drawn();
    await drag(7);
    expect(await page().evaluate(() => window.__canvasPage.strokes)).toEqual([]);
    const ops = trail(await drawn());
    expect(ops.at(-1)).toEqual(expect.objectContaining({ layer: "trail", op: "clear" }));
  });

  it("hands a stroke of 8 points to onStroke with no breaks", async () => {
    await render({ points: [], takesMouse: true });
    await drag(8);
    const strokes = await page().evaluate(() => window.__canvasPage.strokes);
    expect(strokes).toHaveLength(1);
    expect(strokes[0].breaks).toEqual([]);
    expect(strokes[0].points).toHaveLength(8);
    for (const p of strokes[0].points) {
      expect(p.x).toBeGreaterThan(0);
      expect(p.x).toBeLessThan(1);
      expect(p.y).toBeGreaterThan(0);
      expect(p.y).toBeLessThan(1);
    }
  });

  it("takes no stroke when it is not interactive", async () => {
    await render({ points: [], takesMouse: true, interactive: false });
    await drag(10);
    expect(await page().evaluate(() => window.__canvasPage.strokes)).toEqual([]);
  });
});

describe("repainting", () => {
  it("repaints in full, in the new colours, when the theme changes or the window resizes", async () => {
    await render({ points: zigzag });
    await drawn();

    await page().evaluate(() => window.__canvasPage.applyTheme("dark"));
    await page().evaluate(() => new Promise(requestAnimationFrame));
    let ops = await drawn();
    expect(trail(ops)[0].op).toBe("clear");
    expect(trail(ops).filter((o) => o.op === "segment")).toHaveLength((zigzag.length - 1) * 3);
    expect(head(ops).at(-1)?.color).toBe(darkTrailHot);

    await page().setViewportSize({ width: 900, height: 700 });
    await page().evaluate(() => new Promise(requestAnimationFrame));
    ops = await drawn();
    expect(trail(ops)[0].op).toBe("clear");
    expect(trail(ops).filter((o) => o.op === "segment")).toHaveLength((zigzag.length - 1) * 3);
  });
});

describe("repainting only what a point changes", () => {
  const stores = () => page().evaluate(() => [...document.querySelectorAll("canvas")].map((c) => [c.width, c.height]));
  const layOut = (display: string) =>
    page().evaluate((d) => {
      document.querySelector<HTMLElement>("#root > div")!.style.display = d;
    }, display);

  it("keeps its backing stores and its picture while laid out empty, as a hidden overlay is", async () => {
    await render({ points: zigzag.slice(0, 5) });
    const before = await stores();
    await layOut("none");
    await render({ points: zigzag.slice(0, 8) });
    await page().setViewportSize({ width: 1200, height: 700 });
    await page().evaluate(() => new Promise(requestAnimationFrame));
    expect(await stores()).toEqual(before);
    await layOut("");
    await render({ points: zigzag });
    await page().evaluate((props) => window.__canvasPage.renderReference(props), { points: zigzag });
    expect(await page().evaluate(() => window.__canvasPage.compare())).toEqual({
      trail: { pixels: 0, largest: 0 },
      head: { pixels: 0, largest: 0 },
    });
  });

  // Two strokes with a fast jump in each: segments of every length, and a head that leaps.
  const strokes: Point[] = [
    ...zigzag.slice(0, 5),
    { x: 0.95, y: 0.9 },
    { x: 0.93, y: 0.85 },
    ...zigzag.slice(5).map((p) => ({ x: p.x, y: p.y + 0.3 })),
    { x: 0.02, y: 0.05 },
    { x: 0.05, y: 0.08 },
  ];
  const strokeBreaks = [7, 12];
  // Points arriving one at a time, each stroke's break given once the stroke has begun, as the
  // overlay and the recording surface receive them.
  const grow = async (from: number, to: number, props: Partial<CanvasPageProps> = {}) => {
    for (let n = from; n <= to; n++) await render({ points: strokes.slice(0, n), breaks: strokeBreaks.filter((b) => b < n), ...props });
  };
  const nextFrame = () => page().evaluate(() => new Promise(requestAnimationFrame));

  it("clears the head canvas only around where the head was", async () => {
    await grow(1, 1);
    await drawn();
    for (let n = 2; n <= strokes.length; n++) {
      await grow(n, n);
      const clears = head(await drawn()).filter((o) => o.op === "clear");
      expect(clears).toHaveLength(1);
      const [x, y, w, h] = clears[0].area!;
      const { w: cw, h: ch } = await canvasSize();
      const was = strokes[n - 2];
      // The outer disc of radius 11, its edge and a margin: at most 28 px a side at ratio 1.
      expect(w).toBeLessThanOrEqual(28);
      expect(h).toBeLessThanOrEqual(28);
      expect(was.x * cw).toBeGreaterThan(x);
      expect(was.x * cw).toBeLessThan(x + w);
      expect(was.y * ch).toBeGreaterThan(y);
      expect(was.y * ch).toBeLessThan(y + h);
    }
  });

  const half = Math.ceil(strokes.length / 2);
  it.each([
    { name: "strokes with breaks and fast jumps", midway: async () => {} },
    {
      name: "a theme change midway",
      midway: async () => {
        await page().evaluate(() => window.__canvasPage.applyTheme("dark"));
        await nextFrame();
      },
    },
    {
      name: "a resize midway",
      midway: async () => {
        await page().setViewportSize({ width: 640, height: 600 });
        await nextFrame();
      },
    },
  ])("draws the same picture point by point as in one go: $name", async ({ midway }) => {
    const viewport = page().viewportSize()!;
    try {
      await grow(1, half);
      await midway();
      await grow(half + 1, strokes.length);
      await page().evaluate((props) => window.__canvasPage.renderReference(props), { points: strokes, breaks: strokeBreaks });
      expect(await page().evaluate(() => window.__canvasPage.compare())).toEqual({
        trail: { pixels: 0, largest: 0 },
        head: { pixels: 0, largest: 0 },
      });
      // The finished drawing in its result's tone, and then shown dimmed.
      for (const look of [{ tone: "positive" }, { tone: "positive", dimmed: true }] as const) {
        await render({ points: strokes, breaks: strokeBreaks, ...look });
        await page().evaluate((props) => window.__canvasPage.renderReference(props), { points: strokes, breaks: strokeBreaks, ...look });
        expect(await page().evaluate(() => window.__canvasPage.compare())).toEqual({
          trail: { pixels: 0, largest: 0 },
          head: { pixels: 0, largest: 0 },
        });
      }
    } finally {
      await page().setViewportSize(viewport);
    }
  });
});
