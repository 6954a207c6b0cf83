// What the overlay leaves on the screen, in the real program over a patterned desktop, first
// without a compositing manager (the window is opaque) and then with one (it blends over the
// pattern): the overlay is armed with Alt+Space, a circle is drawn with the played trackpad, and
// the result shown; three times in each case. Every later show must paint the same pixels as the
// first one at the same moment (armed before drawing, and the result of the same drawing), in the
// panel and around it: nothing of an earlier show, an earlier frame of the same show or an
// earlier place of the panel may stay on screen. The gesture's action fails at once, so its card
// stays up for a few seconds, long enough to be taken.
//
// The screenshots stay in artifacts/ as overlay-paint-<case>-<moment>-<show>.png.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { test } from "node:test";

import { startDesktop } from "../lib/desktop.js";
import { circleGesture, drawnCircle } from "../lib/drawings.js";
import { sessionPages } from "../lib/pages.js";
import { comparePixels } from "../lib/pixels.js";
import { lines } from "../lib/program.js";
import { createTrackpad } from "../lib/trackpad.js";
import { pollSession } from "../lib/waits.js";
import { mainPageUrl, startSession } from "../lib/webdriver.js";

const WAIT_MS = 20000;
const SHOWS = 3;
// Anti-aliasing may differ by a few levels; a ghost differs by far more.
const TOLERANCE = 24;
const ALLOWED_SHARE = 0.001;
const PAINTED_MS = 300;

// Runs in the overlay's page: what it shows and whether its window is shown.
const readScript = `
  const done = arguments[arguments.length - 1];
  const surface = document.querySelector("canvas")?.parentElement.getBoundingClientRect();
  done({
    text: document.body.innerText,
    visible: document.visibilityState === "visible",
    surface: surface && { x: surface.x, y: surface.y, width: surface.width, height: surface.height },
  });`;

// Runs in the overlay's page once it shows what is wanted: waits until every animation that
// ends has ended, holds those that never end (the hint's pulse) at their start, so each show is
// taken at the same moment, and answers after two frames have been painted.
const settleScript = `
  const done = arguments[arguments.length - 1];
  const endless = (a) => a.effect?.getTiming().iterations === Infinity;
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
  (async () => {
    for (;;) {
      const running = document.getAnimations().filter((a) => !endless(a) && a.playState !== "finished");
      if (running.length === 0) break;
      await Promise.all(running.map((a) => a.finished.catch(() => {})));
    }
    for (const a of document.getAnimations().filter(endless)) {
      a.pause();
      a.currentTime = 0;
    }
    await frame();
    await frame();
  })().then(() => done(null), (error) => done(String(error)));`;

const poll = (session, read, ok, what) => pollSession(session, read, ok, what, { timeoutMs: WAIT_MS, everyMs: 50 });

async function command(session, name, args = {}) {
  const answer = await session.invoke(name, args);
  assert.equal(answer.error, undefined, `${name}: ${answer.error}`);
  return answer.value;
}

test("every show of the overlay paints one clean panel and one trail, with and without a compositor", async (t) => {
  const desktop = await startDesktop(t);
  const screen = await desktop.patternedDesktop();
  const trackpad = createTrackpad(desktop);
  const session = await startSession(desktop, { devices: "played", env: trackpad.env });
  await session.waitForLog(lines.captureReadyOne);
  await session.waitForLog(lines.hotkey);
  await session.open(mainPageUrl);
  await command(session, "create_binding", { input: { ...circleGesture, action: { type: "keybind", keys: ["nosuchkey"] } } });
  const settings = { ...(await command(session, "get_settings")), onboarded: true, theme: "dark" };
  await command(session, "save_settings", { settings });
  // The main window hidden, as while a user draws elsewhere: only the desktop lies below.
  await command(session, "window:hide");
  // A key that a loaded machine holds down past the repeat delay would press the shortcut twice.
  execFileSync("xset", ["r", "off"], { env: desktop.env() });
  const pages = await sessionPages(session);
  const read = () => pages.inHud(() => session.run(readScript));
  const settle = async () => {
    assert.equal(await pages.inHud(() => session.run(settleScript)), null);
    // The web view's painting reaches the screen a moment after the page's frame.
    await new Promise((resolve) => setTimeout(resolve, PAINTED_MS));
  };
  const waitFor = (ok, what) => poll(session, read, ok, what);

  // One show: armed (taken before the arm lapses for want of a drawing), the circle drawn and
  // lifted, and, once the overlay has hidden on its own, the result shown again through the
  // page's own window operation to be taken. Answers the two screenshots and the surface's box.
  const show = async (name) => {
    let shots = null;
    // An arm lapses 6 s after the shortcut when no drawing began: on a machine too loaded to take
    // the screenshot by then, the overlay hides again, and the show is taken once more.
    for (let attempt = 1; !shots; attempt++) {
      await desktop.pressKeys("alt+space");
      const armed = await waitFor((s) => s.visible && s.text.includes("Draw your gesture"), `${name}: the armed overlay`);
      await settle();
      const armedShot = await screen.screenshot(`overlay-paint-${name.replace(" ", "-armed-")}`, fullScreen);
      if ((await read()).visible) shots = { surface: armed.surface, armed: armedShot };
      else if (attempt === 3) throw new Error(`${name}: the arm lapsed before each of three drawings\n${session.log()}`);
      else await waitFor((s) => !s.visible, `${name}: the lapsed arm hidden`);
    }
    await trackpad.draw([drawnCircle], { lift: false });
    await trackpad.lift();
    await waitFor((s) => s.text.includes("Matched, but its action failed"), `${name}: the result card`);
    await settle();
    shots.result = await screen.screenshot(`overlay-paint-${name.replace(" ", "-result-")}`, fullScreen);
    assert.ok((await read()).visible, `${name}: the failed action's card went before it was taken\n${session.log()}`);
    await waitFor((s) => !s.visible, `${name}: the overlay hiding after the result`);
    return shots;
  };

  const size = await pages.inHud(() => session.run("arguments[0]({ width: screen.width, height: screen.height })"));
  const fullScreen = { x: 0, y: 0, ...size };
  const corner = { x: 0, y: 0, width: Math.round(size.width / 12), height: Math.round(size.height / 9) };
  const figures = [];
  const seeThrough = [];
  for (const kind of ["plain", "composited"]) {
    let bare = null;
    if (kind === "composited") {
      await desktop.compositor(screen);
      bare = await screen.screenshot("overlay-paint-desktop", fullScreen);
    }
    const shows = [];
    for (let i = 1; i <= SHOWS; i++) shows.push(await show(`${kind} ${i}`));
    // Composited, the window's corners, where the dimming has faded out, show the desktop as it is.
    if (bare) {
      for (const [i, shots] of shows.entries()) {
        for (const moment of ["armed", "result"]) {
          const diff = comparePixels(bare, shots[moment], corner, 4);
          if (diff.differing > 0) seeThrough.push({ show: i + 1, moment, ...diff });
        }
      }
    }
    // The panel and its surroundings: the surface of the first show, with room above it for a
    // panel left higher up and below it for the result card.
    const { x, y, width, height } = shows[0].surface;
    const region = {
      x: Math.max(0, Math.floor(x - 120)),
      y: Math.max(0, Math.floor(y - 160)),
      width: Math.min(size.width, Math.ceil(x + width + 120)) - Math.max(0, Math.floor(x - 120)),
      height: Math.min(size.height, Math.ceil(y + height + 240)) - Math.max(0, Math.floor(y - 160)),
    };
    for (let i = 1; i < SHOWS; i++) {
      for (const moment of ["armed", "result"]) {
        const diff = comparePixels(shows[0][moment], shows[i][moment], region, TOLERANCE);
        figures.push({ kind, moment, show: i + 1, ...diff });
      }
    }

  }
  t.diagnostic(JSON.stringify(figures));
  assert.deepEqual(seeThrough, [], "the overlay lets the desktop show through where it paints nothing");
  const ghosts = figures.filter((f) => f.differing > f.total * ALLOWED_SHARE);
  assert.deepEqual(ghosts, [], "a later show paints what the first one painted at the same moment");
});
