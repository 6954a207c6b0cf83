import { expect, it } from "vitest";
import { testPage, usePage } from "../../testing/browser";
import { distinct, transitionsOfPress, watchFrames, type FrameLook } from "../../testing/motion";

const page = usePage(() => testPage("testing/harness/controls.html"));

it.each([
  { control: "Button", name: "Secondary", pressed: "0.97" },
  { control: "IconButton", name: "Run Circle now", pressed: "0.95" },
])("eases the press of a $control instead of snapping", async ({ name, pressed }) => {
  expect(await transitionsOfPress(page(), page().getByRole("button", { name }), pressed)).toContain("scale");
});

it("names an icon button once: its tooltip is not also its description", async () => {
  const button = page().getByRole("button", { name: "Run Circle now" });
  await button.focus();
  await page().getByRole("tooltip").waitFor();
  expect(await button.getAttribute("aria-label")).toBe("Run Circle now");
  expect(await button.getAttribute("aria-describedby")).toBeNull();
});

it("announces the slider's readout as its value", async () => {
  const thumb = page().getByRole("slider", { name: "Wait between strokes" });
  expect(await thumb.getAttribute("aria-valuetext")).toBe("120 ms");
  await thumb.focus();
  await page().keyboard.press("ArrowRight");
  expect(await thumb.getAttribute("aria-valuetext")).toBe("121 ms");
});

it("dims the chevron of a disabled select box with its field", async () => {
  const looks = await page()
    .getByRole("combobox", { name: "Finger count" })
    .evaluate((e) => [getComputedStyle(e).opacity, getComputedStyle(e.nextElementSibling!).opacity]);
  expect(looks).toEqual(["0.4", "0.4"]);
});

it.each([
  { control: "the success check", selector: "div:has(> svg.lucide-check)", look: (l: FrameLook) => l.transform, end: "none" },
  { control: "the score meter's fill", selector: '[role="meter"] > div', look: (l: FrameLook) => `${l.share}%`, end: "81%" },
])("jumps $control to its end state under reduced motion", async ({ selector, look, end }) => {
  await page().emulateMedia({ reducedMotion: "reduce" });
  await page().reload();
  const seen = distinct(await watchFrames(page(), { replay: true }, selector), look);
  expect(seen.slice(-1)).toEqual([end]);
  expect(seen.length).toBeLessThanOrEqual(2);
});
