// A main window the user closed records nothing: closed on Studio, which holds a recording
// session while it is shown, the program is back to ordinary gestures (the shortcut arms the
// overlay and a drawing on the played trackpad runs its gesture); shown again, Studio takes the
// trackpad's drawings once more.
import assert from "node:assert/strict";
import { test } from "node:test";

import { startDesktop } from "../lib/desktop.js";
import { circleGesture, drawnCircle } from "../lib/drawings.js";
import { startPlayed } from "../lib/journeys.js";
import { hudTitle, mainTitle } from "../lib/program.js";

test("closed on Studio, the shortcut arms and a drawing runs its gesture; shown again, Studio records", async (t) => {
  const desktop = await startDesktop(t);
  const { trackpad, session, page, created } = await startPlayed(desktop, { gesture: circleGesture });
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
