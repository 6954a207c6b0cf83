import { expect, it } from "vitest";
import { testPage, usePage } from "../../testing/browser";

const page = usePage(() => testPage("testing/harness/controls.html"));

it("draws each shape as an image named by its gesture, with gradient and glow ids of its own", async () => {
  const shapes = page().getByRole("img", { name: /shape$/ });
  expect(await shapes.count()).toBeGreaterThan(2);
  expect(await shapes.evaluateAll((all) => all.map((svg) => svg.getAttribute("aria-label")))).toEqual([
    "Circle shape",
    "Zed shape",
    "Plus shape",
    "Circle shape",
    "Swipe shape",
  ]);
  const ids = await page().evaluate(() =>
    [...document.querySelectorAll('svg[role="img"]')].flatMap((svg) =>
      [...svg.querySelectorAll("linearGradient, filter")].map((e) => e.id),
    ),
  );
  expect(new Set(ids).size).toBe(ids.length);
  expect(await shapes.first().evaluate((svg) => [svg.getAttribute("width"), svg.getAttribute("viewBox")])).toEqual([
    "72",
    "0 0 100 100",
  ]);
});

it("shows an empty, hidden box of the given size for no points", async () => {
  const box = page().locator("#no-shape > *");
  expect(await box.evaluate((e) => [e.tagName, e.getAttribute("aria-hidden"), e.clientWidth, e.clientHeight])).toEqual([
    "DIV",
    "true",
    40,
    40,
  ]);
});

// A straight swipe has a bounding box without height; a gradient measured against that box
// would paint nothing at all.
it("paints a straight horizontal swipe", async () => {
  const swipe = page().locator("#swipe");
  const painted = await swipe.screenshot();
  await swipe.evaluate((e) => ((e.firstElementChild as SVGElement).style.visibility = "hidden"));
  const blank = await swipe.screenshot();
  expect(painted.equals(blank)).toBe(false);
});
