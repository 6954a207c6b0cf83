// What a Linux user must not meet on a page: the other platform's names, key glyphs and paths.

import type { Locator } from "playwright-core";

export const otherPlatformWords = /macOS|\bMac\b|⌘|⌥|⌃|⇧|Finder|menu bar|\/Applications|open -a|System Settings|Terminal\.app|x-apple/;

/** The text of an element and the placeholders and labels in it, for a check against those words. */
export const shownText = (element: Locator) =>
  element.evaluate((root) => {
    const attributes = [...root.querySelectorAll("[placeholder], [aria-label], [title]")].flatMap((e) =>
      ["placeholder", "aria-label", "title"].map((name) => e.getAttribute(name) ?? ""),
    );
    return [(root as HTMLElement).innerText, ...attributes].join("\n");
  });
