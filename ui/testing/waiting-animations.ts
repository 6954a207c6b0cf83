// The CSS animations of a page in page tests: what each animates and for how long.

import type { Page } from "playwright-core";

export interface ShownAnimation {
  name: string;
  /** The properties its keyframes set. */
  properties: string[];
  /** When it ends, in ms; Infinity when it never does. */
  endMs: number;
  state: AnimationPlayState;
}

export const cssAnimations = (page: Page): Promise<ShownAnimation[]> =>
  page.evaluate(() =>
    document
      .getAnimations()
      .filter((a): a is CSSAnimation => a instanceof CSSAnimation)
      .map((a) => ({
        name: a.animationName,
        properties: [
          ...new Set(
            (a.effect as KeyframeEffect)
              .getKeyframes()
              .flatMap((k) => Object.keys(k).filter((p) => !["offset", "computedOffset", "easing", "composite"].includes(p))),
          ),
        ],
        // Infinity does not survive the trip out of the page: null stands for it on the way.
        endMs: Number.isFinite(Number(a.effect!.getComputedTiming().endTime)) ? Number(a.effect!.getComputedTiming().endTime) : null,
        state: a.playState,
      })),
  ).then((found) => found.map((a) => ({ ...a, endMs: a.endMs ?? Infinity })));

/** Plays every animation of the page to its end. */
export const finishAnimations = (page: Page) => page.evaluate(() => document.getAnimations().forEach((a) => a.finish()));
