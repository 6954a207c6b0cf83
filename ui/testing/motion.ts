// Motion in page tests: an animation followed frame by frame, for tests of reduced motion (with
// animations skipped an element shows only its first and its end state, never a state in
// between), and the easing of a pressed control.

import type { Locator, Page } from "playwright-core";
import { expect } from "vitest";

export interface FrameLook {
  opacity: string;
  transform: string;
  /** The element's width as a share of its parent's, in whole percent. */
  share: number;
}

/**
 * Starts something in the page (clicks the button with the text `click`, or calls the controls
 * page's replay) and records the look of the element at `selector` in every frame, until the
 * look has changed and then stayed the same for ten frames (or five seconds have passed: a
 * loaded machine draws few frames).
 */
export function watchFrames(page: Page, start: { click: string } | { replay: true }, selector: string) {
  return page.evaluate(
    ({ start, selector }) =>
      new Promise<FrameLook[]>((resolve) => {
        if ("click" in start) [...document.querySelectorAll("button")].find((b) => b.textContent === start.click)!.click();
        else window.__controlsPage.replay();
        const t0 = performance.now();
        const looks: FrameLook[] = [];
        let unchanged = 0;
        let changed = false;
        const tick = () => {
          const e = document.querySelector(selector);
          if (e) {
            const style = getComputedStyle(e);
            const share = (e.getBoundingClientRect().width / e.parentElement!.getBoundingClientRect().width) * 100;
            const look = { opacity: style.opacity, transform: style.transform, share: Math.round(share) };
            const last = looks.at(-1);
            const same = last && JSON.stringify(last) === JSON.stringify(look);
            if (last && !same) changed = true;
            unchanged = same ? unchanged + 1 : 0;
            looks.push(look);
          }
          if ((changed && unchanged >= 10) || performance.now() - t0 > 5000) resolve(looks);
          else requestAnimationFrame(tick);
        };
        tick();
      }),
    { start, selector },
  );
}

/** The distinct looks in the order they first appeared. */
export const distinct = <T>(looks: T[], key: (look: T) => string) =>
  looks.filter((look, i) => looks.findIndex((other) => key(other) === key(look)) === i).map(key);

/**
 * Presses the mouse on the element's centre until it shows the pressed scale, and answers the
 * properties its style transitions then (the press sets the scale property, so easing it needs
 * "scale" among them; "transform" does not cover it).
 */
export async function transitionsOfPress(page: Page, element: Locator, pressed: string): Promise<string[]> {
  const box = (await element.boundingBox())!;
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await expect.poll(() => element.evaluate((e) => getComputedStyle(e).scale)).toBe(pressed);
  const transitioned = await element.evaluate((e) => getComputedStyle(e).transitionProperty.split(", "));
  await page.mouse.up();
  return transitioned;
}
