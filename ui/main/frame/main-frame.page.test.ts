import { expect, it } from "vitest";
import { distPage, openPage, useBrowser } from "../../testing/browser";
import { tabTo } from "../../testing/keyboard";
import { binding, circle, emit, reply, sentOf, settings, startReplies, status, zed } from "../../testing/main-window";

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
  // The badge only shows the trigger: an image named by what it shows, whose tip the keyboard
  // reaches and which the tip then describes.
  const badge = page.getByRole("img", { name: "Trigger: Ctrl+Shift+G", exact: true });
  await badge.waitFor();
  expect(await badge.locator("span").allTextContents()).toEqual(["Ctrl", "Shift", "G"]);
  expect(await badge.getAttribute("data-warning")).toBeNull();
  const description = async () => page.locator(`[id="${await badge.getAttribute("aria-describedby")}"]`).textContent();
  await tabTo(page, "Trigger: Ctrl+Shift+G");
  await page.getByRole("tooltip").getByText("Press Ctrl+Shift+G to draw").waitFor();
  expect(await description()).toBe("Press Ctrl+Shift+G to draw");

  // The registration failed: the badge warns, and its tip says why and what to do.
  const taken = "Ctrl+Shift+G isn't active because another program (often the window manager) holds it; choose another shortcut.";
  await reply(page, "get_status", { ok: { ...status, hotkey_error: taken } });
  await emit(page, "status:changed");
  const warning = page.getByRole("img", { name: "Trigger: Ctrl+Shift+G, not active" });
  await expect.poll(() => warning.getAttribute("data-warning")).toBe("true");
  await page.keyboard.press("Shift+Tab");
  await tabTo(page, "Trigger: Ctrl+Shift+G, not active");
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
  const fingerBadge = fingers.getByRole("img", { name: "Trigger: 4 fingers" });
  await expect.poll(() => fingerBadge.textContent()).toBe("4");
  // The shortcut does nothing with the finger trigger, so its trouble is no warning here.
  expect(await fingerBadge.getAttribute("data-warning")).toBeNull();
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

it("shows no toast of a failed list once Try again has loaded it", async () => {
  const page = await open(
    startReplies({ get_settings: { error: "database is locked" }, list_bindings: { error: "database is locked" } }),
  );
  await page.getByRole("heading", { name: "Glidemark couldn't start" }).waitFor();
  await reply(page, "get_settings", { ok: settings });
  await reply(page, "list_bindings", { ok: [circle] });
  await page.getByRole("button", { name: "Try again" }).click();
  await page.getByText("Circle").waitFor();
  await page.waitForTimeout(300);
  expect(await page.locator("[data-sonner-toast]").count()).toBe(0);

  // A list that fails while the screen shows keeps its one toast until a load succeeds.
  await reply(page, "list_bindings", { error: "disk I/O error" });
  await emit(page, "bindings:changed");
  await emit(page, "bindings:changed");
  await page.locator("[data-sonner-toast]").getByText("disk I/O error").first().waitFor();
  expect(await page.locator("[data-sonner-toast]").count()).toBe(1);
  await reply(page, "list_bindings", { ok: [circle] });
  await emit(page, "bindings:changed");
  await expect.poll(() => page.locator("[data-sonner-toast]").count()).toBe(0);
  await page.close();
});

it("leaves nothing waiting for a frame when a hidden window takes fresh lists", async () => {
  // A window in the tray has no animation frames: whatever waits for one stays until it shows.
  // Here the frames stop once the list shows, and the page counts what asks for one after that.
  const { page } = await openPage(browser(), distPage("index.html"), { replies: startReplies({ list_bindings: { ok: [circle] } }) }, (p) =>
    p.addInitScript(() => {
      const page = window as unknown as { __framesAsked: number | null };
      page.__framesAsked = null;
      const frame = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (callback) => {
        if (page.__framesAsked === null) return frame(callback);
        page.__framesAsked += 1;
        return 0;
      };
    }),
  );
  const framesAsked = () => page.evaluate(() => (window as unknown as { __framesAsked: number | null }).__framesAsked);
  await page.getByText("Circle").waitFor();
  await page.evaluate(() => ((window as unknown as { __framesAsked: number }).__framesAsked = 0));
  for (let n = 1; n <= 5; n++) {
    await reply(page, "list_bindings", { ok: [binding("b-circle", "Circle", { use_count: n })] });
    await emit(page, "bindings:changed");
  }
  await expect.poll(() => sentOf(page, "list_bindings").then((calls) => calls.length)).toBe(6);
  await page.waitForTimeout(200);
  expect(await framesAsked()).toBe(0);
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

it("opens a tooltip at once when the pointer moves on from another, as the frame's one provider times them", async () => {
  const page = await open();
  // The tab's tip wraps it; the wrapper carries the tip's state.
  const tip = (name: string) => page.getByRole("button", { name, exact: true }).locator("xpath=..");
  const pointAt = async (name: string) => {
    const box = (await page.getByRole("button", { name, exact: true }).boundingBox())!;
    // In steps, as a hand moves: a pointer that leaves a tab in one jump is taken to be on its
    // way to the tab's tip.
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2, { steps: 8 });
  };
  await page.getByRole("button", { name: "Studio" }).waitFor();
  await pointAt("Gestures");
  await expect.poll(() => tip("Gestures").getAttribute("data-state")).toBe("delayed-open");
  await pointAt("Studio");
  await expect.poll(() => tip("Studio").getAttribute("data-state")).not.toBe("closed");
  expect(await tip("Studio").getAttribute("data-state")).toBe("instant-open");
  await page.close();
});

it("opens each tab at its top, wherever the last one was scrolled to", async () => {
  const many = Array.from({ length: 15 }, (_, i) => binding(`b-${i}`, `Gesture ${i + 1}`));
  const page = await open(startReplies({ list_bindings: { ok: many } }));
  await page.getByText("Gesture 15").waitFor();
  // How far the screen's scrolling area is scrolled down.
  const scrolled = (heading: string) =>
    page.getByRole("heading", { name: heading, exact: true }).evaluate((e) => e.closest(".overflow-y-auto")!.scrollTop);
  const scrollDown = async () => {
    await page.mouse.move(600, 400);
    await page.mouse.wheel(0, 3000);
  };

  await scrollDown();
  await expect.poll(() => scrolled("Gestures")).toBeGreaterThan(200);
  await page.getByRole("button", { name: "Settings" }).click();
  await page.getByRole("heading", { name: "Settings", exact: true }).waitFor();
  expect(await scrolled("Settings")).toBe(0);

  await scrollDown();
  await expect.poll(() => scrolled("Settings")).toBeGreaterThan(200);
  await page.getByRole("button", { name: "Gestures" }).click();
  await page.getByText("Gesture 15").waitFor();
  expect(await scrolled("Gestures")).toBe(0);
  await page.close();
});
