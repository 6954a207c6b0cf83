// The program as a new user meets it on a stock X11 desktop: Debian's openbox with its own
// configuration, which holds Alt+Space (the default shortcut) for its window menu, and no
// trackpad the program can read. The status says the shortcut is not active and why; a
// shortcut saved instead works; its overlay then says why nothing can be drawn, goes away on
// its own after the lapse of an unused arm, and a pause takes it down at once.
//
// With GLIDEMARK_E2E_SCREENSHOTS=1 it saves the overlay without a trackpad.
import assert from "node:assert/strict";
import { test } from "node:test";

import { startDesktop } from "../lib/desktop.js";
import { sessionPages } from "../lib/pages.js";
import { hudTitle, lines } from "../lib/program.js";
import { PROGRAM_WAIT_MS } from "../lib/waits.js";
import { mainPageUrl, startSession } from "../lib/webdriver.js";

const ARM_LAPSE_MS = 6000;
const taken =
  "Alt+Space isn't active because another program (often the window manager) holds it; choose another shortcut.";

test("under a window manager holding Alt+Space the status says so, a saved shortcut works and its overlay says there is no trackpad", async (t) => {
  const desktop = await startDesktop(t);
  await desktop.windowManager();
  const session = await startSession(desktop);
  await session.waitForLog(lines.hotkeyTaken, 20000);
  assert.doesNotMatch(session.log(), /Binding '.*' failed!/, "keybinder's own warning is not written");
  await session.open(mainPageUrl);

  const before = (await session.invoke("get_status")).value;
  assert.equal(before.hotkey_error, taken);
  assert.equal(before.capture_error, "no multitouch devices found");

  const { value: settings } = await session.invoke("get_settings");
  const saved = await session.invoke("save_settings", { settings: { ...settings, hotkey: "ctrl+shift+g" } });
  assert.equal(saved.value?.hotkey, "ctrl+shift+g", JSON.stringify(saved));
  assert.equal((await session.invoke("get_status")).value.hotkey_error, null);

  const pages = await sessionPages(session);
  const hudText = () => pages.inHud(() => session.run("arguments[0](document.body.innerText)"));
  await desktop.pressKeys("ctrl+shift+g");
  await desktop.waitForWindow(hudTitle);
  const shown = await hudText();
  assert.match(shown, /No trackpad to draw on/);
  assert.match(shown, /no multitouch devices found/i);
  assert.doesNotMatch(shown, /Draw your gesture/);
  if (process.env.GLIDEMARK_E2E_SCREENSHOTS) await desktop.screenshot("overlay-without-trackpad");
  // Nothing else takes it down: it goes on its own.
  await desktop.waitForWindow(hudTitle, { viewable: false, timeout: ARM_LAPSE_MS + PROGRAM_WAIT_MS });

  await desktop.pressKeys("ctrl+shift+g");
  await desktop.waitForWindow(hudTitle);
  await pages.inMain(() => session.invoke("set_paused", { paused: true }));
  await desktop.waitForWindow(hudTitle, { viewable: false });
  await desktop.pressKeys("ctrl+shift+g");
  assert.equal((await session.invoke("get_status")).value.paused, true);
});
