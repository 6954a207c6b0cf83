// A touchpad that comes while the program runs, and goes again, in one program started with
// none: the overlay says there is no trackpad; once one is connected the status follows
// ("status:changed"), a stroke drawn on it is recorded and the overlay invites the drawing;
// when it goes in the middle of a drawing the overlay goes down with nothing recognised, the
// overlay says again that there is no trackpad, and when it comes back its first frames show
// nothing and run nothing.
//
// With GLIDEMARK_E2E_SCREENSHOTS=1 it saves the overlay without a touchpad, inviting the
// drawing once one came, drawing, and without one again after it went.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";

import { startDesktop } from "../lib/desktop.js";
import { circleGesture, drawnCircle } from "../lib/drawings.js";
import { sessionPages } from "../lib/pages.js";
import { hudTitle, lines } from "../lib/program.js";
import { createTrackpad, pathPoints } from "../lib/trackpad.js";
import { pollSession } from "../lib/waits.js";
import { mainPageUrl, startSession } from "../lib/webdriver.js";

const screenshots = Boolean(process.env.GLIDEMARK_E2E_SCREENSHOTS);
const WAIT_MS = 15000;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const noTouchpad = { capture_ok: false, capture_error: "no multitouch devices found" };

// Runs in the main page: from now on it counts the "status:changed" events it hears.
const listenScript = `
  const done = arguments[arguments.length - 1];
  window.__statusChanges = 0;
  window.__recorded = [];
  Promise.all([
    window.__shell.listen("status:changed", () => { window.__statusChanges += 1; }),
    window.__shell.listen("record:end", (stroke) => window.__recorded.push(stroke)),
  ]).then(() => done(null), (error) => done(String(error)));`;

// Runs in the overlay's page: from now on it records the names of the drawing's events.
const hudListenScript = `
  const done = arguments[arguments.length - 1];
  const heard = (window.__heard = []);
  const events = ["hud:armed", "hud:begin", "hud:point", "hud:lift", "hud:result", "hud:cancel"];
  Promise.all(events.map((event) => window.__shell.listen(event, () => heard.push(event)))).then(
    () => done(null),
    (error) => done(String(error)),
  );`;
const hudStateScript = `arguments[0]({ text: document.body.innerText, heard: window.__heard })`;

test("a touchpad that comes and goes: the status and the overlay follow it, and a drawing whose touchpad goes is dropped", async (t) => {
  const desktop = await startDesktop(t);
  const trackpad = createTrackpad(desktop);
  const session = await startSession(desktop, { devices: "later", env: trackpad.env });
  await session.waitForLog(lines.hotkey);
  await session.open(mainPageUrl);
  await session.waitForLog(lines.captureUnavailable);
  // A key that a loaded machine holds down past the repeat delay would press the shortcut twice.
  execFileSync("xset", ["r", "off"], { env: desktop.env() });

  // The circle gesture, whose action leaves a file behind when it runs.
  const ran = join(desktop.scope.folder("action"), "ran");
  const created = await session.invoke("create_binding", {
    input: { ...circleGesture, action: { type: "shell", command: `touch '${ran}'` } },
  });
  assert.equal(created.error, undefined, created.error);
  const { value: settings } = await session.invoke("get_settings");
  assert.equal((await session.invoke("save_settings", { settings: { ...settings, onboarded: true } })).error, undefined);
  assert.equal(await session.run(listenScript), null);

  const pages = await sessionPages(session);
  assert.equal(await pages.inHud(() => session.run(hudListenScript)), null);
  const hud = () => pages.inHud(() => session.run(hudStateScript));
  const waitFor = (read, ok, what) => pollSession(session, read, ok, what, { timeoutMs: WAIT_MS });
  const overlay = (viewable) =>
    desktop.waitForWindow(hudTitle, { viewable }).catch(async (error) => {
      throw new Error(`${error.message}\nthe overlay: ${JSON.stringify(await hud())}\n${session.log()}`);
    });
  // Arms with the shortcut; answers the overlay's text once it shows the arm.
  const arm = async (what) => {
    const before = (await hud()).heard.length;
    await desktop.pressKeys("alt+space");
    const { text } = await waitFor(hud, (s) => s.heard.length > before && /Draw your gesture|No trackpad/.test(s.text), what);
    await overlay(true);
    return text;
  };
  // Takes the overlay down with the shortcut's second press.
  const close = async () => {
    await desktop.pressKeys("alt+space");
    await overlay(false);
  };

  const status = async () => {
    const { value } = await pages.inMain(() => session.invoke("get_status"));
    const { capture_ok, capture_error } = value;
    return { capture_ok, capture_error };
  };
  const waitForStatus = async (wanted, changes) => {
    const deadline = Date.now() + WAIT_MS;
    for (;;) {
      const now = await status();
      const heard = await pages.inMain(() => session.run("arguments[0](window.__statusChanges)"));
      if ((now.capture_ok === wanted.capture_ok && heard >= changes) || Date.now() > deadline) {
        assert.deepEqual(now, wanted);
        assert.equal(heard, changes, "status:changed events heard");
        return;
      }
      await sleep(100);
    }
  };
  assert.deepEqual(await status(), noTouchpad);

  // Started without a touchpad: the overlay says so.
  let text = await arm("the overlay without a touchpad");
  assert.match(text, /No trackpad to draw on/);
  assert.doesNotMatch(text, /Draw your gesture/);
  if (screenshots) await desktop.screenshot("touchpads-none-at-start");
  await close();

  await trackpad.connect();
  await session.waitForLog(lines.captureReadyOne);
  await waitForStatus({ capture_ok: true, capture_error: null }, 1);

  // The touchpad is read: a stroke drawn on it is recorded.
  const { value: recording } = await pages.inMain(() => session.invoke("start_recording"));
  await trackpad.draw([pathPoints(12, (s) => ({ x: 0.2 + 0.5 * s, y: 0.5 }))]);
  const recorded = await waitFor(
    () => pages.inMain(() => session.run("arguments[0](window.__recorded)")),
    (strokes) => strokes.length > 0,
    "a stroke recorded from the touchpad that came",
  );
  assert.equal(recorded.length, 1);
  assert.equal(recorded[0].points.length, 12);
  await pages.inMain(() => session.invoke("stop_recording", { session: recording }));

  // Once it came the overlay invites the drawing, which it shows as it is drawn.
  text = await arm("the overlay inviting the drawing");
  assert.match(text, /Draw your gesture/);
  assert.doesNotMatch(text, /No trackpad/);
  if (screenshots) await desktop.screenshot("touchpads-came");
  const before = (await hud()).heard.length;
  await trackpad.draw([drawnCircle], { lift: false });
  await waitFor(hud, (s) => s.heard.filter((e) => e === "hud:point").length >= drawnCircle.length, "the drawn points");
  if (screenshots) await desktop.screenshot("touchpads-drawing");

  // It goes with the finger down: the overlay goes down, nothing is recognised.
  await trackpad.disconnect();
  await overlay(false);
  await waitForStatus(noTouchpad, 2);
  const afterGone = await hud();
  assert.deepEqual(
    afterGone.heard.slice(before).filter((e) => e !== "hud:point"),
    ["hud:begin", "hud:cancel"],
    "the drawing ends as cancelled",
  );

  // Gone, the overlay says again that there is no trackpad.
  text = await arm("the overlay after the touchpad went");
  assert.match(text, /No trackpad to draw on/);
  assert.doesNotMatch(text, /Draw your gesture/);
  if (screenshots) await desktop.screenshot("touchpads-gone");
  await close();

  // It comes back: its first frame (no finger) and a stroke drawn unarmed show and run nothing.
  const heardBeforeReturn = (await hud()).heard.length;
  await trackpad.connect();
  await waitForStatus({ capture_ok: true, capture_error: null }, 3);
  await trackpad.lift();
  await trackpad.draw([drawnCircle]);
  await sleep(1500);
  assert.deepEqual((await hud()).heard.slice(heardBeforeReturn), [], "nothing reaches the overlay");
  await overlay(false);
  assert.ok(!existsSync(ran), "the cancelled drawing's action did not run");

  await trackpad.disconnect();
  await waitForStatus(noTouchpad, 4);
  assert.equal(lines.count(session.log(), lines.captureUnavailable), 3, session.log());
  assert.ok(!session.log().includes("frame player:"), session.log());
});
