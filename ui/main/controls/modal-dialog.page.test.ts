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
