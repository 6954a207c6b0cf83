// Frame cost of the overlay page while a drawing streams in: 100 "hud:point" events a second
// for 3 s, sent from a timer inside the page (as the shell's events arrive). Prints the frames
// the browser painted and dropped, its long tasks, the time each event took to handle and how
// often React rendered; asserts nothing. For comparison it measures the shown panel without
// any points, and both again without the panels' backdrop blur, which headless Chromium
// renders in software and which dominates its frame time there.

import { it } from "vitest";
import { distPage, launchBrowser, openPage } from "../testing/browser";
import { countReactCommits } from "../testing/react-commits";

interface Figures {
  seconds: number;
  points: number;
  frames: number;
  droppedFrames: number;
  worstFrameMs: number;
  longTasks: number;
  longTaskMs: number;
  handleMeanMs: number;
  handleP95Ms: number;
  handleMaxMs: number;
  reactCommits: number;
}

// Runs in the page.
function streamPoints({ rate, seconds }: { rate: number; seconds: number }): Promise<Figures> {
  const shell = window.__fakeShell;
  const frameMs = 1000 / 60;
  const longTasks: number[] = [];
  new PerformanceObserver((list) => list.getEntries().forEach((e) => longTasks.push(e.duration))).observe({
    type: "longtask",
  });
  const commitsBefore = window.__reactCommits;
  const frames: number[] = [];
  const handled: number[] = [];
  const total = rate * seconds;
  const wanted = seconds * 1000;
  return new Promise((resolve) => {
    let running = true;
    const frame = (t: number) => {
      frames.push(t);
      if (running) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    let sent = 0;
    const started = performance.now();
    const timer = setInterval(() => {
      // Catch up when a timer tick came late, so the rate holds on average.
      const elapsed = performance.now() - started;
      const due = Math.min(total, Math.floor((elapsed / 1000) * rate) + 1);
      for (; sent < due; sent++) {
        const a = (sent / total) * 6 * Math.PI;
        const r = 0.1 + (0.3 * sent) / total;
        const t0 = performance.now();
        shell.emit("hud:point", { x: 0.5 + r * Math.cos(a), y: 0.5 + r * Math.sin(a) });
        handled.push(performance.now() - t0);
      }
      if (elapsed < wanted) return;
      clearInterval(timer);
      // One more frame, so the last points are painted.
      requestAnimationFrame(() =>
        requestAnimationFrame(() => {
          running = false;
          const gaps = frames.slice(1).map((t, i) => t - frames[i]);
          const sorted = [...handled].sort((x, y) => x - y);
          resolve({
            seconds: (performance.now() - started) / 1000,
            points: sent,
            frames: frames.length,
            droppedFrames: gaps.reduce((n, gap) => n + Math.max(0, Math.round(gap / frameMs) - 1), 0),
            worstFrameMs: Math.max(...gaps),
            longTasks: longTasks.length,
            longTaskMs: longTasks.reduce((n, d) => n + d, 0),
            handleMeanMs: handled.reduce((n, d) => n + d, 0) / Math.max(1, handled.length),
            handleP95Ms: sorted[Math.floor(sorted.length * 0.95)] ?? 0,
            handleMaxMs: sorted.at(-1) ?? 0,
            reactCommits: window.__reactCommits - commitsBefore,
          });
        }),
      );
    }, 10);
  });
}

const ms = (v: number) => `${v.toFixed(2)} ms`;

function report(title: string, f: Figures): string {
  return [
    `${title}:`,
    `  ${f.points} points in ${f.seconds.toFixed(2)} s`,
    `  frames painted ${f.frames}, dropped ${f.droppedFrames}, worst frame ${ms(f.worstFrameMs)}`,
    `  long tasks ${f.longTasks} (${ms(f.longTaskMs)} in all)`,
    ...(f.points > 0
      ? [`  handling one point: mean ${ms(f.handleMeanMs)}, p95 ${ms(f.handleP95Ms)}, max ${ms(f.handleMaxMs)}`]
      : []),
    `  React commits ${f.reactCommits}`,
  ].join("\n");
}

it("overlay frame cost while 100 points a second arrive for 3 s", async () => {
  const browser = await launchBrowser();
  try {
    const { page } = await openPage(browser, distPage("hud.html"), {}, (p) => p.addInitScript(countReactCommits));
    await page.waitForFunction(() => window.__fakeShell.listenerCount("hud:point") === 1);
    const phase = async (title: string, rate: number) => {
      // A fresh drawing, and time for the panel's entrance to settle.
      await page.evaluate(() => window.__fakeShell.emit("hud:armed"));
      await page.waitForTimeout(1000);
      console.log(report(title, await page.evaluate(streamPoints, { rate, seconds: 3 })));
    };
    await phase("overlay shown, no points", 0);
    await phase("overlay drawing 100 hud:point a second", 100);
    await page.addStyleTag({ content: "* { backdrop-filter: none !important; }" });
    await phase("without backdrop blur, no points", 0);
    await phase("without backdrop blur, drawing 100 hud:point a second", 100);
  } finally {
    await browser.close();
  }
});
