// A main window the user closed records nothing: closed on Studio, which holds a recording
// session while it is shown, the program is back to ordinary gestures (the shortcut arms the
// overlay and a drawing on the played trackpad runs its gesture); shown again, Studio takes the
// trackpad's drawings once more.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { test } from "node:test";

import { startDesktop } from "../lib/desktop.js";
import { circleGesture, drawnCircle } from "../lib/drawings.js";
import { Page } from "../lib/page.js";
import { hudTitle, lines, mainTitle } from "../lib/program.js";
import { createTrackpad } from "../lib/trackpad.js";
import { mainPageUrl, startSession } from "../lib/webdriver.js";

test("closed on Studio, the shortcut arms and a drawing runs its gesture; shown again, Studio records", async (t) => {
  const desktop = await startDesktop(t);
  const trackpad = createTrackpad(desktop);
  const session = await startSession(desktop, { devices: "played", env: trackpad.env });
  await session.waitForLog(lines.captureReadyOne);
  await session.waitForLog(lines.hotkey);
  await session.open(mainPageUrl);
  const { value: created } = await session.invoke("create_binding", { input: circleGesture });
  const { value: settings } = await session.invoke("get_settings");
  await session.invoke("save_settings", { settings: { ...settings, onboarded: true } });
  // A key held past the repeat delay on a loaded machine would press the shortcut twice.
  execFileSync("xset", ["r", "off"], { env: desktop.env() });
  await session.open(mainPageUrl);
  const page = new Page(session);
  await page.click("nav button", "Studio");
  await page.waitForText("Draw any gesture");

  await desktop.requestClose(mainTitle);
  await desktop.waitForWindow(mainTitle, { viewable: false });
  await desktop.pressKeys("alt+space");
  await desktop.waitForWindow(hudTitle);
  await trackpad.draw([drawnCircle]);
  await page.until(
    async () => (await session.invoke("list_bindings")).value.find((b) => b.id === created.id)?.use_count === 1,
    "the drawn circle to count as a use of its gesture",
  );
  await desktop.waitForWindow(hudTitle, { viewable: false });

  // Shown again, Studio records: the drawing is scored there, not run.
  await session.invoke("open_main_window");
  await desktop.waitForWindow(mainTitle);
  await trackpad.draw([drawnCircle]);
  await page.waitForText("This would fire.");
  const after = (await session.invoke("list_bindings")).value.find((b) => b.id === created.id);
  assert.equal(after.use_count, 1, "Studio runs nothing");
});
