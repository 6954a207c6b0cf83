// A gesture made in the real program's editor with the pointer and real keys (Super, the
// command key here, among them) survives the program: quit from the tray, start again on the
// same HOME, and it is listed.
import assert from "node:assert/strict";
import { test } from "node:test";

import { startDesktop } from "../lib/desktop.js";
import { createGesture, openMainPage, waitForCards } from "../lib/journeys.js";
import { zedCorners, zedPoints } from "../lib/page.js";
import { trayMenu } from "../lib/program.js";
import { mainPageUrl } from "../lib/webdriver.js";

const shots = Boolean(process.env.GLIDEMARK_E2E_SCREENSHOTS);

// The program under WebDriver with its main page open, past the first-run onboarding (which
// journey.test.js walks through).
async function openOnboarded(desktop) {
  const opened = await openMainPage(desktop);
  const { session } = opened;
  const { value: settings } = await session.invoke("get_settings");
  if (!settings.onboarded) {
    assert.deepEqual(await session.invoke("save_settings", { settings: { ...settings, onboarded: true } }), {
      value: { ...settings, onboarded: true },
    });
    await session.open(mainPageUrl);
  }
  return opened;
}

test("a gesture drawn with the mouse and bound to recorded keys is listed after a restart", async (t) => {
  const desktop = await startDesktop(t);
  const tray = await desktop.trayWatcher();
  const first = await openOnboarded(desktop);
  await first.page.waitForText("No gestures yet");
  await first.page.click("button", "New gesture");
  await createGesture(first.page, desktop, {
    shape: zedPoints(),
    chord: "super+shift+k",
    shownChord: "Super+Shift+K",
    name: "Kill line",
  });
  const card = { name: "Kill line", summary: "Super+Shift+K" };
  await waitForCards(first.page, [card]);
  await first.page.waitForText("1/1 ACTIVE");
  if (shots) await desktop.screenshot("gestures-after-create");

  await tray.waitForItem();
  await tray.click(trayMenu.quit);
  assert.deepEqual(await first.session.waitForExit(), { code: 0 });

  const second = await openOnboarded(desktop);
  await waitForCards(second.page, [card]);
  const { value: listed } = await second.session.invoke("list_bindings");
  assert.equal(listed.length, 1);
  assert.deepEqual(listed[0].action, { type: "keybind", keys: ["cmd", "shift", "k"] });
  assert.equal(listed[0].rotation_invariant, false);
  // The stroke is kept thinned to the corners the pointer turned at, where it turned.
  const corners = zedCorners.map(({ x, y }) => [x, y]);
  const kept = listed[0].points.map(({ x, y }) => [x, y]);
  assert.equal(kept.length, corners.length, JSON.stringify(kept));
  kept.forEach((point, i) =>
    point.forEach((v, axis) => assert.ok(Math.abs(v - corners[i][axis]) < 0.03, `${JSON.stringify(kept)} against ${JSON.stringify(corners)}`)),
  );
});
