import { expect, it } from "vitest";
import { testPage, usePage } from "../../testing/browser";

const page = usePage(() => testPage("testing/harness/controls.html"));

// The thumb's look in one state, and which properties its transition covers.
const thumb = (name: string) =>
  page()
    .getByRole("switch", { name, exact: true })
    .evaluate((e) => {
      const style = getComputedStyle(e.firstElementChild!);
      return {
        state: (e as HTMLElement).dataset.state,
        offset: style.translate,
        transitioned: style.transitionProperty.split(",").map((p) => p.trim()),
        timing: style.transitionTimingFunction,
      };
    });

it("slides the thumb from 2 px to 18 px with the spring timing", async () => {
  const off = await thumb("Enable Z");
  const on = await thumb("Disable Circle");
  expect([off.state, off.offset]).toEqual(["unchecked", "2px"]);
  expect([on.state, on.offset]).toEqual(["checked", "18px"]);
  // The offset is the property that changes, so it is the one that has to be animated.
  for (const look of [off, on]) {
    expect(look.transitioned).toContain("translate");
    expect(look.timing).toBe("cubic-bezier(0.34, 1.4, 0.64, 1)");
  }
});
