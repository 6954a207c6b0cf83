// A first day with the real program, as a user has it: onboarding on an empty data folder, a
// gesture made with the mouse and real keys, practice in the studio, the theme and the shortcut
// changed, a backup exported to the download folder and imported again, then quit from the
// settings screen. What the screens showed is what the database holds afterwards.
import assert from "node:assert/strict";
import { existsSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";

import { readDatabase } from "../lib/database.js";
import { startDesktop } from "../lib/desktop.js";
import { createGesture, dialog, openMainPage, recordChord, surface, waitForCards } from "../lib/journeys.js";
import { circlePoints, zedPoints } from "../lib/page.js";
import { hudTitle } from "../lib/program.js";

const shots = Boolean(process.env.GLIDEMARK_E2E_SCREENSHOTS);
const undo = { name: "Undo", summary: "Ctrl+Shift+Z" };
const undoAction = { type: "keybind", keys: ["ctrl", "shift", "z"] };

test("onboarding, a gesture, the studio, settings and a backup, then quit", async (t) => {
  const desktop = await startDesktop(t);
  const downloads = desktop.home.useDownloadFolder();
  const { session, page } = await openMainPage(desktop);

  // Onboarding: welcome, then Input Monitoring as this machine reports it (no touchpad here,
  // so not granted), then the practice circle.
  await page.waitForText("Draw a shape.");
  if (shots) await desktop.screenshot("journey-welcome");
  await page.click("button", "Get started");
  await page.waitForText("One permission");
  const { value: status } = await session.invoke("get_status");
  assert.notEqual(status.permissions.input_monitoring, "granted");
  // What it means and what to do, and a check that answers at once with the same.
  const meaning =
    status.permissions.input_monitoring === "denied"
      ? 'The touchpad can\'t be read. Add your user to the "input" group, then log out and back in.'
      : "No touchpad was found. Connect one, then check again.";
  await page.waitForText(meaning);
  await page.click("button", "Check again");
  await page.find("button", "Check again");
  await page.waitForText(meaning);
  await page.click("button", "Skip for now");

  await page.waitForText("Try it — draw a circle");
  await page.draw(surface, circlePoints());
  await page.waitForText("That's it.");
  if (shots) await desktop.screenshot("journey-practice-circle");
  await page.click("button", "Make my first gesture");

  // The editor opens for a first gesture.
  await createGesture(page, desktop, { shape: zedPoints(), chord: "ctrl+shift+z", shownChord: "Ctrl+Shift+Z", name: undo.name });
  await waitForCards(page, [undo]);

  // The studio: two clean attempts at it in a row.
  await page.click("nav button", "Studio");
  await page.click("button", `Practise ${undo.name}`);
  for (const attempt of [1, 2]) {
    await page.draw(surface, zedPoints());
    await page.waitForText("Clean match");
    await page.waitForText(attempt === 1 ? "This would fire." : "2 in a row");
  }
  if (shots) await desktop.screenshot("journey-studio");
  // Drawn freely, the shape is recognised among all gestures.
  await page.click("select option", "Match any gesture");
  await page.waitForText("Drawing will be matched against all 1 enabled gestures.");
  await page.draw(surface, zedPoints());
  await page.waitForText("This would fire.");
  // The result names the gesture and what it would do, in the recogniser's own words.
  await page.find(".plate .font-semibold", undo.name);
  await page.waitForText("Ctrl+Shift+Z");

  // Settings: dark, and a new shortcut recorded with real keys, which then arms a drawing.
  await page.click("nav button", "Settings");
  await page.click("button", "Dark");
  await page.waitFor(`document.documentElement.dataset.theme === "dark"`, "the dark theme");
  await recordChord(page, desktop, "Alt+Space", "ctrl+shift+g", "Ctrl+Shift+G");
  await page.waitForText("Currently Ctrl+Shift+G");
  await desktop.pressKeys("ctrl+shift+g");
  await desktop.waitForWindow(hudTitle);
  await desktop.pressKeys("ctrl+shift+g");
  await desktop.waitForWindow(hudTitle, { viewable: false });

  // Export lands in the download folder; importing that file adds its gesture again.
  await page.click("button", "Export");
  await page.waitForText("Saved to ~/Downloads/glidemark-gestures.json");
  const backup = join(downloads, "glidemark-gestures.json");
  await page.until(() => existsSync(backup), `the backup in ${downloads}`);
  const exported = JSON.parse(readFileSync(backup, "utf8"));
  assert.equal(exported.version, 1);
  // It holds every gesture's command: the user's alone, as the database is.
  await page.until(() => (statSync(backup).mode & 0o777) === 0o600, "the backup readable by the user alone");
  assert.deepEqual(exported.bindings.map((b) => [b.name, b.action]), [[undo.name, undoAction]]);
  // A second export keeps the first file and comes next to it.
  await page.click("button", "Export");
  const second = join(downloads, "glidemark-gestures (1).json");
  await page.until(() => existsSync(second), `the second backup in ${downloads}`);
  await page.waitForText("Saved to ~/Downloads/glidemark-gestures (1).json");
  assert.deepEqual(JSON.parse(readFileSync(backup, "utf8")), exported);

  await page.until(async () => {
    const chooser = await page.find("input[type=file]", "Backup file");
    await session.call("choosing the backup", chooser.sendKeys(backup));
    return true;
  }, "choosing the backup");
  await page.waitForText("Imported 1 gesture");
  await page.click("nav button", "Gestures");
  await waitForCards(page, [undo, undo]);
  if (shots) await desktop.screenshot("journey-gestures-dark");

  // Quit from the settings screen, after its confirmation.
  await page.click("nav button", "Settings");
  await page.click("button", "Quit");
  await page.waitForText("Quit Glidemark?");
  await page.click(`${dialog} button`, "Quit").catch(() => {}); // the exit may cut the click off
  assert.deepEqual(await session.waitForExit(), { code: 0 });

  const stored = await readDatabase(desktop.home.databaseFile);
  const settings = JSON.parse(stored.state.settings);
  assert.deepEqual([settings.onboarded, settings.theme, settings.hotkey], [true, "dark", "ctrl+shift+g"]);
  assert.deepEqual(
    stored.bindings.map((b) => [b.name, b.action, b.enabled]),
    [[undo.name, undoAction, true], [undo.name, undoAction, true]],
  );
  const [imported, original] = stored.bindings;
  assert.deepEqual(imported.points, original.points, "the imported copy has the drawn shape");
  assert.equal(original.use_count, 0, "practice runs nothing and counts nothing");
});
