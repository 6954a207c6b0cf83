import { expect, it } from "vitest";
import { testPage, usePage } from "../testing/browser";

const page = usePage(() => testPage("testing/harness/controls.html"));

it("names each meter after its label and colours the figure by its tone", async () => {
  const meters = await page().evaluate(() =>
    [...document.querySelectorAll('[role="meter"]')].map((m) => ({
      name: m.getAttribute("aria-label"),
      value: m.getAttribute("aria-valuenow"),
      range: [m.getAttribute("aria-valuemin"), m.getAttribute("aria-valuemax")],
      figure: m.previousElementSibling?.lastElementChild?.textContent ?? null,
      colour: m.previousElementSibling ? getComputedStyle(m.previousElementSibling.lastElementChild!).color : null,
    })),
  );
  // 0.81 and 0.66 against 0.72: positive and caution; 0.40 without a label has no header.
  expect(meters).toEqual([
    { name: "Circle match", value: "81", range: ["0", "100"], figure: "81%", colour: "rgb(22, 128, 88)" },
    { name: "Close match", value: "66", range: ["0", "100"], figure: "66%", colour: "rgb(168, 106, 6)" },
    { name: "Match score", value: "40", range: ["0", "100"], figure: null, colour: null },
  ]);
});
