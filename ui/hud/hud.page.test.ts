import { beforeEach, describe, expect, it } from "vitest";
import { distPage, usePage } from "../testing/browser";
import { recordCanvasDrawing, type DrawOp } from "../testing/harness/canvas-recorder";
import { countReactCommits } from "../testing/react-commits";
import type { MatchResult, Point, Settings } from "../shared/records";

declare global {
  interface Window {
    __draws: DrawOp[];
  }
}

const settings: Settings = {
  theme: "light",
  trigger: "hotkey",
  finger_count: 3,
  hotkey: "Ctrl+Space",
  stroke_end_ms: 120,
  threshold: 0.72,
  launch_at_login: false,
  onboarded: true,
};

const page = usePage(() => distPage("hud.html"), { replies: { get_settings: { ok: settings } } }, async (p) => {
  await p.addInitScript(countReactCommits);
  await p.addInitScript({ content: `window.__draws = []; (${recordCanvasDrawing})(window.__draws);` });
});

const emit = (event: string, payload?: unknown) =>
  page().evaluate(([e, p]) => window.__fakeShell.emit(e as string, p), [event, payload] as const);
const commits = () => page().evaluate(() => window.__reactCommits);
/** The trail's segments (their widest layer) drawn since the last call, and whether it was cleared. */
async function trail() {
  const ops = (await page().evaluate(() => window.__draws.splice(0))).filter((o) => o.layer === "trail");
  return { cleared: ops.some((o) => o.op === "clear"), colors: ops.filter((o) => o.width === 3).map((o) => o.color) };
}

// A zig-zag whose segments all have the same length, so all are drawn at full heat, in the hot
// end of the tone's colours.
const zigzag: Point[] = Array.from({ length: 40 }, (_, i) => ({ x: 0.1 + i * 0.02, y: 0.45 + (i % 2) * 0.1 }));
const colors = { lightHot: "#ffd696", positive: "#168058", critical: "#c82e33", darkHot: "#ffe3b8" };

const matched: MatchResult = {
  matched: true,
  binding_id: "b1",
  name: "Circle",
  score: 0.874,
  action_summary: "Window overview",
};

async function draw(points: Point[]) {
  for (const p of points) await emit("hud:point", p);
}

/** Once every animation that ends has ended (the hint's pulse never does). */
const settled = () =>
  page().evaluate(() =>
    Promise.all(
      document
        .getAnimations()
        .filter((a) => a.effect?.getTiming().iterations !== Infinity)
        .map((a) => a.finished),
    ).then(() => undefined),
  );

async function armed() {
  await expect.poll(() => page().evaluate(() => window.__fakeShell.listenerCount())).toBe(12);
  await emit("hud:armed");
  await page().getByText("Draw your gesture").waitFor();
}

beforeEach(async () => {
  await page().waitForFunction(() => document.documentElement.dataset.theme === "light");
});

describe("the live trail", () => {
  it("shows the hint with the shortcut, then draws each point as one segment without rendering the page", async () => {
    await armed();
    expect(await page().getByText("Ctrl+Space again to cancel").isVisible()).toBe(true);
    await draw(zigzag.slice(0, 2));
    await page().getByText("Draw your gesture").waitFor({ state: "detached" });
    await trail();
    const rendered = await commits();

    await draw(zigzag.slice(2));
    const drawn = await trail();
    expect(drawn.cleared).toBe(false);
    expect(drawn.colors).toEqual(Array(zigzag.length - 2).fill(colors.lightHot));
    expect(await commits()).toBe(rendered);
  });

  it("starts each drawing afresh, and on cancel holds the invitation that the next show shows first", async () => {
    await armed();
    await draw(zigzag.slice(0, 10));
    await emit("hud:begin");
    await page().getByText("Draw your gesture").waitFor();
    await draw(zigzag.slice(0, 10));
    await page().getByText("Draw your gesture").waitFor({ state: "detached" });
    await trail();
    await emit("hud:cancel");
    await page().getByText("Draw your gesture").waitFor();
    expect((await trail()).cleared).toBe(true);
  });
});

describe("the result", () => {
  it("turns the trail positive on a match and shows the gesture with its score", async () => {
    await armed();
    await draw(zigzag);
    await trail();
    await emit("hud:result", matched);
    await page().getByText("Circle", { exact: true }).waitFor();
    expect(await page().getByText("Window overview").isVisible()).toBe(true);
    expect(await page().getByText("87%").isVisible()).toBe(true);
    const repainted = await trail();
    expect(repainted.cleared).toBe(true);
    expect(repainted.colors).toEqual(Array(zigzag.length - 1).fill(colors.positive));
  });

  it("leaves the drawing surface where it was when the card comes and goes", async () => {
    const surface = () => page().locator("canvas").first().boundingBox();
    await armed();
    await draw(zigzag);
    await settled();
    const drawing = await surface();
    await emit("hud:result", matched);
    await page().getByText("Circle", { exact: true }).waitFor();
    await settled();
    expect(await surface()).toEqual(drawing);
    await emit("hud:armed");
    await page().getByText("Circle", { exact: true }).waitFor({ state: "detached" });
    expect(await surface()).toEqual(drawing);
  });

  it("shows a match's action as running, without the tick, until it is told done, and as started when no outcome came in time", async () => {
    const tick = () => page().getByText("✓").count();
    for (const [told, line] of [
      ["hud:action-done", "Window overview"],
      ["hud:action-started", "Started, still running"],
    ] as const) {
      await armed();
      await draw(zigzag.slice(0, 5));
      await emit("hud:result", matched);
      await page().getByText("Window overview").waitFor();
      await settled();
      expect(await tick()).toBe(0);
      expect(await page().getByText("87%").isVisible()).toBe(true);
      await emit(told);
      await page().getByText(line).waitFor();
      expect(await tick()).toBe(told === "hud:action-done" ? 1 : 0);
      // A later report changes nothing: the outcome told stands.
      await emit("hud:action-failed", "Too late.");
      await page().evaluate(() => new Promise(requestAnimationFrame));
      expect(await page().getByText("Matched, but its action failed").count()).toBe(0);
    }
  });

  it("says that a matched gesture's action failed, and why, in place of what it runs", async () => {
    await armed();
    await draw(zigzag);
    await emit("hud:result", matched);
    await page().getByText("Window overview").waitFor();
    await emit("hud:action-failed", "Locking the screen isn't available on this desktop.");
    await page().getByText("Matched, but its action failed").waitFor();
    expect(await page().getByText("Locking the screen isn't available on this desktop.").isVisible()).toBe(true);
    expect(await page().getByText("Circle", { exact: true }).isVisible()).toBe(true);
    expect(await page().getByText("Window overview").count()).toBe(0);
    expect(await page().getByText("✓").count()).toBe(0);
    // The next drawing starts without it.
    await emit("hud:armed");
    await page().getByText("Draw your gesture").waitFor();
    await page().getByText("Matched, but its action failed").waitFor({ state: "detached" });
  });

  it("turns the trail critical on a miss and names the closest gesture with a meter", async () => {
    await armed();
    await draw(zigzag);
    await trail();
    await emit("hud:result", { ...matched, matched: false, score: 0.41 });
    await page().getByText("Closest was Circle").waitFor();
    expect(await page().getByRole("meter", { name: "Match score" }).getAttribute("aria-valuenow")).toBe("41");
    expect((await trail()).colors).toEqual(Array(zigzag.length - 1).fill(colors.critical));
  });

  it("colours the closest gesture's meter by its score against that gesture's threshold", async () => {
    const fill = () => page().getByRole("meter", { name: "Match score" }).locator("div").first().getAttribute("class");
    for (const [score, threshold, tone] of [
      [0.41, 0.8, "bg-critical"],
      [0.71, 0.8, "bg-caution"],
      [0.41, null, "bg-positive"],
    ] as const) {
      await armed();
      await draw(zigzag.slice(0, 5));
      await emit("hud:result", { ...matched, matched: false, score, threshold });
      await page().getByText("Closest was Circle").waitFor();
      expect(await fill()).toContain(tone);
    }
  });

  it("says that nothing matched, with no meter, for a result without a name", async () => {
    await armed();
    await draw(zigzag);
    await emit("hud:result", { matched: false, binding_id: null, name: null, score: 0, action_summary: null });
    await page().getByText("No gesture matched").waitFor();
    expect(await page().getByRole("meter").count()).toBe(0);
  });
});

describe("the settings", () => {
  it("redraws the trail in the new theme's colours", async () => {
    await armed();
    await draw(zigzag);
    await trail();
    await emit("settings:changed", { ...settings, theme: "dark" });
    await page().waitForFunction(() => document.documentElement.dataset.theme === "dark");
    await page().evaluate(() => new Promise(requestAnimationFrame));
    const repainted = await trail();
    expect(repainted.cleared).toBe(true);
    expect(repainted.colors).toEqual(Array(zigzag.length - 1).fill(colors.darkHot));
  });

  it("keeps the panel's dot grid as it is in the dark theme, since the panel is dark in both", async () => {
    await armed();
    const dots = () =>
      page()
        .locator("canvas")
        .first()
        .evaluate((canvas) => getComputedStyle(canvas.previousElementSibling!).backgroundImage);
    const light = await dots();
    await emit("settings:changed", { ...settings, theme: "dark" });
    await page().waitForFunction(() => document.documentElement.dataset.theme === "dark");
    expect(light).toContain("radial-gradient");
    expect(light).toBe(await dots());
  });

  it("shows a changed shortcut in the hint at once", async () => {
    await armed();
    await emit("settings:changed", { ...settings, hotkey: "Cmd+Shift+G" });
    await page().getByText("Super+Shift+G again to cancel").waitFor();
  });
});

// The overlay's window is transparent, and its web view lays each repaint over what it showed
// before: once a show is on screen, a repaint may cover only the drawing surface's opaque inside,
// away from its rounded corners. So whatever the page changes from the arm on (the elements it
// adds, removes or changes, and the targets of its animations) lies there, and so do the canvases.
describe("what changes during a show", () => {
  const watchScript = () => {
    const changed = new Set<Element>();
    new MutationObserver((records) => {
      for (const r of records) changed.add(r.target instanceof Element ? r.target : r.target.parentElement!);
    }).observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });
    (window as unknown as { __changed: () => unknown }).__changed = () => {
      const surface = document.querySelector("canvas")!.closest('[class*="rounded-[22px]"]')!.getBoundingClientRect();
      const radius = 22;
      const margin = 2;
      const inside = (x: number, y: number) => {
        const left = surface.left + margin;
        const top = surface.top + margin;
        const right = surface.right - margin;
        const bottom = surface.bottom - margin;
        const r = radius - margin;
        if (x < left || x > right || y < top || y > bottom) return false;
        const dx = Math.max(left + r - x, x - (right - r), 0);
        const dy = Math.max(top + r - y, y - (bottom - r), 0);
        return Math.hypot(dx, dy) <= r;
      };
      const outside = (e: Element) => {
        const b = e.getBoundingClientRect();
        if (b.width === 0 && b.height === 0) return false;
        return !(inside(b.left, b.top) && inside(b.right, b.top) && inside(b.left, b.bottom) && inside(b.right, b.bottom));
      };
      const name = (e: Element) => `${e.tagName.toLowerCase()}.${e.className}`.slice(0, 80);
      const targets = document.getAnimations().map((a) => (a.effect as KeyframeEffect).target as Element);
      return [
        ...[...changed].filter((e) => e.isConnected && outside(e)).map((e) => `changed ${name(e)}`),
        ...targets.filter(outside).map((e) => `animated ${name(e)}`),
        ...[...document.querySelectorAll("canvas")].filter(outside).map((e) => `canvas ${name(e)}`),
      ];
    };
  };
  const changedOutside = () => page().evaluate(() => (window as unknown as { __changed: () => string[] }).__changed());

  it("lies inside the drawing surface, away from its rounded corners, from the arm to the next drawing", async () => {
    await armed();
    await page().evaluate(watchScript);
    await draw(zigzag.slice(0, 20));
    expect(await changedOutside(), "drawing").toEqual([]);
    await emit("hud:result", matched);
    await page().getByText("Window overview").waitFor();
    expect(await changedOutside(), "the result").toEqual([]);
    await emit("hud:action-failed", "Locking the screen isn't available on this desktop.");
    await page().getByText("Matched, but its action failed").waitFor();
    expect(await changedOutside(), "the failure").toEqual([]);
    await emit("hud:begin");
    await page().getByText("Draw your gesture").waitFor();
    expect(await changedOutside(), "the next drawing").toEqual([]);
    await emit("hud:cancel");
    expect(await changedOutside(), "the cancel").toEqual([]);
  });
});
