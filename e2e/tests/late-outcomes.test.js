// The overlay's card says of a matched gesture's action only what is known, in the real program
// with the played trackpad and a desktop opener (xdg-open, a stand-in on PATH) that takes its
// time, as a real one does when it looks for an application:
// - an opener that fails 1.5 s after the match: the card shows no tick while it runs, then
//   that the action failed and why, as a quick failure does;
// - one that succeeds 1.5 s after the match: the tick comes with its success, and no failure;
// - one that is still at work when the overlay's wait for it is over: the card says it was
//   started, neither done nor failed.
//
// With GLIDEMARK_E2E_SCREENSHOTS=1 it saves the card of each while the action runs and after.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { chmodSync, mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";

import { startDesktop } from "../lib/desktop.js";
import { circleGesture, drawnCircle } from "../lib/drawings.js";
import { sessionPages } from "../lib/pages.js";
import { hudTitle, lines } from "../lib/program.js";
import { createTrackpad } from "../lib/trackpad.js";
import { pollSession } from "../lib/waits.js";
import { mainPageUrl, startSession } from "../lib/webdriver.js";

const screenshots = Boolean(process.env.GLIDEMARK_E2E_SCREENSHOTS);
const WAIT_MS = 15000;

// The opener answers by the link it is given, after a while.
const opener = `#!/bin/sh
case "$1" in
  */fails-late) sleep 1.5; echo "no application is registered for this link" >&2; exit 4 ;;
  */succeeds-late) sleep 1.5; exit 0 ;;
  */takes-long) sleep 4.5; exit 4 ;;
esac
exit 0
`;

// Runs in the overlay's page: from now on it notes, on the page's own clock, when each result
// arrives, when its window is hidden (the shell tells it so), and each state the card goes
// through, with the page's text then: "running" (no tick, no outcome), "done" (the tick),
// "failed" or "started".
const watchScript = `
  const done = arguments[arguments.length - 1];
  const seen = (window.__seen = { results: [], hidden: [], states: [] });
  const state = () => {
    const text = document.body.innerText;
    if (text.includes("Matched, but its action failed")) return "failed";
    if (text.includes("Started, still running")) return "started";
    if (text.includes("\\u2713")) return "done";
    return text.includes("${circleGesture.name}") ? "running" : null;
  };
  const note = (now) => ({ state: now, at: performance.now(), text: document.body.innerText });
  new MutationObserver(() => {
    const now = state();
    if (now && seen.states.at(-1)?.state !== now) seen.states.push(note(now));
  }).observe(document.body, { subtree: true, childList: true, characterData: true });
  Promise.all([
    window.__shell.listen("window:visible", (visible) => visible || seen.hidden.push(performance.now())),
    window.__shell.listen("hud:result", () => {
      seen.results.push(performance.now());
      // The card may be up already: the overlay's own listener can come first.
      const now = state();
      seen.states = now ? [note(now)] : [];
    }),
  ]).then(() => done(null), (error) => done(String(error)));`;
const seenScript = "arguments[arguments.length - 1](window.__seen)";
const hudText = "arguments[arguments.length - 1](document.body.innerText)";

test("the overlay's card waits for a late outcome of a matched action and says only what is known", async (t) => {
  const desktop = await startDesktop(t);
  const bin = join(desktop.home.dir, "bin");
  mkdirSync(bin);
  writeFileSync(join(bin, "xdg-open"), opener);
  chmodSync(join(bin, "xdg-open"), 0o755);
  const trackpad = createTrackpad(desktop);
  const session = await startSession(desktop, {
    devices: "played",
    env: { ...trackpad.env, PATH: `${bin}:${process.env.PATH}` },
  });
  const poll = (read, ok, what) => pollSession(session, read, ok, what, { timeoutMs: WAIT_MS });
  await session.waitForLog(lines.captureReadyOne);
  await session.waitForLog(lines.hotkey);
  await session.open(mainPageUrl);
  // A key held past the repeat delay on a loaded machine would press the shortcut twice.
  execFileSync("xset", ["r", "off"], { env: desktop.env() });
  const created = await session.invoke("create_binding", { input: circleGesture });
  assert.equal(created.error, undefined, created.error);
  const pages = await sessionPages(session);
  assert.equal(await pages.inHud(() => session.run(watchScript)), null);

  // Draws the circle with `link` as what it opens, and answers the card's states after its
  // result until the overlay went, with the time of each from the result on.
  let drawn = 0;
  const drawOpening = async (link) => {
    const input = { ...circleGesture, action: { type: "launch", target: link } };
    const updated = await pages.inMain(() => session.invoke("update_binding", { id: created.value.id, input }));
    assert.equal(updated.error, undefined, updated.error);
    drawn += 1;
    await desktop.pressKeys("alt+space");
    await poll(() => pages.inHud(() => session.run(hudText)), (text) => text.includes("Draw your gesture"), "the armed overlay");
    await trackpad.draw([drawnCircle]);
    if (screenshots) {
      const name = `overlay-late-outcome-${link.slice(link.lastIndexOf("/") + 1)}`;
      const result = (seen) => seen.results.length >= drawn;
      await poll(() => pages.inHud(() => session.run(seenScript)), result, "the result on the card");
      await desktop.screenshot(`${name}-running`);
      await poll(() => pages.inHud(() => session.run(seenScript)), (seen) => result(seen) && seen.states.length > 1, "an outcome on the card");
      await desktop.screenshot(name);
    }
    await desktop.waitForWindow(hudTitle, { viewable: false });
    const seen = await poll(() => pages.inHud(() => session.run(seenScript)), (s) => s.hidden.length >= drawn, "the overlay hidden");
    const result = seen.results[drawn - 1];
    assert.ok(result < seen.hidden[drawn - 1], JSON.stringify(seen));
    return seen.states.map(({ state, at, text }) => ({ state, after: Math.round(at - result), text }));
  };
  const states = (seen) => seen.map(({ state }) => state);
  const base = "https://example.com";

  const failed = await drawOpening(`${base}/fails-late`);
  assert.deepEqual(states(failed), ["running", "failed"], JSON.stringify(failed));
  assert.ok(failed[1].after > 1000, `the failure came with the opener's: ${JSON.stringify(failed)}`);
  assert.match(failed[1].text, /Couldn't open https:\/\/example\.com\/fails-late: no application is registered for this link\./);
  assert.match(failed[0].text, /https:\/\/example\.com\/fails-late/, "while it runs, the card shows what runs");

  const succeeded = await drawOpening(`${base}/succeeds-late`);
  assert.deepEqual(states(succeeded), ["running", "done"], JSON.stringify(succeeded));
  assert.ok(succeeded[1].after > 1000, `the tick came with the opener's success: ${JSON.stringify(succeeded)}`);

  const started = await drawOpening(`${base}/takes-long`);
  assert.deepEqual(states(started), ["running", "started"], JSON.stringify(started));
});
