import { expect, it } from "vitest";
import { distPage, openPage, useBrowser } from "../../testing/browser";
import { circle, emit, reply, sentOf, startReplies, zed } from "../../testing/main-window";
import { dragOnCanvas } from "../../testing/mouse";
import { countReactCommits } from "../../testing/react-commits";

const browser = useBrowser();
async function openStudio(replies = startReplies()) {
  const { page } = await openPage(browser(), distPage("index.html"), { replies }, (p) => p.addInitScript(countReactCommits));
  page.setDefaultTimeout(8000);
  await page.getByRole("button", { name: "Studio" }).click();
  await page.getByText("Draw and watch the match score. Nothing runs in here.").waitFor();
  return page;
}
// Without a trackpad the surface is never armed, and each mouse drawing shows its result.
const noTrackpad = { start_recording: { error: "no multitouch devices found" } };
const result = (page: Awaited<ReturnType<typeof openStudio>>) => page.getByTestId("studio-result");
const trackpadStroke = {
  points: Array.from({ length: 12 }, (_, i) => ({ x: 0.1 + i * 0.07, y: 0.3 + (i % 2) * 0.2 })),
  breaks: [],
};

it("practises one gesture: each attempt is scored against it and hits build a streak", async () => {
  const page = await openStudio(startReplies({ score_against: { ok: 0.9 } }));
  await page.getByRole("combobox", { name: "Practice a specific gesture" }).selectOption({ label: "Practise: Zed" });
  await page.getByText("Draw Zed").waitFor();

  await emit(page, "record:end", trackpadStroke);
  await result(page).getByText("Clean match").waitFor();
  expect(await result(page).getByText("This would fire.").count()).toBe(1);
  expect((await sentOf(page, "score_against"))[0]).toMatchObject({ id: zed.id });

  // A second hit shows the streak.
  await emit(page, "record:end", trackpadStroke);
  await page.getByText("2 in a row").waitFor();

  // Just under Zed's own sensitivity: a miss ends the streak.
  await reply(page, "score_against", { ok: 0.79 });
  await emit(page, "record:end", trackpadStroke);
  await result(page).getByText("Not quite").waitFor();
  expect(await page.getByText("2 in a row").count()).toBe(0);
  expect(await result(page).getByText("Close. Draw it a little more like the saved shape, or lower its sensitivity.").count()).toBe(1);

  // A refused score shows its text; the card keeps the last answer.
  await reply(page, "score_against", { error: "That gesture no longer exists." });
  await emit(page, "record:end", trackpadStroke);
  await page.getByText("That gesture no longer exists.").waitFor();
  expect(await result(page).getByText("Not quite").count()).toBe(1);
  await page.close();
});

it("draws freely against all gestures, which names the match or the closest one", async () => {
  const match = { matched: true, binding_id: circle.id, name: "Circle", score: 0.88, action_summary: "open -a Safari" };
  const page = await openStudio(startReplies({ recognize_points: { ok: match }, ...noTrackpad }));
  await page.getByText("no multitouch devices found").waitFor();
  expect(await page.getByText("Drawing will be matched against all 2 enabled gestures.").count()).toBe(1);
  await dragOnCanvas(page, 12);
  await result(page).getByText("Circle", { exact: true }).waitFor();
  expect(await result(page).getByText("open -a Safari").count()).toBe(1);
  expect(await sentOf(page, "score_against")).toEqual([]);
  expect(await sentOf(page, "recognize_points")).toHaveLength(1);

  await reply(page, "recognize_points", { ok: { ...match, matched: false, score: 0.4, action_summary: null } });
  await dragOnCanvas(page, 12);
  await result(page).getByText("No match").waitFor();
  expect(await result(page).getByText("Closest was Circle").count()).toBe(1);
  await page.close();
});

it("applies an answer only to the attempt and the target it belongs to", async () => {
  const page = await openStudio(startReplies({ recognize_points: { hold: true }, score_against: { hold: true } }));
  const settle = (command: string, answer: unknown) =>
    page.evaluate(([c, a]) => window.__fakeShell.settle(c as string, { ok: a }), [command, answer] as const);
  const nothing = { matched: false, binding_id: null, name: null, score: 0.1, action_summary: null };
  const match = { matched: true, binding_id: circle.id, name: "Circle", score: 0.95, action_summary: "open -a Safari" };

  // Drawn again before the first answer came: the first answer is dropped, the second shown.
  await emit(page, "record:end", trackpadStroke);
  await emit(page, "record:end", trackpadStroke);
  await expect.poll(async () => (await sentOf(page, "recognize_points")).length).toBe(2);
  await settle("recognize_points", nothing);
  await page.waitForTimeout(300);
  expect(await result(page).count()).toBe(0);
  await settle("recognize_points", match);
  await result(page).getByText("Circle", { exact: true }).waitFor();
  expect(await page.getByText("Nothing close").count()).toBe(0);

  // The target changed while its score was on its way: the score is not shown as this one's.
  await page.getByRole("combobox", { name: "Practice a specific gesture" }).selectOption({ label: "Practise: Zed" });
  await emit(page, "record:end", trackpadStroke);
  await expect.poll(async () => (await sentOf(page, "score_against")).length).toBe(1);
  await page.getByRole("combobox", { name: "Practice a specific gesture" }).selectOption({ label: "Practise: Circle" });
  await settle("score_against", 0.95);
  await page.waitForTimeout(300);
  expect(await result(page).count()).toBe(0);
  expect(await page.getByText("Clean match").count()).toBe(0);
  await page.close();
});

it("with the trackpad listening, a mouse drawing still shows its result until a trackpad stroke begins", async () => {
  const match = { matched: true, binding_id: circle.id, name: "Circle", score: 0.88, action_summary: null };
  const page = await openStudio(startReplies({ recognize_points: { ok: match } }));
  await page.getByText("Listening").waitFor();
  await dragOnCanvas(page, 12);
  await result(page).getByText("Circle", { exact: true }).waitFor();
  expect(await page.getByText("Listening").count()).toBe(1);

  await emit(page, "record:begin", null);
  await emit(page, "record:point", { x: 0.4, y: 0.4 });
  await expect.poll(() => result(page).count()).toBe(0);
  await page.close();
});

it("draws a trackpad stroke point by point on the trail, rendering the screen only when it begins", async () => {
  const page = await openStudio();
  await page.getByText("Listening").waitFor();
  await expect.poll(() => page.evaluate(() => window.__fakeShell.listenerCount("record:point"))).toBe(1);
  const commits = () => page.evaluate(() => window.__reactCommits);
  const before = await commits();
  const points = Array.from({ length: 40 }, (_, i) => ({ x: 0.15 + i * 0.018, y: 0.3 + 0.4 * Math.abs(Math.sin(i / 6)) }));
  await emit(page, "record:begin", null);
  for (const p of points) await emit(page, "record:point", p);
  await page.getByText("Draw any gesture").waitFor({ state: "detached" });
  expect(await commits()).toBe(before + 1);
  // The trail passes through the drawn points.
  const painted = await page.evaluate((drawn) => {
    const trail = document.querySelector("canvas")!;
    const context = trail.getContext("2d")!;
    return drawn.filter(({ x, y }) => {
      const px = Math.min(trail.width - 1, Math.round(x * trail.width));
      const py = Math.min(trail.height - 1, Math.round(y * trail.height));
      return context.getImageData(px, py, 1, 1).data[3] > 0;
    }).length;
  }, points);
  expect(painted).toBeGreaterThanOrEqual(points.length - 2);
  await page.close();
});

it("invites to create a gesture first when there is none", async () => {
  const { page } = await openPage(browser(), distPage("index.html"), { replies: startReplies({ list_bindings: { ok: [] } }) });
  await page.getByRole("button", { name: "Studio" }).click();
  await page.getByText("Nothing to practise yet").waitFor();
  // The session is held all the same.
  await expect.poll(() => sentOf(page, "start_recording")).toHaveLength(1);
  await page.close();
});

it("reads each result out through a live region that stays on the page", async () => {
  const page = await openStudio(startReplies({ score_against: { ok: 0.9 } }));
  const status = page.getByRole("status").filter({ hasText: /match/ });
  const region = page.locator('[role="status"].sr-only');
  expect(await region.count()).toBe(1);
  expect(await region.textContent()).toBe("");
  await page.getByRole("combobox", { name: "Practice a specific gesture" }).selectOption({ label: "Practise: Zed" });
  await emit(page, "record:end", trackpadStroke);
  await expect.poll(() => status.textContent()).toBe("Clean match. 90% match. This would fire.");

  await reply(page, "score_against", { ok: 0.79 });
  await emit(page, "record:end", trackpadStroke);
  await expect
    .poll(() => status.textContent())
    .toBe("Not quite. 79% match. Close. Draw it a little more like the saved shape, or lower its sensitivity.");
  await page.close();
});
