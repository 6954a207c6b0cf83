// The program as a new user meets it on a stock X11 desktop: Debian's openbox with its own
// configuration, which holds Alt+Space (the default shortcut) for its window menu, and no
// trackpad the program can read. The status and Settings say the shortcut is not active and
// why; a shortcut recorded there instead works; its overlay then says why nothing can be drawn,
// lets a click through to another application's window below it without taking that window's
// focus, goes away on its own after the lapse of an unused arm, shows on another workspace too,
// and a pause takes it down at once.
//
// With GLIDEMARK_E2E_SCREENSHOTS=1 it saves Settings with the taken shortcut and after a new one
// was recorded, and the overlay without a trackpad.
import assert from "node:assert/strict";
import { test } from "node:test";

import { clickThroughOverlay, windowBelowOverlay } from "../lib/below-overlay.js";
import { startDesktop } from "../lib/desktop.js";
import { recordChord } from "../lib/journeys.js";
import { Page } from "../lib/page.js";
import { sessionPages } from "../lib/pages.js";
import { hudTitle, lines } from "../lib/program.js";
import { PROGRAM_WAIT_MS } from "../lib/waits.js";
import { mainPageUrl, startSession } from "../lib/webdriver.js";

const shots = Boolean(process.env.GLIDEMARK_E2E_SCREENSHOTS);
const ARM_LAPSE_MS = 6000;
const taken =
  "Alt+Space isn't active because another program (often the window manager) holds it; choose another shortcut.";

test("under a window manager holding Alt+Space Settings says so, a recorded shortcut works and its overlay says there is no trackpad", async (t) => {
  const desktop = await startDesktop(t);
  await desktop.windowManager();
  const session = await startSession(desktop);
  await session.waitForLog(lines.hotkeyTaken, 20000);
  assert.doesNotMatch(session.log(), /Binding '.*' failed!/, "keybinder's own warning is not written");
  await session.open(mainPageUrl);

  const before = (await session.invoke("get_status")).value;
  assert.equal(before.hotkey_error, taken);
  assert.equal(before.capture_error, "no multitouch devices found");

  // Past the first start's onboarding, Settings says it, and a shortcut recorded there with
  // real keys replaces it.
  const { value: settings } = await session.invoke("get_settings");
  await session.invoke("save_settings", { settings: { ...settings, onboarded: true } });
  await session.open(mainPageUrl);
  const page = new Page(session);
  await page.click("nav button", "Settings");
  await page.waitForText(taken);
  if (shots) await desktop.screenshot("settings-shortcut-taken");
  await recordChord(page, desktop, "Alt+Space", "ctrl+shift+g", "Ctrl+Shift+G");
  await page.waitForText("Currently Ctrl+Shift+G");
  await page.until(async () => !(await page.text()).includes(taken), "the taken shortcut's sentence to go");
  assert.equal((await session.invoke("get_status")).value.hotkey_error, null);
  if (shots) await desktop.screenshot("settings-shortcut-recorded");

  const pages = await sessionPages(session);
  const hudText = () => pages.inHud(() => session.run("arguments[0](document.body.innerText)"));
  const below = await windowBelowOverlay(desktop);
  await desktop.pressKeys("ctrl+shift+g");
  await desktop.waitForWindow(hudTitle);
  await clickThroughOverlay(desktop, below);
  const shown = await hudText();
  assert.match(shown, /No trackpad to draw on/);
  assert.match(shown, /no multitouch devices found/i);
  assert.doesNotMatch(shown, /Draw your gesture/);
  if (shots) await desktop.screenshot("overlay-without-trackpad");
  // Nothing else takes it down: it goes on its own.
  await desktop.waitForWindow(hudTitle, { viewable: false, timeout: ARM_LAPSE_MS + PROGRAM_WAIT_MS });

  // On another workspace too.
  await desktop.workspace(1);
  await desktop.pressKeys("ctrl+shift+g");
  await desktop.waitForWindow(hudTitle);
  await pages.inMain(() => session.invoke("set_paused", { paused: true }));
  await desktop.waitForWindow(hudTitle, { viewable: false });
  await desktop.pressKeys("ctrl+shift+g");
  assert.equal((await session.invoke("get_status")).value.paused, true);
});
