// What the overlay leaves on the screen, in the real program over a patterned desktop, first
// without a compositing manager (the window is opaque) and then with one (it blends over the
// pattern), in the dark theme and in the light one: the overlay is armed with Alt+Space, a
// circle is drawn with the played trackpad, and the result shown. The gesture's action fails at
// once, so its card stays up for a few seconds, long enough to be taken.
//
// - Every later show paints the same pixels as the first one at the same moment (armed before
//   drawing, and the result of the same drawing), in the panel and around it: nothing of an
//   earlier show, an earlier frame of the same show or an earlier place of the panel may stay on
//   screen. The shortcut pressed again while the card shows arms the next drawing: the overlay
//   then shows what it shows at any arm, without the card.
// - Composited, what lies around the panel is the bare desktop dimmed as designed (e2e/lib/
//   dimming.js): no step between neighbouring pixels sharper than the design's fall-off, the
//   gradient's own share of light beyond the shadow's reach, the panel's rounded corners over
//   the dimmed desktop; and the window's corners, where the dimming has faded out, show the
//   desktop as it is.
//
// The screenshots stay in artifacts/ as overlay-paint-<case>-<moment>-<show>.png.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { test } from "node:test";

import { dimmingFaults } from "../lib/dimming.js";
import { startDesktop } from "../lib/desktop.js";
import { circleGesture, drawnCircle } from "../lib/drawings.js";
import { sessionPages } from "../lib/pages.js";
import { comparePixels } from "../lib/pixels.js";
import { hudTitle, lines } from "../lib/program.js";
import { createTrackpad } from "../lib/trackpad.js";
import { pollSession } from "../lib/waits.js";
import { mainPageUrl, startSession } from "../lib/webdriver.js";

const WAIT_MS = 20000;
const SHOWS = 3;
// Anti-aliasing may differ by a few levels; a ghost differs by far more.
const TOLERANCE = 24;
const ALLOWED_SHARE = 0.001;
const PAINTED_MS = 300;

// Runs in the overlay's page: what it shows.
const readScript = "arguments[arguments.length - 1]({ text: document.body.innerText })";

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

test("every show of the overlay paints one clean panel over the desktop dimmed as designed, with and without a compositor", async (t) => {
  const desktop = await startDesktop(t);
  const screen = await desktop.patternedDesktop();
  const trackpad = createTrackpad(desktop);
  const session = await startSession(desktop, { devices: "played", env: trackpad.env });
  await session.waitForLog(lines.captureReadyOne);
  await session.waitForLog(lines.hotkey);
  await session.open(mainPageUrl);
  await command(session, "create_binding", { input: { ...circleGesture, action: { type: "keybind", keys: ["nosuchkey"] } } });
  const settings = { ...(await command(session, "get_settings")), onboarded: true };
  const useTheme = (theme) => command(session, "save_settings", { settings: { ...settings, theme } });
  await useTheme("dark");
  // The main window hidden, as while a user draws elsewhere: only the desktop lies below.
  await command(session, "window:hide");
  // A key that a loaded machine holds down past the repeat delay would press the shortcut twice.
  execFileSync("xset", ["r", "off"], { env: desktop.env() });
  const pages = await sessionPages(session);
  const shown = async () => (await desktop.windows()).some((w) => w.title === hudTitle && w.viewable);
  const read = async () => ({ ...(await pages.inHud(() => session.run(readScript))), visible: await shown() });
  const settle = async () => {
    assert.equal(await pages.inHud(() => session.run(settleScript)), null);
    // The web view's painting reaches the screen a moment after the page's frame.
    await new Promise((resolve) => setTimeout(resolve, PAINTED_MS));
  };
  const waitFor = (ok, what) => poll(session, read, ok, what);
  const armedLook = (s) => s.visible && s.text.includes("Draw your gesture") && !s.text.includes("Matched");

  // One show: armed (taken before the arm lapses for want of a drawing), the circle drawn and
  // lifted, and the failed action's card taken while it stays up; with `again`, the shortcut is
  // pressed once more while the card shows and the new arm taken. Answers the screenshots.
  const show = async (name, { again = false } = {}) => {
    const shot = (moment) => screen.screenshot(`overlay-paint-${name.replace(" ", `-${moment}-`)}`, fullScreen);
    let shots = null;
    // An arm lapses 6 s after the shortcut when no drawing began: on a machine too loaded to take
    // the screenshot by then, the overlay hides again, and the show is taken once more.
    for (let attempt = 1; !shots; attempt++) {
      await desktop.pressKeys("alt+space");
      await waitFor(armedLook, `${name}: the armed overlay`);
      await settle();
      const armed = await shot("armed");
      if (await shown()) shots = { armed };
      else if (attempt === 3) throw new Error(`${name}: the arm lapsed before each of three drawings\n${session.log()}`);
      else await waitFor((s) => !s.visible, `${name}: the lapsed arm hidden`);
    }
    await trackpad.draw([drawnCircle], { lift: false });
    await trackpad.lift();
    await waitFor((s) => s.visible && s.text.includes("Matched, but its action failed"), `${name}: the result card`);
    await settle();
    shots.result = await shot("result");
    assert.ok(await shown(), `${name}: the failed action's card went before it was taken\n${session.log()}`);
    if (again) {
      await desktop.pressKeys("alt+space");
      await waitFor(armedLook, `${name}: armed again over the card`);
      await settle();
      shots.again = await shot("again");
      assert.ok(await shown(), `${name}: the overlay went before the new arm was taken\n${session.log()}`);
      // The new arm lapses or goes with the card's time; either way the overlay hides.
    }
    await waitFor((s) => !s.visible, `${name}: the overlay hiding after the result`);
    return shots;
  };

  const size = await pages.inHud(() => session.run("arguments[0]({ width: screen.width, height: screen.height })"));
  const fullScreen = { x: 0, y: 0, ...size };
  // The panel as the page lays it out: max(380 px, min(46 % of the width, 560 px)) wide, 1.6 times
  // as wide as high, in the middle of the window.
  const panelWidth = Math.max(380, Math.min(0.46 * size.width, 560));
  const panel = {
    x: Math.round((size.width - panelWidth) / 2),
    y: Math.round((size.height - panelWidth / 1.6) / 2),
    width: Math.round(panelWidth),
    height: Math.round(panelWidth / 1.6),
  };
  const region = { x: panel.x - 140, y: panel.y - 140, width: panel.width + 280, height: panel.height + 280 };
  const corner = { x: 0, y: 0, width: Math.round(size.width / 12), height: Math.round(size.height / 9) };
  const ghosts = [];
  const dimming = [];
  const seeThrough = [];
  const compare = (kind, show, moment, first, later) => {
    const diff = comparePixels(first, later, region, TOLERANCE);
    if (diff.differing > diff.total * ALLOWED_SHARE) ghosts.push({ kind, show, moment, ...diff });
  };

  // Without a compositor: three shows, the last armed again over its card.
  const plain = [];
  for (let i = 1; i <= SHOWS; i++) plain.push(await show(`plain ${i}`, { again: i === SHOWS }));
  for (const [i, shots] of plain.entries()) {
    if (i > 0) for (const moment of ["armed", "result"]) compare("plain", i + 1, moment, plain[0][moment], shots[moment]);
  }
  compare("plain", SHOWS, "armed again", plain[0].armed, plain[SHOWS - 1].again);

  // Composited, in both themes: two shows each, the second armed again over its card.
  await desktop.compositor(screen);
  const bare = await screen.screenshot("overlay-paint-desktop", fullScreen);
  for (const theme of ["dark", "light"]) {
    await useTheme(theme);
    const kind = `composited ${theme}`;
    const shows = [await show(`${kind.replace(" ", "-")} 1`), await show(`${kind.replace(" ", "-")} 2`, { again: true })];
    compare(kind, 2, "armed", shows[0].armed, shows[1].armed);
    compare(kind, 2, "result", shows[0].result, shows[1].result);
    compare(kind, 2, "armed again", shows[0].armed, shows[1].again);
    for (const [i, shots] of shows.entries()) {
      for (const [moment, path] of Object.entries(shots)) {
        const faults = dimmingFaults(bare, path, panel);
        t.diagnostic(`${kind} ${i + 1} ${moment}: ${JSON.stringify({ ...faults, steps: faults.steps.slice(0, 2) })}`);
        if (faults.stepCount > 0 || faults.offDesign.count > 0 || faults.corners.length > 0) {
          dimming.push({ kind, show: i + 1, moment, ...faults });
        }
        const diff = comparePixels(bare, path, corner, 4);
        if (diff.differing > 0) seeThrough.push({ kind, show: i + 1, moment, ...diff });
      }
    }
  }
  assert.deepEqual(seeThrough, [], "the overlay lets the desktop show through where it paints nothing");
  assert.deepEqual(dimming, [], "around the panel lies the desktop dimmed as designed");
  assert.deepEqual(ghosts, [], "a later show paints what the first one painted at the same moment");
});
