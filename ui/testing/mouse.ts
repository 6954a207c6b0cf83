// Mouse drawing in page tests.

import type { Page } from "playwright-core";

/** Drags a zig-zag of `count` points across the first canvas of the page, one move per frame. */
export async function dragOnCanvas(page: Page, count: number): Promise<void> {
  const box = (await page.locator("canvas").first().boundingBox())!;
  await page.mouse.move(box.x + 40, box.y + 40);
  await page.mouse.down();
  for (let i = 1; i < count; i++) {
    await page.mouse.move(box.x + 40 + i * 20, box.y + 40 + (i % 2) * 15);
    // One move per frame, so the browser delivers each as its own event.
    await page.evaluate(() => new Promise(requestAnimationFrame));
  }
  await page.mouse.up();
}
