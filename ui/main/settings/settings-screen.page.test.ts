import { readFile } from "node:fs/promises";
import { expect, it } from "vitest";
import { distPage, openPage, useBrowser } from "../../testing/browser";
import { emit, reply, sentOf, settings, startReplies, status } from "../../testing/main-window";
import { otherPlatformWords, shownText } from "../../testing/platform-words";

const browser = useBrowser();
async function openSettings(replies = startReplies()) {
  const { page } = await openPage(browser(), distPage("index.html"), { replies });
  await page.getByRole("button", { name: "Settings" }).click();
  await page.getByRole("heading", { name: "Settings" }).waitFor();
  return page;
}
const toastText = (page: Awaited<ReturnType<typeof openSettings>>, text: string) =>
  page.locator("[data-sonner-toast]").getByText(text, { exact: true }).waitFor();

it("saves every change at once as the whole record", async () => {
  const page = await openSettings();
  expect(await page.getByText("Glidemark 1.0.0").count()).toBe(1);

  await page.getByRole("combobox", { name: "Gesture trigger" }).selectOption("fingers");
  // The shortcut row gives way to the finger count at once.
  await page.getByRole("combobox", { name: "Finger count" }).selectOption("4");
  await page.getByText("Draw with 4 fingers anywhere").waitFor();

  const wait = page.getByRole("slider", { name: "Wait between strokes" });
  await wait.focus();
  for (let i = 0; i < 3; i++) await page.keyboard.press("ArrowRight");
  await page.getByRole("button", { name: "Dark" }).click();
  await page.getByRole("switch", { name: "Open at login" }).click();

  const saved = await sentOf(page, "save_settings");
  expect(saved.at(-1)).toEqual({
    settings: { ...settings, trigger: "fingers", finger_count: 4, stroke_end_ms: 150, theme: "dark", launch_at_login: true },
  });
  // One save per change; each key press of the slider is a release.
  expect(saved).toHaveLength(7);
  expect(await page.getByRole("button", { name: "Dark" }).getAttribute("aria-pressed")).toBe("true");
  expect(await page.evaluate(() => document.documentElement.dataset.theme)).toBe("dark");
  await page.close();
});

it("says which finger counts the trackpad can never report", async () => {
  const page = await openSettings(
    startReplies({ get_status: { ok: { ...status, finger_limit: 3 } }, get_settings: { ok: { ...settings, trigger: "fingers", finger_count: 4 } } }),
  );
  const choice = page.getByRole("combobox", { name: "Finger count" });
  expect(await choice.locator("option").allTextContents()).toEqual([
    "Two fingers",
    "Three fingers",
    "Four fingers (not on this trackpad)",
    "Five fingers (not on this trackpad)",
  ]);
  await page.getByText("Your trackpad reports at most 3 fingers, so 4 never start a gesture. Choose 3 or fewer.").waitFor();
  await choice.selectOption("3");
  await page.getByText("Three is usually safe. Four avoids most system swipes.").waitFor();
  await page.close();
});

it("saves a dragged slider once, on release, while the readout follows the drag", async () => {
  const page = await openSettings();
  const slider = page.getByRole("slider", { name: "Default sensitivity" });
  const thumb = (await slider.boundingBox())!;
  await page.mouse.move(thumb.x + thumb.width / 2, thumb.y + thumb.height / 2);
  await page.mouse.down();
  // Past the end of the track: the value stops at the maximum.
  await page.mouse.move(thumb.x + 60, thumb.y + thumb.height / 2, { steps: 5 });
  await page.mouse.move(thumb.x + 300, thumb.y + thumb.height / 2, { steps: 5 });
  expect(await slider.getAttribute("aria-valuetext")).toBe("95%");
  expect(await sentOf(page, "save_settings")).toEqual([]);
  await page.mouse.up();
  await expect.poll(() => sentOf(page, "save_settings")).toEqual([{ settings: { ...settings, threshold: 0.95 } }]);
  await page.close();
});

it("puts the last saved settings back and says why when a save is refused", async () => {
  const page = await openSettings(startReplies({ save_settings: { error: "That shortcut is already taken." } }));
  await page.getByRole("combobox", { name: "Gesture trigger" }).selectOption("fingers");
  await toastText(page, "That shortcut is already taken.");
  expect(await page.getByRole("combobox", { name: "Gesture trigger" }).inputValue()).toBe("hotkey");
  await page.close();
});

it("saves a recorded shortcut, and puts the old one back when the system refuses it", async () => {
  const page = await openSettings();
  const recorder = page.getByRole("button", { name: /Space/ });
  await recorder.click();
  await page.keyboard.press("Meta+Shift+G");
  await expect.poll(() => sentOf(page, "save_settings")).toEqual([{ settings: { ...settings, hotkey: "cmd+shift+g" } }]);
  await page.getByText("Currently Super+Shift+G").waitFor();

  await reply(page, "save_settings", { error: "That shortcut is already taken." });
  await page.getByRole("button", { name: /Super/ }).click();
  await page.keyboard.press("Control+K");
  await toastText(page, "That shortcut is already taken.");
  await page.getByText("Currently Super+Shift+G").waitFor();
  await page.close();
});

// Key events as WebKitGTK sends them: the Super key is a key of its own and not in metaKey.
type KeyInit = { type: string; key: string; code: string; repeat?: boolean };
const keyEvents = (page: Awaited<ReturnType<typeof openSettings>>, ...events: KeyInit[]) =>
  page.evaluate((list: KeyInit[]) => {
    for (const { type, ...init } of list) window.dispatchEvent(new KeyboardEvent(type, { cancelable: true, ...init }));
  }, events);

it("keeps a held Super key while the window re-renders, and saves it with the letter", async () => {
  const page = await openSettings();
  await page.getByRole("button", { name: /Space/ }).click();
  await page.getByText("Press any shortcut…").waitFor();
  await keyEvents(page, { type: "keydown", key: "Super", code: "OSLeft" }, { type: "keydown", key: "Super", code: "OSLeft", repeat: true });
  // A status event while the key is held (gestures paused from the tray) re-renders the screen
  // and hands the recorder a new callback.
  await reply(page, "get_status", { ok: { ...status, paused: true } });
  await emit(page, "status:changed");
  await page.getByRole("button", { name: "Resume gestures" }).waitFor();
  await keyEvents(page, { type: "keydown", key: "g", code: "KeyG" });
  await expect.poll(() => sentOf(page, "save_settings")).toEqual([{ settings: { ...settings, hotkey: "cmd+g" } }]);
  await page.close();
});

it("refuses a shortcut without Ctrl, Alt or Super, says why, and keeps listening", async () => {
  const page = await openSettings();
  await page.getByRole("button", { name: /Space/ }).click();
  await page.getByText("Press any shortcut…").waitFor();
  for (const key of ["k", "Tab", "Enter", "Space", "Shift+K"]) {
    await page.keyboard.press(key);
    await page.getByRole("status").filter({ hasText: "A shortcut needs Ctrl, Alt or Super. Press another." }).waitFor();
  }
  expect(await sentOf(page, "save_settings")).toEqual([]);
  // A function key may stand alone.
  await page.keyboard.press("F7");
  await expect.poll(() => sentOf(page, "save_settings")).toEqual([{ settings: { ...settings, hotkey: "f7" } }]);
  await page.close();
});

it("exports once on a double click, busy until the backup has come", async () => {
  const page = await openSettings(startReplies({ export_config: { hold: true } }));
  await page.getByRole("button", { name: "Export" }).scrollIntoViewIfNeeded();
  const box = (await page.getByRole("button", { name: "Export" }).boundingBox())!;
  await page.mouse.dblclick(box.x + box.width / 2, box.y + box.height / 2);
  await expect.poll(() => page.getByRole("button", { name: "Export" }).isDisabled()).toBe(true);
  expect(await sentOf(page, "export_config")).toEqual([{}]);
  await page.evaluate(() => window.__fakeShell.settle("export_config", { ok: "{}" }));
  await expect.poll(() => page.getByRole("button", { name: "Export" }).isDisabled()).toBe(false);
  await page.close();
});

it("pauses and resumes with the switch, and reads the status again", async () => {
  const page = await openSettings();
  const pause = page.getByRole("switch", { name: "Pause gestures" });
  await reply(page, "get_status", { ok: { ...status, paused: true } });
  await pause.click();
  await expect.poll(() => pause.getAttribute("aria-checked")).toBe("true");
  await page.getByRole("button", { name: "Resume gestures" }).waitFor();
  expect(await sentOf(page, "set_paused")).toEqual([{ paused: true }]);
  expect(await sentOf(page, "save_settings")).toEqual([]);
  await page.close();
});

it("exports a backup as a download, says where it was saved or why not, and imports one from a chosen file", async () => {
  const backup = '{"version":1,"exported_at":1,"bindings":[]}';
  const page = await openSettings(startReplies({ export_config: { ok: backup }, import_config: { ok: 1 } }));
  const [download] = await Promise.all([page.waitForEvent("download"), page.getByRole("button", { name: "Export" }).click()]);
  expect(download.suggestedFilename()).toBe("glidemark-gestures.json");
  expect(await readFile((await download.path())!, "utf8")).toBe(backup);
  // Nothing is claimed until the shell tells what became of the file; a file another page
  // offered is not this one.
  const saved = { name: "glidemark-gestures.json", path: "/home/u/Downloads/glidemark-gestures (1).json", shown: "~/Downloads/glidemark-gestures (1).json" };
  await emit(page, "download:saved", { ...saved, name: "other.json" });
  await page.waitForTimeout(200);
  expect(await page.locator("[data-sonner-toast]").count()).toBe(0);
  await emit(page, "download:saved", saved);
  await toastText(page, "Saved to ~/Downloads/glidemark-gestures (1).json");
  // Heard once: a second report without a new export says nothing.
  await emit(page, "download:failed", { ...saved, error: "Permission denied" });
  await page.waitForTimeout(200);
  expect(await page.locator('[data-sonner-toast][data-type="error"]').count()).toBe(0);
  await page.getByRole("button", { name: "Export" }).click();
  await expect.poll(async () => (await sentOf(page, "export_config")).length).toBe(2);
  await emit(page, "download:failed", { ...saved, shown: "~/Downloads/glidemark-gestures.json", error: "Error opening file: Permission denied" });
  await toastText(page, "Couldn't save the gestures to ~/Downloads/glidemark-gestures.json: Error opening file: Permission denied.");
  expect(await page.getByText("Gestures exported").count()).toBe(0);

  const chooser = page.getByLabel("Backup file");
  expect(await chooser.getAttribute("accept")).toBe("application/json,.json");
  const file = { name: "backup.json", mimeType: "application/json", buffer: Buffer.from(backup) };
  await chooser.setInputFiles(file);
  await toastText(page, "Imported 1 gesture");
  // The same file again still counts as a choice.
  await reply(page, "import_config", { ok: 0 });
  await chooser.setInputFiles(file);
  await toastText(page, "Imported 0 gestures");
  expect(await sentOf(page, "import_config")).toEqual([{ json: backup }, { json: backup }]);

  await reply(page, "import_config", { error: "That doesn't look like a Glidemark backup." });
  await chooser.setInputFiles(file);
  await toastText(page, "That doesn't look like a Glidemark backup.");
  await page.close();
});

it("shows what a missing status leaves: no version, permissions to check, not paused", async () => {
  const page = await openSettings(startReplies({ get_status: { error: "no status" }, request_permission: { ok: status.permissions } }));
  expect(await page.getByText("Glidemark", { exact: true }).count()).toBe(1);
  expect(await page.getByRole("button", { name: "Check again" }).count()).toBe(2);
  expect(await page.getByRole("switch", { name: "Pause gestures" }).getAttribute("aria-checked")).toBe("false");
  await page.close();
});

it("says why a check the user asked for could not be made, and keeps the one at start silent", async () => {
  const cause = "Couldn't check for updates: the update server answered with HTTP status 500.";
  const page = await openSettings(startReplies({ check_for_update: { error: cause } }));
  await expect.poll(() => sentOf(page, "check_for_update")).toHaveLength(1);
  await page.getByRole("button", { name: "Check", exact: true }).waitFor();
  expect(await page.locator("[data-sonner-toast]").count()).toBe(0);

  await page.getByRole("button", { name: "Check", exact: true }).click();
  await toastText(page, cause);
  expect(await page.getByText("is the latest").count()).toBe(0);
  await page.getByRole("button", { name: "Check", exact: true }).waitFor();
  expect(await page.getByRole("button", { name: "Up to date" }).count()).toBe(0);
  await page.close();
});

it("says what each permission's state means here and offers only a check, whose answer it shows", async () => {
  const unreadable = 'The touchpad can\'t be read. Add your user to the "input" group, then log out and back in.';
  const noXTest = "Keys can't be sent: this display doesn't offer XTest. Use an X11 session for gestures that press keys.";
  const page = await openSettings(
    startReplies({
      get_status: { ok: { ...status, permissions: { input_monitoring: "denied", accessibility: "unknown", required: true } } },
      request_permission: { error: "The touchpad still can't be read." },
    }),
  );
  const row = (label: string) => page.locator(".row").filter({ hasText: label });
  await row("Input Monitoring").getByRole("status").filter({ hasText: unreadable }).waitFor();
  expect(await row("Accessibility").getByRole("status").textContent()).toBe(noXTest);
  expect(await page.getByRole("button", { name: /Allow|Open Settings/ }).count()).toBe(0);

  const reads = (await sentOf(page, "get_status")).length;
  await row("Input Monitoring").getByRole("button", { name: "Check again" }).click();
  await row("Input Monitoring").getByText("The touchpad still can't be read.").waitFor();
  expect(await sentOf(page, "request_permission")).toEqual([{ which: "input_monitoring" }]);
  expect((await sentOf(page, "get_status")).length).toBe(reads + 1);

  // Granted once the status says so, with what that means.
  await reply(page, "get_status", { ok: status });
  await emit(page, "status:changed");
  await row("Input Monitoring").getByText("Granted").waitFor();
  expect(await row("Input Monitoring").getByRole("status").textContent()).toBe("Your user can read the touchpad.");
  expect(await row("Accessibility").getByRole("status").textContent()).toBe("This display offers XTest, so keys can be sent.");
  await page.close();
});

it("says when the shortcut is not active and why, and reads the status again after a new one is saved", async () => {
  const taken = "Alt+Space isn't active because another program (often the window manager) holds it; choose another shortcut.";
  const page = await openSettings(
    startReplies({ get_status: { ok: { ...status, hotkey_error: taken } } }),
  );
  const alert = page.getByRole("alert").filter({ hasText: "isn't active" });
  expect(await alert.textContent()).toBe(taken);
  // The foot line does not invite the shortcut that is not active.
  await page.getByText("Record another shortcut above to draw").waitFor();
  expect(await page.getByText("Press Alt+Space anywhere to draw").count()).toBe(0);

  await reply(page, "get_status", { ok: status });
  const reads = (await sentOf(page, "get_status")).length;
  await page.getByRole("button", { name: /Space/ }).click();
  await page.keyboard.press("Control+Shift+G");
  await expect.poll(() => sentOf(page, "save_settings")).toEqual([{ settings: { ...settings, hotkey: "ctrl+shift+g" } }]);
  await alert.waitFor({ state: "detached" });
  expect((await sentOf(page, "get_status")).length).toBe(reads + 1);
  await page.getByText("Currently Ctrl+Shift+G").waitFor();
  await page.getByText("Press Ctrl+Shift+G anywhere to draw").waitFor();
  await page.close();
});

it("says at its foot what to do when no drawing can start, and shows the trigger's own icon", async () => {
  const page = await openSettings(
    startReplies({ get_status: { ok: { ...status, capture_ok: false, capture_error: "no multitouch devices found" } } }),
  );
  const foot = page.getByText("Connect a trackpad to draw");
  await foot.waitFor();
  expect(await foot.locator("svg").count()).toBe(0);
  expect(await page.getByText("anywhere to draw").count()).toBe(0);

  // A touchpad came: the foot invites the drawing, with one icon for the trigger.
  await reply(page, "get_status", { ok: status });
  await emit(page, "status:changed");
  const press = page.getByText("Press Alt+Space anywhere to draw");
  await press.waitFor();
  expect(await press.locator("svg.lucide-keyboard").count()).toBe(1);
  expect(await press.locator("svg").count()).toBe(1);
  await page.getByRole("combobox", { name: "Gesture trigger" }).selectOption("fingers");
  const draw = page.getByText("Draw with 3 fingers anywhere");
  await draw.waitFor();
  expect(await draw.locator("svg.lucide-hand").count()).toBe(1);
  expect(await draw.locator("svg").count()).toBe(1);
  await page.close();
});

it("says nothing of another platform", async () => {
  const page = await openSettings(
    startReplies({ get_status: { ok: { ...status, permissions: { input_monitoring: "unknown", accessibility: "unknown", required: true } } } }),
  );
  await page.getByText("Glidemark for Linux").waitFor();
  expect(await shownText(page.locator("main"))).not.toMatch(otherPlatformWords);
  await page.close();
});

it("checks for an update, offers a newer version, and quits after asking", async () => {
  const page = await openSettings(startReplies({ quit_app: { ok: null }, open_external: { ok: null } }));
  await page.getByRole("button", { name: "Check" }).click();
  await toastText(page, "Glidemark 1.0.0 is the latest");
  await page.getByRole("button", { name: "Up to date" }).waitFor();

  await reply(page, "check_for_update", {
    ok: { latest: "1.1.0", current: "1.0.0", update_available: true, url: "https://glidemark.app/get", notes: "Faster matching" },
  });
  await page.getByRole("button", { name: "Up to date" }).click();
  await page.getByRole("button", { name: "Get 1.1.0" }).click();
  expect(await page.getByText("1.1.0 is out — Faster matching").count()).toBe(1);
  expect(await sentOf(page, "open_external")).toEqual([{ url: "https://glidemark.app/get" }]);

  await page.getByRole("button", { name: "Quit" }).click();
  await page.getByRole("dialog", { name: "Quit Glidemark?" }).getByRole("button", { name: "Quit" }).click();
  await expect.poll(() => sentOf(page, "quit_app")).toEqual([{}]);
  await emit(page, "status:changed");
  await page.close();
});

it("names the shortcut recorder by its label and its keys, and a click on the label starts it", async () => {
  const page = await openSettings();
  const recorder = page.getByRole("button", { name: "Shortcut Alt + Space", exact: true });
  expect(await recorder.count()).toBe(1);
  await page.locator("label", { hasText: "Shortcut" }).click();
  await page.getByRole("button", { name: "Shortcut Press any shortcut…" }).waitFor();
  expect(await page.evaluate(() => document.activeElement?.id)).toBe("shortcut");
  await page.close();
});
