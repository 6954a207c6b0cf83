// What the real program shows is what happened, in one start with the played trackpad, the
// tray as a panel reads it, and the main window and the overlay under WebDriver:
// - a drawn gesture whose action fails: the overlay's card says it matched but its action
//   failed, with the action's own error, and stays up past the usual moment to be read;
// - the gestures screen, left open, counts each such use as it happens;
// - the tray's title follows a pause and a resume from the main window (the settings switch,
//   the rail's resume button);
// - export says where the file went, and says why when the download folder is read-only.
//
// With GLIDEMARK_E2E_SCREENSHOTS=1 it saves the failed-action card and the export toasts in
// both themes.
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { chmodSync, existsSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";

import { startDesktop } from "../lib/desktop.js";
import { Page } from "../lib/page.js";
import { sessionPages } from "../lib/pages.js";
import { hudTitle, lines, tooltips } from "../lib/program.js";
import { createTrackpad, pathPoints } from "../lib/trackpad.js";
import { mainPageUrl, startSession } from "../lib/webdriver.js";

const screenshots = Boolean(process.env.GLIDEMARK_E2E_SCREENSHOTS);
const WAIT_MS = 15000;

const circle = (count, cx, cy, r) =>
  pathPoints(count, (t) => ({ x: cx + r * Math.cos(2 * Math.PI * t), y: cy + r * Math.sin(2 * Math.PI * t) }));
const failing = {
  name: "List the void",
  points: circle(32, 0.5, 0.5, 0.3),
  breaks: [],
  // An action that fails at once, so that its failure is known while the result is up however
  // loaded the machine is (a command's failure takes its shell's start and a quarter second).
  action: { type: "keybind", keys: ["nosuchkey"] },
  threshold: 0.8,
  rotation_invariant: false,
};
const drawnCircle = circle(40, 0.45, 0.52, 0.2);

// Runs in the overlay's page: its text.
const hudText = "arguments[arguments.length - 1](document.body.innerText)";
// Runs in the overlay's page: from now on it notes when each result and failure arrives and
// when its window is hidden (the shell tells it so), on the page's own clock.
const timingScript = `
  const done = arguments[arguments.length - 1];
  const times = (window.__times = { results: [], failures: [], hidden: [] });
  Promise.all([
    window.__shell.listen("hud:result", () => times.results.push(performance.now())),
    window.__shell.listen("hud:action-failed", () => times.failures.push(performance.now())),
    window.__shell.listen("window:visible", (visible) => visible || times.hidden.push(performance.now())),
  ]).then(() => done(null), (error) => done(String(error)));`;
const timesScript = "arguments[arguments.length - 1](window.__times)";

async function command(session, name, args = {}) {
  const answer = await session.invoke(name, args);
  assert.equal(answer.error, undefined, `${name}: ${answer.error}`);
  return answer.value;
}

async function poll(read, ok, what, log) {
  const deadline = Date.now() + WAIT_MS;
  for (;;) {
    const value = await read();
    if (ok(value)) return value;
    if (Date.now() > deadline) throw new Error(`${what}: not within ${WAIT_MS} ms; last seen ${JSON.stringify(value)}\n${log()}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// Makes `folder` refuse new files, also to root (who writes through permissions): read-only,
// and immutable where the file system allows it. Answers how to undo it.
function refuseWrites(folder) {
  chmodSync(folder, 0o555);
  const immutable = spawnSync("chattr", ["+i", folder]).status === 0;
  const probe = join(folder, ".probe");
  let writable = true;
  try {
    writeFileSync(probe, "");
    rmSync(probe);
  } catch {
    writable = false;
  }
  assert.equal(writable, false, `${folder} could not be made read-only here`);
  return () => {
    if (immutable) execFileSync("chattr", ["-i", folder]);
    chmodSync(folder, 0o755);
  };
}

test("a failed action, the counts after a gesture, the tray's title and the export say what happened", async (t) => {
  const desktop = await startDesktop(t);
  const downloads = desktop.home.useDownloadFolder({ make: true });
  const tray = await desktop.trayWatcher();
  const trackpad = createTrackpad(desktop);
  const session = await startSession(desktop, { devices: "played", env: trackpad.env });
  const log = () => session.log();
  await session.waitForLog(lines.captureReadyOne);
  await session.waitForLog(lines.hotkey);
  await session.open(mainPageUrl);
  await command(session, "create_binding", { input: failing });
  const settings = { ...(await command(session, "get_settings")), onboarded: true, theme: "light" };
  await command(session, "save_settings", { settings });
  // A key held past the repeat delay on a loaded machine would press the shortcut twice.
  execFileSync("xset", ["r", "off"], { env: desktop.env() });
  await session.open(mainPageUrl);
  const page = new Page(session);
  await page.waitForText("0 FIRED");
  const pages = await sessionPages(session);
  assert.equal(await pages.inHud(() => session.run(timingScript)), null);
  await tray.waitForItem();

  // The gesture drawn on the trackpad; the gestures screen stays open, never reloaded.
  const drawFailing = async (theme, fired) => {
    await desktop.pressKeys("alt+space");
    await poll(() => pages.inHud(() => session.run(hudText)), (text) => text.includes("Draw your gesture"), "the armed overlay", log);
    await trackpad.draw([drawnCircle]);
    const text = await poll(
      () => pages.inHud(() => session.run(hudText)),
      (seen) => seen.includes("Matched, but its action failed"),
      "the failed action on the overlay's card",
      log,
    );
    if (screenshots) await desktop.screenshot(`overlay-action-failed-${theme}`);
    assert.match(text, new RegExp(failing.name));
    assert.match(text, /Don't know the key "nosuchkey"/, "the action's own error");
    // Up well past the 0.7 s a match shows for, then gone.
    await desktop.waitForWindow(hudTitle, { viewable: false });
    const times = await poll(
      () => pages.inHud(() => session.run(timesScript)),
      (seen) => seen.hidden.length >= fired,
      "the overlay's page hidden",
      log,
    );
    const [result, failure, hidden] = [times.results, times.failures, times.hidden].map((list) => list[fired - 1]);
    assert.ok(failure >= result && hidden - failure > 3000, `result ${result}, failure ${failure}, hidden ${hidden}`);
    await pages.inMain(() => page.waitForText(`${fired} FIRED`));
    await page.waitForText("LAST JUST NOW");
  };
  await drawFailing("light", 1);
  await pages.inMain(() => command(session, "save_settings", { settings: { ...settings, theme: "dark" } }));
  await drawFailing("dark", 2);

  // The tray follows a pause from the settings screen and a resume from the rail.
  const title = (wanted) => poll(async () => (await tray.item()).Title, (seen) => seen === wanted, `the tray's title ${wanted}`, log);
  await page.click("nav button", "Settings");
  await page.click("button", "Pause gestures");
  await title(tooltips.paused);
  await page.click("button", "Resume gestures");
  await title(tooltips.running);
  await page.click("button", "Pause gestures");
  await title(tooltips.paused);
  await page.click("button", "Pause gestures");
  await title(tooltips.running);

  // Export: refused by a read-only download folder, then saved, in both themes.
  const backup = join(downloads, "glidemark-gestures.json");
  for (const theme of ["dark", "light"]) {
    await page.click("button", theme === "light" ? "Light" : "Dark");
    await page.waitFor(`document.documentElement.dataset.theme === "${theme}"`, `the ${theme} theme`);
    const undo = refuseWrites(downloads);
    try {
      await page.click("button", "Export");
      await page.waitForText("Couldn't save the gestures to ~/Downloads/glidemark-gestures");
      if (screenshots) await desktop.screenshot(`export-failed-${theme}`);
    } finally {
      undo();
    }
    assert.ok(!existsSync(backup), "nothing was written");
    assert.ok(!(await page.text()).includes("Gestures exported"));
    await page.click("button", "Export");
    await page.waitForText("Saved to ~/Downloads/glidemark-gestures.json");
    if (screenshots) await desktop.screenshot(`export-saved-${theme}`);
    assert.equal(JSON.parse(readFileSync(backup, "utf8")).bindings.length, 1);
    rmSync(backup);
    // The toasts go before the next round.
    await page.until(async () => !(await page.text()).includes("Saved to"), "the toasts to go", 20000);
  }
});
