import { expect, it } from "vitest";
import { testPage, usePage } from "../../testing/browser";
import { dragOnCanvas } from "../../testing/mouse";
import { cssAnimations, finishAnimations } from "../../testing/waiting-animations";
import type { Locator } from "playwright-core";
import type { Point } from "../../shared/records";

const session = 7;
const page = usePage(() => testPage("testing/harness/recording.html"), {
  replies: {
    start_recording: { ok: session },
    arm_recording: { ok: null },
    stop_recording: { ok: null },
  },
});

const emit = (event: string, payload?: unknown) =>
  page().evaluate(([e, p]) => window.__fakeShell.emit(e as string, p), [event, payload] as const);
const commands = () => page().evaluate(() => window.__fakeShell.calls.map((c) => ({ command: c.command, ...c.args })));
const capture = () => page().evaluate(() => window.__recordingPage.capture!);
const strokes = () => page().evaluate(() => window.__recordingPage.strokes);
const show = (options: { mounted?: boolean; active?: boolean }) =>
  page().evaluate((o) => window.__recordingPage.show(o), options);
const listening = () => page().getByText("Listening", { exact: true });

const line = (n: number, y: number): Point[] => Array.from({ length: n }, (_, i) => ({ x: 0.1 + i * 0.05, y }));

async function whenListening() {
  await listening().waitFor();
  await expect.poll(() => page().evaluate(() => window.__fakeShell.listenerCount())).toBe(5);
}

it("opens a session on mount, shows the live stroke and hands on the finished one", async () => {
  await whenListening();
  expect(await page().getByText("Draw on your trackpad").isVisible()).toBe(true);
  expect(await commands()).toEqual([{ command: "start_recording" }]);

  await emit("record:begin");
  for (const p of line(10, 0.3)) await emit("record:point", p);
  await emit("record:lift");
  await emit("record:lift");
  for (const p of line(10, 0.7)) await emit("record:point", p);
  // The hint gives way to the trail; one lift, however often it is sent, is one break.
  await page().getByText("Draw on your trackpad").waitFor({ state: "detached" });
  expect(await capture()).toMatchObject({ armed: true, live: 20, liveBreaks: [10] });

  await emit("record:end", { points: [...line(10, 0.3), ...line(10, 0.7)], breaks: [10] });
  // Two straight strokes keep their end points.
  expect(await strokes()).toEqual([
    { points: [line(10, 0.3)[0], line(10, 0.3)[9], line(10, 0.7)[0], line(10, 0.7)[9]], breaks: [2] },
  ]);
  await listening().waitFor({ state: "detached" });
  expect(await capture()).toMatchObject({ armed: false, live: 0, liveBreaks: [] });

  // The next stroke is armed from the surface.
  await page().getByRole("button", { name: "Draw again" }).click();
  await listening().waitFor();
  expect((await commands()).at(-1)).toEqual({ command: "arm_recording" });
});

it("keeps the Draw again button and the invitation off the finished shape", async () => {
  await whenListening();
  // A ring over the middle of the surface, as the presets draw.
  const ring = Array.from({ length: 33 }, (_, i) => {
    const a = (i / 32) * 2 * Math.PI;
    return { x: 0.5 + 0.32 * Math.cos(a), y: 0.5 + 0.32 * Math.sin(a) };
  });
  await emit("record:begin");
  await emit("record:end", { points: ring, breaks: [] });
  const canvas = (await page().locator("canvas").first().boundingBox())!;
  const shape = {
    left: canvas.x + 0.18 * canvas.width,
    right: canvas.x + 0.82 * canvas.width,
    top: canvas.y + 0.18 * canvas.height,
    bottom: canvas.y + 0.82 * canvas.height,
  };
  const offTheShape = async (locator: Locator) => {
    const b = (await locator.boundingBox())!;
    return b.x >= shape.right || b.x + b.width <= shape.left || b.y >= shape.bottom || b.y + b.height <= shape.top;
  };
  const again = page().getByRole("button", { name: "Draw again" });
  expect(await offTheShape(again)).toBe(true);
  // Listening again with the shape still shown.
  await again.click();
  await listening().waitFor();
  expect(await offTheShape(page().getByText("Draw on your trackpad"))).toBe(true);
});

// Whether the trail canvas has anything painted on it.
const trailPainted = () =>
  page().evaluate(() => {
    const canvas = document.querySelector("canvas")!;
    const { data } = canvas.getContext("2d")!.getImageData(0, 0, canvas.width, canvas.height);
    return data.some((value, i) => i % 4 === 3 && value > 0);
  });

it("shows the owner's mouse stroke while it listens for the trackpad's", async () => {
  await whenListening();
  await dragOnCanvas(page(), 12);
  expect(await strokes()).toHaveLength(1);
  expect(await capture()).toMatchObject({ armed: true, live: 0 });
  await expect.poll(trailPainted).toBe(true);

  // A trackpad stroke being drawn takes the surface over.
  await emit("record:begin");
  for (const p of line(10, 0.5)) await emit("record:point", p);
  expect(await capture()).toMatchObject({ armed: true, live: 10 });
  await expect.poll(trailPainted).toBe(true);
});

it("keeps listening with an empty trail after a cancelled stroke", async () => {
  await whenListening();
  for (const p of line(5, 0.5)) await emit("record:point", p);
  await emit("record:cancel");
  expect(await capture()).toMatchObject({ armed: true, live: 0 });
  expect(await page().getByText("Draw on your trackpad").isVisible()).toBe(true);
  expect(await commands()).toEqual([{ command: "start_recording" }]);
});

it("stops its session with its number when the owner goes away, and listens no more", async () => {
  await whenListening();
  await show({ mounted: false });
  await expect.poll(commands).toEqual([{ command: "start_recording" }, { command: "stop_recording", session }]);
  expect(await page().evaluate(() => window.__fakeShell.listenerCount())).toBe(0);

  // Active again, on the same mount: a new session.
  await show({ mounted: true, active: false });
  expect(await commands()).toHaveLength(2);
  await show({ active: true });
  await whenListening();
  await show({ active: false });
  await expect.poll(commands).toHaveLength(4);
  expect((await commands()).at(-1)).toEqual({ command: "stop_recording", session });
  expect(await capture()).toMatchObject({ armed: false });
});

it("stops a session whose number arrives after the owner went away", async () => {
  await whenListening();
  await page().evaluate(() => window.__fakeShell.reply("start_recording", { hold: true }));
  await show({ mounted: false });
  await show({ mounted: true });
  await show({ mounted: false });
  await page().evaluate(() => window.__fakeShell.settle("start_recording", { ok: 8 }));
  await expect.poll(commands).toEqual([
    { command: "start_recording" },
    { command: "stop_recording", session },
    { command: "start_recording" },
    { command: "stop_recording", session: 8 },
  ]);
});

it("shows why recording cannot start, and still takes strokes from the mouse", async () => {
  const paused = "Gestures are paused. Resume them to record.";
  await page().evaluate((text) => window.__fakeShell.reply("start_recording", { error: text }), paused);
  await show({ mounted: false });
  await show({ mounted: true });
  await page().getByText(paused).waitFor();
  expect(await capture()).toMatchObject({ armed: false, available: false, error: paused });
  expect(await page().getByRole("button", { name: "Click to draw" }).isVisible()).toBe(true);

  await dragOnCanvas(page(), 8);
  await expect.poll(async () => (await strokes()).length).toBe(1);
  expect((await strokes())[0].breaks).toEqual([]);
  // The surface now shows the stroke and offers to draw again.
  await page().getByRole("button", { name: "Draw again" }).waitFor();
});

it("returns to idle with the error when arming the next stroke is refused", async () => {
  await whenListening();
  await emit("record:end", { points: line(10, 0.5), breaks: [] });
  await page().evaluate(() => window.__fakeShell.reply("arm_recording", { error: "Not recording." }));
  await page().getByRole("button", { name: "Draw again" }).click();
  await page().getByText("Not recording.").waitFor();
  expect(await capture()).toMatchObject({ armed: false, available: true, error: "Not recording." });
});

it("pulses the dot and bobs the hand a few cycles, by transform and opacity only, and again when the user comes back", async () => {
  await whenListening();
  const waiting = await cssAnimations(page());
  expect(waiting.map((a) => a.name).sort()).toEqual(["bob", "listening-pulse"]);
  for (const a of waiting) {
    expect(a.properties.every((p) => p === "transform" || p === "opacity")).toBe(true);
    // A few seconds, then nothing changes on the waiting surface.
    expect(a.endMs).toBeLessThanOrEqual(8000);
  }
  await finishAnimations(page());
  expect((await cssAnimations(page())).map((a) => a.state)).toEqual(["finished", "finished"]);
  await page().evaluate(() => window.dispatchEvent(new Event("focus")));
  expect((await cssAnimations(page())).map((a) => a.state)).toEqual(["running", "running"]);
});
