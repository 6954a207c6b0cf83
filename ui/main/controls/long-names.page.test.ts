// A name without blanks (a pasted link of 200 characters) wherever the pages show a name: it
// wraps or is cut inside its box, its tooltip stays in the window, and the collision warning
// about it stays clear of the editor's footer.

import type { Page } from "playwright-core";
import { expect, it } from "vitest";
import { distPage, openPage, testPage, useBrowser } from "../../testing/browser";
import { testBinding } from "../../testing/bindings";
import { startReplies } from "../../testing/main-window";
import { dragOnCanvas } from "../../testing/mouse";

const longName = `https://example.com/${"a".repeat(180)}`;
const browser = useBrowser();

type Box = { x: number; y: number; width: number; height: number };
const box = async (page: Page, selector: string) => (await page.locator(selector).first().boundingBox())!;
const viewport = (page: Page): Box => ({ x: 0, y: 0, ...page.viewportSize()! });
/** Whether inner lies inside outer (a pixel of rounding allowed). */
const inside = (inner: Box, outer: Box) =>
  inner.x >= outer.x - 1 &&
  inner.y >= outer.y - 1 &&
  inner.x + inner.width <= outer.x + outer.width + 1 &&
  inner.y + inner.height <= outer.y + outer.height + 1;
const overlap = (a: Box, b: Box) =>
  a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
it("keeps a long name inside the tooltip, the delete confirmation and the collision warning", async () => {
  const binding = testBinding({ name: longName });
  const { page } = await openPage(browser(), testPage("testing/harness/gestures.html"), {
    replies: {
      list_bindings: { ok: [binding] },
      start_recording: { ok: 3 },
      arm_recording: { ok: null },
      stop_recording: { ok: null },
      check_collision: { ok: { name: longName, score: 0.9 } },
    },
  });
  // The main window's size.
  await page.setViewportSize({ width: 1040, height: 720 });
  await page.getByTestId("gesture-card").hover();
  await page.getByRole("button", { name: `Delete ${longName}` }).hover();
  await page.getByRole("tooltip").waitFor();
  expect(inside(await box(page, "[data-radix-popper-content-wrapper] > *"), viewport(page))).toBe(true);

  await page.getByRole("button", { name: `Delete ${longName}` }).click();
  const title = await box(page, '[role="dialog"] h2');
  expect(inside(title, await box(page, '[role="dialog"]'))).toBe(true);
  await page.getByRole("button", { name: "Cancel" }).click();
  await page.getByRole("dialog").waitFor({ state: "detached" });

  await page.getByRole("button", { name: "New gesture" }).click();
  await page.getByRole("button", { name: "Use the Circle shape" }).click();
  const warning = page.locator("[data-sonner-toast]").filter({ hasText: "Very close to" });
  await warning.waitFor();
  // The toast's list item is laid out at the foot of the toaster and slides into place; its
  // content shows where it is once it has arrived.
  const content = warning.locator("[data-content]");
  await expect.poll(async () => inside((await content.boundingBox())!, viewport(page))).toBe(true);
  await page.waitForTimeout(300);
  const toast = (await content.boundingBox())!;
  const cont = (await page.getByRole("button", { name: "Continue" }).boundingBox())!;
  expect(overlap(toast, cont), JSON.stringify({ toast, cont })).toBe(false);
  await page.close();
});

it("wraps a long start-up error inside the window", async () => {
  const { page } = await openPage(browser(), distPage("index.html"), {
    replies: startReplies({ get_settings: { error: `unable to open database file ${longName}` } }),
  });
  await page.getByRole("heading", { name: "Glidemark couldn't start" }).waitFor();
  expect(inside(await box(page, "p"), viewport(page))).toBe(true);
  expect(await page.locator("p").evaluate((e) => e.scrollWidth <= e.clientWidth)).toBe(true);
  await page.close();
});

it("cuts a long closest name on the overlay's card with an ellipsis", async () => {
  const { page } = await openPage(browser(), distPage("hud.html"), { replies: { get_settings: { ok: null } } });
  await page.evaluate(() => window.__fakeShell.emit("hud:armed"));
  await page.evaluate(
    (name) => window.__fakeShell.emit("hud:result", { matched: false, binding_id: "b1", name, score: 0.4, action_summary: null }),
    longName,
  );
  const line = page.getByText(`Closest was ${longName}`);
  await line.waitFor();
  const card = (await line.locator("xpath=../..").boundingBox())!;
  expect(inside((await line.boundingBox())!, card)).toBe(true);
  expect(await line.evaluate((e) => getComputedStyle(e).textOverflow)).toBe("ellipsis");
  await page.close();
});

it("keeps the Studio's Draw hint for a long name inside the surface: wrapped alone, cut under a drawing", async () => {
  const binding = testBinding({ name: longName });
  const { page } = await openPage(browser(), distPage("index.html"), {
    replies: startReplies({ list_bindings: { ok: [binding] }, score_against: { ok: 0.9 } }),
  });
  await page.setViewportSize({ width: 880, height: 600 });
  await page.getByRole("button", { name: "Studio" }).click();
  await page.getByRole("combobox", { name: "Practice a specific gesture" }).selectOption(binding.id);
  const hint = page.getByText(`Draw ${longName}`);
  const surface = () => box(page, "div.touch-none");
  await hint.waitFor();
  expect(inside((await hint.boundingBox())!, await surface())).toBe(true);
  // After a mouse attempt the surface listens again with the hint at its foot, off the shape.
  await dragOnCanvas(page, 12);
  await expect.poll(async () => (await hint.count()) === 1 && inside((await hint.boundingBox())!, await surface())).toBe(true);
  await page.close();
});
