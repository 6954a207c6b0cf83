// Keyboard moves in page tests, as a user tabs through a page.

import type { Page } from "playwright-core";
import { expect } from "vitest";

/** The focused element's name: its aria-label, else its text; "" for none. */
export const focusedName = (page: Page) =>
  page.evaluate(() => {
    const e = document.activeElement;
    return e?.getAttribute("aria-label") ?? e?.textContent?.trim() ?? "";
  });

/** Presses Tab until the element named `name` has the focus (at most 40 times). */
export async function tabTo(page: Page, name: string): Promise<void> {
  for (let i = 0; i < 40 && (await focusedName(page)) !== name; i++) await page.keyboard.press("Tab");
  expect(await focusedName(page)).toBe(name);
}
