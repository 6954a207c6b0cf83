// Start-up of the real program on a private desktop: its lines, its database, its windows, and
// the ways it ends.
import assert from "node:assert/strict";
import { existsSync, readdirSync, statSync, writeFileSync } from "node:fs";
import { join, relative } from "node:path";
import { test } from "node:test";

import { startDesktop } from "../lib/desktop.js";
import { hudTitle, lines, mainTitle, trayMenu, waitForStartUp } from "../lib/program.js";
import { listenSilently } from "../lib/silent.js";

// Every file below `dir`, as paths relative to it.
function filesBelow(dir) {
  return readdirSync(dir, { recursive: true, withFileTypes: true })
    .filter((entry) => !entry.isDirectory())
    .map((entry) => relative(dir, join(entry.parentPath ?? entry.path, entry.name)));
}

// Every folder below `dir`, as paths relative to it.
function foldersBelow(dir) {
  return readdirSync(dir, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isDirectory())
    .map((entry) => relative(dir, join(entry.parentPath ?? entry.path, entry.name)));
}

// A window that must stay hidden is looked at again after this long.
const SETTLE_MS = 1000;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

test("starts without a trackpad, creates its database, shows main and ends with 0 from the tray", async (t) => {
  const desktop = await startDesktop(t);
  const tray = await desktop.trayWatcher();
  // A desktop session's usual umask, under which a folder made without a mode of its own is
  // readable by everyone.
  const umask = process.umask(0o022);
  t.after(() => process.umask(umask));
  const app = desktop.launch();
  await app.waitForText(lines.captureUnavailable);
  await app.waitForText(lines.hotkey);
  await tray.waitForItem();
  assert.ok(existsSync(desktop.home.databaseFile), "the database file exists");

  const main = await desktop.waitForWindow(mainTitle);
  assert.ok(main.width >= 880 && main.height >= 600, `main is ${main.width} x ${main.height}`);
  const hud = (await desktop.windows()).find((w) => w.title === hudTitle && w.viewable);
  assert.equal(hud, undefined, "the overlay is hidden");

  await tray.click(trayMenu.quit);
  assert.deepEqual(await app.waitForExit(), { code: 0, signal: null });

  // The program's own folders, and the session's runtime folder, hold all it wrote.
  const elsewhere = filesBelow(desktop.home.dir).filter(
    (path) => !path.split("/").includes("com.glidemark.app") && !path.startsWith("runtime/"),
  );
  assert.deepEqual(elsewhere, []);
  // Every folder it made for them (their parents included) is the user's alone; what the
  // libraries make inside those (WebKit's, the GL shader cache) is out of everyone else's reach.
  const inside = (path) => path.split("/").slice(0, -1).includes("com.glidemark.app");
  const modes = foldersBelow(desktop.home.dir)
    .filter((path) => path !== "runtime" && !path.startsWith("runtime/") && !inside(path))
    .map((path) => [path, (statSync(join(desktop.home.dir, path)).mode & 0o777).toString(8)]);
  assert.ok(modes.some(([path]) => path === ".local/share/com.glidemark.app"), "the data folder exists");
  assert.deepEqual(modes.filter(([, mode]) => mode !== "700"), []);
});

test("a session bus that accepts and never answers is waited for a while; then it runs on its own and a second copy stays off its data", async (t) => {
  const desktop = await startDesktop(t);
  const path = join(desktop.scope.folder("silent-bus"), "bus");
  await listenSilently(desktop.scope, { path });
  const env = { DBUS_SESSION_BUS_ADDRESS: `unix:path=${path}` };
  const first = desktop.launch({ env });
  await waitForStartUp(first);
  const lock = join(desktop.home.dataDir, "glidemark.lock");
  assert.ok(
    first.output.stderr.includes(
      "[glidemark] single instance unavailable: the session bus did not answer within 5 seconds; " +
        `this copy holds ${lock} instead, so no second copy runs on its database\n`,
    ),
    first.output.stderr,
  );
  await desktop.waitForWindow(mainTitle);

  const second = desktop.launch({ env });
  assert.deepEqual(await second.waitForExit(20000), { code: 1, signal: null });
  assert.equal(
    second.output.stderr,
    `[glidemark] already running: its main window could not be shown (another copy holds ${lock}, ` +
      "and the session bus did not answer within 5 seconds)\n",
  );
  assert.equal(first.exit, null, "the first keeps running");
});

test("with one trackpad capture is ready", async (t) => {
  const desktop = await startDesktop(t);
  const app = desktop.launch({ devices: "one" });
  await app.waitForText(lines.captureReadyOne);
  await app.waitForText(lines.hotkey);
});

test("with the program's own touchpad reader start-up completes", async (t) => {
  const desktop = await startDesktop(t);
  const app = desktop.launch({ devices: "real" });
  await waitForStartUp(app);
  assert.match(app.output.stderr, /\[glidemark\] capture (ready: \d+ multitouch device\(s\)|unavailable: no multitouch devices found)\n/);
});

test("started at login main stays hidden until the tray opens it", async (t) => {
  const desktop = await startDesktop(t);
  const tray = await desktop.trayWatcher();
  const app = desktop.launch({ args: ["--autostart"] });
  await waitForStartUp(app);
  await tray.waitForItem();
  await sleep(SETTLE_MS);
  await desktop.waitForWindow(mainTitle, { viewable: false, timeout: 0 });

  await tray.click(trayMenu.open);
  await desktop.waitForWindow(mainTitle);
});

test("a second start hands over to the running program and ends with 0, and at login does nothing", async (t) => {
  const desktop = await startDesktop(t);
  const tray = await desktop.trayWatcher();
  const first = desktop.launch();
  await waitForStartUp(first);
  await tray.waitForItem();
  await desktop.waitForWindow(mainTitle);
  await desktop.requestClose(mainTitle);
  await desktop.waitForWindow(mainTitle, { viewable: false });

  const atLogin = desktop.launch({ args: ["--autostart"] });
  assert.deepEqual(await atLogin.waitForExit(), { code: 0, signal: null });
  assert.equal(atLogin.output.stderr, lines.alreadyRunningAtLogin + "\n");
  await sleep(SETTLE_MS);
  await desktop.waitForWindow(mainTitle, { viewable: false, timeout: 0 });

  // Another HOME changes nothing: one instance per session.
  const second = desktop.launch({ home: desktop.makeHome() });
  assert.deepEqual(await second.waitForExit(), { code: 0, signal: null });
  assert.equal(second.output.stderr, lines.alreadyRunning + "\n");
  await desktop.waitForWindow(mainTitle);
  assert.equal(tray.read().filter((m) => m.event === "registered").length, 1, "one tray item");
  assert.equal(first.exit, null, "the first keeps running");
});

test("a database that cannot be opened ends start-up with no tray and no window", async (t) => {
  const desktop = await startDesktop(t);
  const tray = await desktop.trayWatcher();
  const notAFolder = join(desktop.home.dir, "not-a-folder");
  writeFileSync(notAFolder, "");
  const app = desktop.launch({ env: { XDG_DATA_HOME: notAFolder } });
  const exit = await app.waitForExit(20000);
  assert.notEqual(exit.code, 0, "start-up failure is not a success");
  assert.match(app.output.stderr, /unable to open database file/);
  assert.equal(tray.hasItem(), false, "no tray item registered");
  assert.deepEqual((await desktop.windows()).filter((w) => w.viewable), []);
});
