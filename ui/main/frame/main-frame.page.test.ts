import { expect, it } from "vitest";
import { distPage, openPage, useBrowser } from "../../testing/browser";
import { circle, emit, reply, sentOf, settings, startReplies, status, zed } from "../../testing/main-window";

const browser = useBrowser();
const open = (replies = startReplies()) => openPage(browser(), distPage("index.html"), { replies }).then((o) => o.page);

it("loads the list, follows the native side's events, and raises a failed action's toast", async () => {
  const page = await open(startReplies({ list_bindings: { ok: [circle] } }));
  await page.getByText("Circle").waitFor();
  expect(await page.getByRole("button", { name: "Gestures" }).getAttribute("aria-current")).toBe("page");

  await reply(page, "list_bindings", { ok: [zed, circle] });
  await emit(page, "bindings:changed");
  await page.getByText("Zed").waitFor();

  await emit(page, "action:failed", "Permission denied.");
  const toast = page.locator("[data-sonner-toast]");
  await toast.getByText("That gesture didn't run").waitFor();
  expect(await toast.getByText("Permission denied.").count()).toBe(1);
  await page.close();
});

it("shows the resume button while paused, and resumes from the rail", async () => {
  const page = await open();
  const resume = page.getByRole("button", { name: "Resume gestures" });
  await page.getByRole("button", { name: "Studio" }).waitFor();
  expect(await resume.count()).toBe(0);

  // Paused from the tray.
  await reply(page, "get_status", { ok: { ...status, paused: true } });
  await emit(page, "status:changed");
  await resume.waitFor();

  await reply(page, "get_status", { ok: status });
  await resume.click();
  await resume.waitFor({ state: "detached" });
  expect(await sentOf(page, "set_paused")).toEqual([{ paused: false }]);
  await page.close();
});

it("shows the shortcut's keys on the trigger badge, a warning while it is not active, and the finger count otherwise", async () => {
  const page = await open(startReplies({ get_settings: { ok: { ...settings, hotkey: "ctrl+shift+g" } } }));
  const badge = page.getByTestId("trigger-badge");
  await expect.poll(() => badge.textContent()).toBe("Ctrl+Shift+G");
  expect(await badge.getAttribute("data-warning")).toBeNull();
  await badge.focus();
  await page.getByRole("tooltip").getByText("Press Ctrl+Shift+G to draw").waitFor();

  // The registration failed: the badge warns, and its tip says why and what to do.
  const taken = "Ctrl+Shift+G isn't active because another program (often the window manager) holds it; choose another shortcut.";
  await reply(page, "get_status", { ok: { ...status, hotkey_error: taken } });
  await emit(page, "status:changed");
  await expect.poll(() => badge.getAttribute("data-warning")).toBe("true");
  await badge.blur();
  await badge.focus();
  await page
    .getByRole("tooltip")
    .getByText(`${taken} Record one in Settings.`)
    .waitFor();
  await page.close();

  const fingers = await open(
    startReplies({
      get_settings: { ok: { ...settings, trigger: "fingers", finger_count: 4 } },
      get_status: { ok: { ...status, hotkey_error: "\"alt+\" isn't a shortcut Glidemark understands." } },
    }),
  );
  await expect.poll(() => fingers.getByTestId("trigger-badge").textContent()).toBe("4");
  // The shortcut does nothing with the finger trigger, so its trouble is no warning here.
  expect(await fingers.getByTestId("trigger-badge").getAttribute("data-warning")).toBeNull();
  await fingers.close();
});

it("shows the start-up error screen when the settings cannot be read, and starts on Try again", async () => {
  const page = await open(startReplies({ get_settings: { error: "database is locked" } }));
  await page.getByRole("heading", { name: "Glidemark couldn't start" }).waitFor();
  expect(await page.getByText("database is locked").count()).toBe(1);
  expect(await page.locator("[data-sonner-toaster]").count()).toBe(0);

  await reply(page, "get_settings", { ok: settings });
  await page.getByRole("button", { name: "Try again" }).click();
  await page.getByRole("navigation", { name: "Screens" }).waitFor();
  expect((await sentOf(page, "list_bindings")).length).toBe(2);
  await page.close();
});

it("follows the system's appearance only while the theme is system", async () => {
  const page = await open(startReplies({ get_settings: { ok: { ...settings, theme: "system" } } }));
  await page.emulateMedia({ colorScheme: "light" });
  await page.getByRole("navigation", { name: "Screens" }).waitFor();
  const theme = () => page.evaluate(() => document.documentElement.dataset.theme);
  await page.emulateMedia({ colorScheme: "dark" });
  await expect.poll(theme).toBe("dark");
  await page.emulateMedia({ colorScheme: "light" });
  await expect.poll(theme).toBe("light");

  await page.getByRole("button", { name: "Settings" }).click();
  await page.getByRole("button", { name: "Dark" }).click();
  await expect.poll(theme).toBe("dark");
  await page.emulateMedia({ colorScheme: "light" });
  await page.waitForTimeout(200);
  expect(await theme()).toBe("dark");
  await page.close();
});

it("ends the Studio's recording session when another tab is chosen", async () => {
  const page = await open();
  await page.getByRole("button", { name: "Studio" }).click();
  await page.getByRole("heading", { name: "Studio" }).waitFor();
  await expect.poll(() => sentOf(page, "start_recording")).toHaveLength(1);
  await page.getByRole("button", { name: "Gestures" }).click();
  await expect.poll(() => sentOf(page, "stop_recording")).toEqual([{ session: 3 }]);
  await page.close();
});
