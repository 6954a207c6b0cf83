import { expect, it } from "vitest";
import { testPage, usePage } from "../../testing/browser";
import { distinct, watchFrames } from "../../testing/motion";

const page = usePage(() => testPage("testing/harness/controls.html"));

const events = () => page().evaluate(() => window.__controlsPage.events.splice(0));
const dialog = () => page().getByRole("dialog");
const focused = () => page().evaluate(() => document.activeElement?.textContent ?? null);

const closeWays = [
  { name: "Escape", close: () => page().keyboard.press("Escape") },
  { name: "Cancel", close: () => dialog().getByRole("button", { name: "Cancel" }).click() },
  { name: "the close button", close: () => dialog().getByRole("button", { name: "Close" }).click() },
  { name: "a click outside", close: () => page().mouse.click(5, 5) },
];

it.each(closeWays)("gives the focus back to the opener on $name", async ({ close }) => {
  // Opened with the mouse.
  await page().getByRole("button", { name: "Delete…" }).click();
  await dialog().waitFor();
  await close();
  await expect.poll(focused, { timeout: 8000 }).toBe("Delete…");

  // Opened from the keyboard.
  await page().getByRole("button", { name: "Rename…" }).focus();
  await page().keyboard.press("Enter");
  await dialog().waitFor();
  await close();
  await expect.poll(focused, { timeout: 8000 }).toBe("Rename…");
});

// Pointer presses at fixed screen positions, as a hand makes them: the panel's button and a
// corner of the overlay.
const presses = [
  { name: "a press on the panel released outside", from: "panel", to: "outside", clickCount: 1 },
  { name: "a press outside released on the panel", from: "outside", to: "panel", clickCount: 1 },
  { name: "the second click of a double click begun on the panel", from: "outside", to: "outside", clickCount: 2 },
] as const;

it.each(presses)("stays open after $name", async ({ from, to, clickCount }) => {
  await page().getByRole("button", { name: "Delete…" }).click();
  await dialog().waitFor();
  const cancel = (await dialog().getByRole("button", { name: "Cancel" }).boundingBox())!;
  const spots: Record<string, [number, number]> = { panel: [cancel.x + 5, cancel.y + cancel.height / 2], outside: [5, 5] };
  // The first click of the double click lands on the panel's title, where it does nothing.
  const title = (await dialog().getByRole("heading").boundingBox())!;
  const mouse = page().mouse;
  if (clickCount === 2) await mouse.click(title.x + 2, title.y + 2);
  await mouse.move(...spots[from]);
  await mouse.down({ clickCount });
  await mouse.move(...spots[to], { steps: 4 });
  await mouse.up({ clickCount });
  await page().waitForTimeout(300);
  expect(await dialog().isVisible()).toBe(true);
  expect(await events()).toEqual([]);
});

it("lets the page take a click as soon as the dialog is closing", async () => {
  await page().getByRole("button", { name: "Delete…" }).click();
  await dialog().waitFor();
  // Timed in the page: what a click 150 ms after an Escape would hit.
  const hit = await page().evaluate(async () => {
    document.activeElement!.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
    const target = [...document.querySelectorAll("button")].find((b) => b.textContent === "Page button")!;
    const box = target.getBoundingClientRect();
    await new Promise((resolve) => setTimeout(resolve, 150));
    return target.contains(document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2));
  });
  expect(hit).toBe(true);
});

it("closes on Escape while the close button's tooltip is open", async () => {
  await page().getByRole("button", { name: "Delete…" }).click();
  await dialog().waitFor();
  await page().keyboard.press("Tab");
  expect(await page().evaluate(() => document.activeElement?.getAttribute("aria-label"))).toBe("Close");
  await page().getByRole("tooltip").waitFor();
  // Give the open tooltip the moment it takes to become the topmost layer.
  await page().waitForTimeout(300);
  await page().keyboard.press("Escape");
  await dialog().waitFor({ state: "detached" });
  expect(await events()).toEqual(["open:false"]);
});

it("shows the panel's first and end state only, nothing between, under reduced motion", async () => {
  await page().emulateMedia({ reducedMotion: "reduce" });
  await page().reload();
  const looks = await watchFrames(page(), { click: "Dialog…" }, '[role="dialog"]');
  const seen = distinct(looks, (l) => `${l.opacity} ${l.transform}`);
  expect(seen.slice(-1)).toEqual(["1 none"]);
  expect(seen.length, seen.join(" | ")).toBeLessThanOrEqual(2);
});
