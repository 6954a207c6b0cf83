// A touchpad that comes while the program runs, and goes again: the program started with none
// says so, then reads the one connected later (its drawing reaches the overlay's events), and
// the status the pages show follows each change, announced with "status:changed".
import assert from "node:assert/strict";
import { test } from "node:test";

import { startDesktop } from "../lib/desktop.js";
import { lines } from "../lib/program.js";
import { createTrackpad, pathPoints } from "../lib/trackpad.js";
import { mainPageUrl, startSession } from "../lib/webdriver.js";

const WAIT_MS = 15000;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Runs in the main page: from now on it counts the "status:changed" events it hears.
const listenScript = `
  const done = arguments[arguments.length - 1];
  window.__statusChanges = 0;
  window.__recorded = [];
  Promise.all([
    window.__shell.listen("status:changed", () => { window.__statusChanges += 1; }),
    window.__shell.listen("record:end", (stroke) => window.__recorded.push(stroke)),
  ]).then(() => done(null), (error) => done(String(error)));`;

test("a touchpad connected after start-up is read, and the status follows it as it comes and goes", async (t) => {
  const desktop = await startDesktop(t);
  const trackpad = createTrackpad(desktop);
  const session = await startSession(desktop, { devices: "later", env: trackpad.env });
  await session.open(mainPageUrl);
  await session.waitForLog(lines.captureUnavailable);
  assert.equal(await session.run(listenScript), null);

  const status = async () => {
    const { value } = await session.invoke("get_status");
    const { capture_ok, capture_error } = value;
    return { capture_ok, capture_error };
  };
  const waitForStatus = async (wanted, changes) => {
    const deadline = Date.now() + WAIT_MS;
    for (;;) {
      const now = await status();
      const heard = await session.run("arguments[0](window.__statusChanges)");
      if ((now.capture_ok === wanted.capture_ok && heard >= changes) || Date.now() > deadline) {
        assert.deepEqual(now, wanted);
        assert.equal(heard, changes, "status:changed events heard");
        return;
      }
      await sleep(100);
    }
  };
  assert.deepEqual(await status(), { capture_ok: false, capture_error: "no multitouch devices found" });

  await trackpad.connect();
  await session.waitForLog(lines.captureReadyOne);
  await waitForStatus({ capture_ok: true, capture_error: null }, 1);

  // The touchpad is read: a stroke drawn on it is recorded.
  const { value: recording } = await session.invoke("start_recording");
  await trackpad.draw([pathPoints(12, (s) => ({ x: 0.2 + 0.5 * s, y: 0.5 }))]);
  const deadline = Date.now() + WAIT_MS;
  let recorded = [];
  while (recorded.length === 0 && Date.now() < deadline) {
    recorded = await session.run("arguments[0](window.__recorded)");
    await sleep(100);
  }
  assert.equal(recorded.length, 1, "one stroke recorded from the touchpad that came");
  assert.equal(recorded[0].points.length, 12);
  await session.invoke("stop_recording", { session: recording });

  await trackpad.disconnect();
  await waitForStatus({ capture_ok: false, capture_error: "no multitouch devices found" }, 2);
  assert.equal(lines.count(session.log(), lines.captureUnavailable), 2, session.log());
  assert.ok(!session.log().includes("frame player:"), session.log());
});
