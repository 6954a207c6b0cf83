// The overlay in the real program: a gesture created through the page bridge, the drawing armed
// with Alt+Space and played through the played multitouch build, and the overlay's own page,
// in the real `hud` window, checked through WebDriver: the live trail holds the drawn points,
// the result card names the match with its score, a drawing that matches nothing shows the miss
// card, and the overlay hides again after each. The recording surface of the gesture editor
// takes a drawing from the same trackpad.
//
// With GLIDEMARK_E2E_SCREENSHOTS=1 it saves the overlay while drawing (light and dark trails),
// after the match and after the miss, and the editor's recording surface while drawing.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { test } from "node:test";

import { By } from "selenium-webdriver";

import { startDesktop } from "../lib/desktop.js";
import { sessionPages } from "../lib/pages.js";
import { hudTitle, lines } from "../lib/program.js";
import { circleGesture, drawnCircle, zigzag } from "../lib/drawings.js";
import { createTrackpad } from "../lib/trackpad.js";
import { pollSession } from "../lib/waits.js";
import { mainPageUrl, startSession } from "../lib/webdriver.js";

const screenshots = Boolean(process.env.GLIDEMARK_E2E_SCREENSHOTS);
const WAIT_MS = 15000;


// Runs in the overlay's page: from now on it records what the page hears of the drawing: the
// points, the results, and the names of the other events, in order.
const listenScript = `
  const done = arguments[arguments.length - 1];
  const heard = (window.__heard = { points: [], results: [], events: [] });
  const named = ["hud:armed", "hud:begin", "hud:lift", "hud:cancel"].map((event) =>
    window.__shell.listen(event, () => heard.events.push(event)));
  Promise.all([
    window.__shell.listen("hud:point", (point) => heard.points.push(point)),
    window.__shell.listen("hud:result", (result) => heard.results.push(result)),
    ...named,
  ]).then(() => done(null), (error) => done(String(error)));`;

// Runs in the overlay's page: what it shows, and the trail canvas at each drawn point (how many
// are painted and the mean colour of those).
const stateScript = `
  const [drawn, done] = arguments;
  const trail = document.querySelector("canvas");
  let painted = 0;
  const colour = [0, 0, 0];
  if (trail && trail.width > 0) {
    const context = trail.getContext("2d");
    for (const { x, y } of drawn) {
      const px = Math.min(trail.width - 1, Math.round(x * trail.width));
      const py = Math.min(trail.height - 1, Math.round(y * trail.height));
      const [r, g, b, a] = context.getImageData(px, py, 1, 1).data;
      if (a === 0) continue;
      painted += 1;
      colour[0] += r; colour[1] += g; colour[2] += b;
    }
  }
  done({
    text: document.body.innerText,
    theme: document.documentElement.dataset.theme ?? null,
    meters: document.querySelectorAll("[role=meter]").length,
    heard: window.__heard,
    painted,
    colour: colour.map((c) => (painted ? Math.round(c / painted) : 0)),
  });`;

// Reads until `ok` holds; a failure shows the last value read and what the program wrote.
const poll = (session, read, ok, what) => pollSession(session, read, ok, what, { timeoutMs: WAIT_MS });

// The overlay's window shown (or, with viewable false, hidden); a failure shows what the
// overlay's page heard and what the program wrote.
function overlayWindow(desktop, session, hudState, viewable = true) {
  return desktop.waitForWindow(hudTitle, { viewable }).catch(async (error) => {
    const heard = await hudState([]).then(
      ({ heard: { events, points, results } }) => JSON.stringify({ events, points: points.length, results }),
      String,
    );
    throw new Error(`${error.message}\nthe overlay heard ${heard}\n${session.log()}`);
  });
}

// Calls a command through the current page's bridge and answers its value.
async function command(session, name, args = {}) {
  const answer = await session.invoke(name, args);
  assert.equal(answer.error, undefined, `${name}: ${answer.error}`);
  return answer.value;
}

const closeTo = (a, b) => Math.abs(a.x - b.x) < 1e-5 && Math.abs(a.y - b.y) < 1e-5;

// The program with the played trackpad, the circle gesture and `changes` to its settings (with
// a theme of "light" or "dark"), the overlay's page recording what it hears.
async function startWithCircle(t, changes) {
  const desktop = await startDesktop(t);
  const trackpad = createTrackpad(desktop);
  const session = await startSession(desktop, { devices: "played", env: trackpad.env });
  await session.waitForLog(lines.captureReadyOne);
  await session.waitForLog(lines.hotkey);
  await session.open(mainPageUrl);
  const created = await command(session, "create_binding", { input: circleGesture });
  const settings = { ...(await command(session, "get_settings")), onboarded: true, ...changes };
  await command(session, "save_settings", { settings });
  // A key that a loaded machine holds down past the repeat delay would press the shortcut twice,
  // and the second press cancels the arm.
  execFileSync("xset", ["r", "off"], { env: desktop.env() });

  const pages = await sessionPages(session);
  const hudState = (drawn) => pages.inHud(() => session.run(stateScript, drawn));
  assert.equal(await pages.inHud(() => session.run(listenScript)), null);
  const waitFor = (read, ok, what) => poll(session, read, ok, what);
  const overlay = (viewable) => overlayWindow(desktop, session, hudState, viewable);
  await waitFor(() => hudState([]), (s) => s.theme === settings.theme, "the overlay takes the theme");
  return { desktop, trackpad, session, created, settings, pages, hudState, waitFor, overlay };
}

// The drawn points as the overlay's page heard them, and on its trail canvas.
function assertTrail(state, points, heardBefore) {
  const heard = state.heard.points.slice(heardBefore);
  assert.equal(heard.length, points.length, "each drawn point, once");
  heard.forEach((p, i) => assert.ok(closeTo(p, points[i]), `point ${i}: heard ${JSON.stringify(p)}, drew ${JSON.stringify(points[i])}`));
  assert.ok(state.painted >= points.length - 2, `the trail passes through the drawn points (${state.painted} of ${points.length})`);
  assert.ok(!state.text.includes("Draw your gesture"), "the hint gives way to the trail");
}

test("a played drawing shows its trail and result in the overlay, and the recording surface takes one", async (t) => {
  const { desktop, trackpad, session, created, settings, pages, hudState, waitFor, overlay } = await startWithCircle(t, { theme: "light" });

  // One drawing: armed, drawn with the finger still down, then lifted. Answers the overlay's
  // state once the result is in and the overlay has hidden again. An arm lapses when no drawing
  // begins within 6 s, so the drawing starts as soon as the page shows the arm; while the finger
  // stays down there is no hurry.
  const drawOnce = async (points, name, resultName) => {
    const before = (await hudState([])).heard;
    await desktop.pressKeys("alt+space");
    await waitFor(
      () => hudState([]),
      (s) => s.heard.events.length > before.events.length && s.text.includes("Draw your gesture"),
      "the hint of an armed overlay",
    );
    await trackpad.draw([points], { lift: false });
    const drawing = await waitFor(
      () => hudState(points),
      (s) => s.heard.points.length - before.points.length >= points.length,
      "the drawn points reach the overlay",
    );
    assert.deepEqual(drawing.heard.events.slice(before.events.length), ["hud:armed", "hud:begin"]);
    assertTrail(drawing, points, before.points.length);
    await overlay();
    if (screenshots) await desktop.screenshot(`overlay-drawing-${name}`);

    const resultsBefore = drawing.heard.results.length;
    await trackpad.lift();
    const done = await waitFor(
      () => hudState(points),
      (s) => s.heard.results.length > resultsBefore && /Closest was|No gesture matched|%/.test(s.text),
      "the result card",
    );
    if (screenshots) await screenshotResult(resultName);
    await overlay(false);
    return { ...done, result: done.heard.results.at(-1) };
  };

  // The overlay hides on its own soon after a result (0.7 s after a match, 1.1 s after a miss)
  // and its page may not show it again: the screenshot is taken as soon as the card has
  // settled.
  const screenshotResult = async (name) => {
    await new Promise((resolve) => setTimeout(resolve, 250));
    await desktop.screenshot(`overlay-${name}`);
  };

  const match = await drawOnce(drawnCircle, "light", "matched");
  assert.equal(match.result.matched, true, JSON.stringify(match.result));
  assert.equal(match.result.binding_id, created.id);
  assert.ok(match.result.score > 0.8, `score ${match.result.score}`);
  assert.match(match.text, new RegExp(`Circle[\\s\\S]*${Math.round(match.result.score * 100)}%`));
  const [r, g] = match.colour;
  assert.ok(g > r, `a matched trail is drawn in the positive colour, not ${match.colour}`);

  await pages.inHud(() => command(session, "save_settings", { settings: { ...settings, theme: "dark" } }));
  await waitFor(() => hudState([]), (s) => s.theme === "dark", "the overlay takes the dark theme");
  const miss = await drawOnce(zigzag, "dark", "missed");
  assert.equal(miss.result.matched, false, JSON.stringify(miss.result));
  assert.match(miss.text, /Closest was Circle/);
  assert.equal(miss.meters, 1, "the closest gesture's score as a meter");
  assert.ok(miss.colour[0] > 2 * miss.colour[1], `a missed trail is drawn in the critical colour, not ${miss.colour}`);

  // The gesture editor's draw step records from the same trackpad.
  await pages.inMain(() => session.open(mainPageUrl));
  const newGesture = await session.call(
    "finding the new-gesture button",
    session.driver.wait(async () => (await session.driver.findElements(By.xpath("//button[contains(., 'New gesture')]")))[0], WAIT_MS),
  );
  await session.call("opening the editor", newGesture.click());
  // innerText as shown, so in capitals where the style sets them.
  const mainText = () => session.run("arguments[0](document.body.innerText.toLowerCase())");
  await waitFor(mainText, (text) => text.includes("listening"), "the recording surface listening");
  await trackpad.draw([drawnCircle], { lift: false });
  await waitFor(mainText, (text) => !text.includes("draw on your trackpad"), "the live stroke on the recording surface");
  if (screenshots) await desktop.screenshot("recording-surface-drawing");
  await trackpad.lift();
  await waitFor(mainText, (text) => text.includes("draw again") && !text.includes("listening"), "the recorded stroke");
  if (screenshots) await desktop.screenshot("recording-surface-recorded");
});

test("with the finger trigger, three fingers begin a drawing and the overlay shows without the shortcut", async (t) => {
  const { trackpad, hudState, waitFor, overlay } = await startWithCircle(t, { theme: "dark", trigger: "fingers", finger_count: 3 });
  // Two fingers do not begin a drawing.
  await trackpad.draw([drawnCircle.slice(0, 10)], { fingers: 2 });
  // While the fingers stay down the drawing goes on, and the overlay stays up; its trail is read
  // then (a hidden overlay is laid out small, and the overlay hides soon after the result).
  await trackpad.draw([drawnCircle], { fingers: 3, lift: false });
  await overlay();
  const drawing = await waitFor(() => hudState(drawnCircle), (s) => s.heard.points.length >= drawnCircle.length, "the drawn points");
  assertTrail(drawing, drawnCircle, 0);
  await trackpad.lift();
  const done = await waitFor(() => hudState(drawnCircle), (s) => s.heard.results.length > 0, "the result card");
  assert.deepEqual(done.heard.events, ["hud:begin"], "the drawing's own start, no arm");
  assert.equal(done.heard.results.length, 1, "one drawing recognised");
  assert.equal(done.heard.results[0].matched, true, JSON.stringify(done.heard.results[0]));
  assert.match(done.text, /Circle/);
  await overlay(false);
});
