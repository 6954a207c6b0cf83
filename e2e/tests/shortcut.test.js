// Shortcuts saved in the settings arm a drawing when pressed on the keyboard, whatever modifiers
// they hold.
import assert from "node:assert/strict";
import { test } from "node:test";

import { startDesktop } from "../lib/desktop.js";
import { openMainPage } from "../lib/journeys.js";
import { hudTitle } from "../lib/program.js";

test("a shortcut saved in settings arms a drawing, with Shift in it as without", async (t) => {
  const desktop = await startDesktop(t);
  const { session } = await openMainPage(desktop);
  const { value: settings } = await session.invoke("get_settings");
  for (const hotkey of ["shift+f7", "ctrl+shift+g", "alt+shift+1", "ctrl+alt+g"]) {
    const saved = await session.invoke("save_settings", { settings: { ...settings, hotkey } });
    assert.equal(saved.value?.hotkey, hotkey, JSON.stringify(saved));
    await desktop.pressKeys(hotkey);
    await desktop.waitForWindow(hudTitle);
    await desktop.pressKeys(hotkey);
    await desktop.waitForWindow(hudTitle, { viewable: false });
  }
});
