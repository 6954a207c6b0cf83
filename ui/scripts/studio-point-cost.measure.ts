// Cost of one trackpad point in the studio: the main window's page (ui/dist) on the "Studio"
// tab with 20, 100 and 300 stored gestures, while a stroke of 200 "record:point" events arrives.
// Prints, per list size, the time each event took to handle (the page's own work, rendering
// included, one point a frame) and how often React committed during the stroke; asserts
// nothing.

import { it } from "vitest";
import type { Page } from "playwright-core";
import { distPage, launchBrowser, openPage } from "../testing/browser";
import { binding, startReplies } from "../testing/main-window";
import { countReactCommits } from "../testing/react-commits";

const pointsPerStroke = 200;

interface Figures {
  meanMs: number;
  p95Ms: number;
  maxMs: number;
  commits: number;
}

// Runs in the page: one stroke, one event at a time, each in a task of its own as the shell's
// events arrive. An event's time runs until a task posted right after it: React schedules the
// render an event causes as a task posted during the event, so it runs before that one.
function stroke(count: number): Promise<Figures> {
  const shell = window.__fakeShell;
  const handled: number[] = [];
  const commitsBefore = window.__reactCommits;
  shell.emit("record:begin");
  return new Promise((resolve) => {
    let sent = 0;
    let t0 = 0;
    const after = new MessageChannel();
    const next = new MessageChannel();
    next.port1.onmessage = () => {
      const a = (sent / count) * 4 * Math.PI;
      t0 = performance.now();
      shell.emit("record:point", { x: 0.5 + 0.3 * Math.cos(a), y: 0.5 + 0.3 * Math.sin(a) });
      after.port2.postMessage(null);
    };
    after.port1.onmessage = () => {
      handled.push(performance.now() - t0);
      // The next point comes after a frame, as a trackpad's do.
      if (++sent < count) requestAnimationFrame(() => next.port2.postMessage(null));
      else {
        const sorted = [...handled].sort((x, y) => x - y);
        resolve({
          meanMs: handled.reduce((n, d) => n + d, 0) / handled.length,
          p95Ms: sorted[Math.floor(sorted.length * 0.95)],
          maxMs: sorted.at(-1)!,
          commits: window.__reactCommits - commitsBefore,
        });
      }
    };
    next.port2.postMessage(null);
  });
}

async function studioWith(page: Page) {
  await page.getByRole("button", { name: "Studio" }).click();
  await page.getByText("Listening", { exact: true }).waitFor();
  await page.waitForFunction(() => window.__fakeShell.listenerCount("record:point") === 1);
}

const ms = (v: number) => `${v.toFixed(2)} ms`;

it("studio: cost of one trackpad point with 20, 100 and 300 gestures", async () => {
  const browser = await launchBrowser();
  try {
    for (const size of [20, 100, 300]) {
      const bindings = Array.from({ length: size }, (_, i) => binding(`b-${i}`, `Gesture ${i + 1}`));
      const { page } = await openPage(browser, distPage("index.html"), { replies: startReplies({ list_bindings: { ok: bindings } }) }, (p) =>
        p.addInitScript(countReactCommits),
      );
      await studioWith(page);
      // A first stroke warms the page up; the second is measured.
      await page.evaluate(stroke, 50);
      await page.evaluate(() => window.__fakeShell.emit("record:cancel"));
      const f = await page.evaluate(stroke, pointsPerStroke);
      console.log(
        `${String(size).padStart(3)} gestures: one point mean ${ms(f.meanMs)}, p95 ${ms(f.p95Ms)}, max ${ms(f.maxMs)}` +
          `; React commits ${f.commits} for ${pointsPerStroke} points`,
      );
      await page.close();
    }
  } finally {
    await browser.close();
  }
});
