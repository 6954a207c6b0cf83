import type { Page } from "playwright-core";
import { expect, it } from "vitest";
import { distPage, openPage, useBrowser } from "../../testing/browser";
import { recordCanvasDrawing, type DrawOp } from "../../testing/harness/canvas-recorder";
import { focusedName, tabTo } from "../../testing/keyboard";
import { reply, sentOf, settings, startReplies, status } from "../../testing/main-window";
import { dragOnCanvas } from "../../testing/mouse";
import { cssAnimations, finishAnimations } from "../../testing/waiting-animations";

declare global {
  interface Window {
    __draws: DrawOp[];
  }
}

const browser = useBrowser();
const firstStart = (over = {}) =>
  startReplies({ get_settings: { ok: { ...settings, onboarded: false } }, list_bindings: { ok: [] }, ...over });
const notGranted = { ...status, permissions: { input_monitoring: "unknown", accessibility: "unknown", required: true } };

it("goes from the welcome through the practice circle to the editor for a first gesture", async () => {
  const { page } = await openPage(browser(), distPage("index.html"), {
    replies: firstStart({ get_status: { ok: notGranted }, score_shapes: { ok: 0.83 } }),
  });
  page.setDefaultTimeout(8000);
  await page.getByRole("heading", { name: /Draw a shape\./ }).waitFor();
  expect(await page.getByRole("navigation", { name: "Screens" }).count()).toBe(0);
  await page.getByRole("button", { name: "Get started" }).click();
  await page.getByRole("heading", { name: "One permission" }).waitFor();
  await page.getByRole("button", { name: "Skip for now" }).click();

  await page.getByRole("heading", { name: "Try it — draw a circle" }).waitFor();
  expect(await page.getByText("Press Alt+Space anywhere to draw once you're set up").count()).toBe(1);
  await dragOnCanvas(page, 12);
  await page.getByRole("heading", { name: "That's it." }).waitFor();
  const [shapes] = await sentOf(page, "score_shapes");
  expect(shapes).toMatchObject({ rotationInvariant: true });

  await page.getByRole("button", { name: "Make my first gesture" }).click();
  await page.getByRole("dialog", { name: "New gesture" }).waitFor();
  expect(await sentOf(page, "save_settings")).toEqual([{ settings: { ...settings, onboarded: true } }]);
  // The frame behind the dialog is hidden from assistive technology, so it is found by its label.
  expect(await page.locator('nav button[aria-label="Gestures"]').getAttribute("aria-current")).toBe("page");
  await page.close();
});

it("goes straight to the demo when the access is granted, and Skip to my gestures opens the editor", async () => {
  const { page } = await openPage(browser(), distPage("index.html"), { replies: firstStart() });
  await page.getByRole("button", { name: "Get started" }).click();
  await page.getByRole("button", { name: "Skip to my gestures" }).click();
  await page.getByRole("dialog", { name: "New gesture" }).waitFor();
  await page.close();
});

it("gives each new step's heading the focus, so the keyboard goes on from there", async () => {
  const { page } = await openPage(browser(), distPage("index.html"), { replies: firstStart({ get_status: { ok: notGranted } }) });
  await tabTo(page, "Get started");
  await page.keyboard.press("Enter");
  await expect.poll(() => focusedName(page)).toBe("One permission");
  expect(await page.evaluate(() => document.activeElement!.tagName)).toBe("H1");
  await page.keyboard.press("Tab");
  expect(await focusedName(page)).toBe("Check again");
  await tabTo(page, "Skip for now");
  await page.keyboard.press("Enter");
  await expect.poll(() => focusedName(page)).toBe("Try it — draw a circle");
  await page.close();
});

it("moves on by itself once Check again has been answered and the access reads granted", async () => {
  const { page } = await openPage(browser(), distPage("index.html"), {
    replies: firstStart({ get_status: { ok: notGranted }, request_permission: { ok: status.permissions } }),
  });
  await page.getByRole("button", { name: "Get started" }).click();
  await page.getByText("No touchpad was found. Connect one, then check again.").waitFor();
  await reply(page, "get_status", { ok: status });
  await page.getByRole("button", { name: "Check again" }).click();
  await page.getByText("Granted — you're all set.").waitFor();
  await page.getByRole("heading", { name: "Try it — draw a circle" }).waitFor();
  expect(await sentOf(page, "request_permission")).toEqual([{ which: "input_monitoring" }]);
  await page.close();
});

it("takes a double click on Check again and on the finish button as one request each", async () => {
  const { page } = await openPage(browser(), distPage("index.html"), {
    replies: firstStart({ get_status: { ok: notGranted }, request_permission: { hold: true }, save_settings: { hold: true } }),
  });
  const doubleClick = async (name: string) => {
    const box = (await page.getByRole("button", { name }).boundingBox())!;
    await page.mouse.dblclick(box.x + box.width / 2, box.y + box.height / 2);
  };
  await page.getByRole("button", { name: "Get started" }).click();
  await page.getByRole("heading", { name: "One permission" }).waitFor();
  await doubleClick("Check again");
  // Busy from the click on, not from the answer.
  await expect.poll(() => page.getByRole("button", { name: "Check again" }).isDisabled()).toBe(true);
  await page.evaluate(() => window.__fakeShell.settle("request_permission", { ok: null }));
  expect(await sentOf(page, "request_permission")).toEqual([{ which: "input_monitoring" }]);

  await page.getByRole("button", { name: "Skip for now" }).click();
  await doubleClick("Skip to my gestures");
  await expect.poll(() => page.getByRole("button", { name: "Skip to my gestures" }).isDisabled()).toBe(true);
  expect(await sentOf(page, "save_settings")).toHaveLength(1);
  await page.close();
});

it("says what to do about an unreadable touchpad, and offers only a check that answers at once", async () => {
  const denied = { ...status, permissions: { input_monitoring: "denied", accessibility: "granted", required: true } };
  const sentence = 'The touchpad can\'t be read. Add your user to the "input" group, then log out and back in.';
  const { page } = await openPage(browser(), distPage("index.html"), {
    replies: firstStart({ get_status: { ok: denied }, request_permission: { error: "The touchpad still can't be read." } }),
  });
  await page.getByRole("button", { name: "Get started" }).click();
  await page.getByRole("heading", { name: "One permission" }).waitFor();
  expect(await page.getByRole("status").filter({ hasText: sentence }).count()).toBe(1);
  expect(await page.getByRole("button", { name: /Allow|Settings/ }).count()).toBe(0);
  expect(await page.getByText(/macOS|Mac\b/).count()).toBe(0);

  // The answer replaces the standing sentence and the status is read again at once.
  const reads = (await sentOf(page, "get_status")).length;
  await page.getByRole("button", { name: "Check again" }).click();
  await page.getByText("The touchpad still can't be read.").waitFor();
  expect(await page.getByRole("button", { name: "Check again" }).isEnabled()).toBe(true);
  expect((await sentOf(page, "get_status")).length).toBe(reads + 1);
  await page.close();
});

it("says when the shortcut is not active and asks for another one", async () => {
  const taken = "Alt+Space isn't active because another program (often the window manager) holds it; choose another shortcut.";
  const { page } = await openPage(browser(), distPage("index.html"), {
    replies: firstStart({ get_status: { ok: { ...status, hotkey_error: taken } } }),
  });
  await page.getByRole("button", { name: "Get started" }).click();
  await page.getByText(`${taken} You can record one in Settings once you're set up.`).waitFor();
  expect(await page.getByText("Press Alt+Space anywhere to draw once you're set up").count()).toBe(0);
  await page.close();
});

it("stays on the onboarding when finishing cannot be saved", async () => {
  const { page } = await openPage(browser(), distPage("index.html"), {
    replies: firstStart({ save_settings: { error: "disk I/O error" } }),
  });
  await page.getByRole("button", { name: "Get started" }).click();
  await page.getByRole("button", { name: "Skip to my gestures" }).click();
  await expect.poll(() => sentOf(page, "save_settings")).toHaveLength(1);
  expect(await page.getByRole("button", { name: "Skip to my gestures" }).isVisible()).toBe(true);
  expect(await page.getByRole("dialog").count()).toBe(0);
  await page.close();
});

it("turns the practice circle positive when it passes, also while the trackpad is listening", async () => {
  const { page } = await openPage(browser(), distPage("index.html"), { replies: firstStart({ score_shapes: { ok: 0.83 } }) }, (p) =>
    p.addInitScript({ content: `window.__draws = []; (${recordCanvasDrawing})(window.__draws);` }),
  );
  await page.getByRole("button", { name: "Get started" }).click();
  await page.getByText("Listening").waitFor();
  await dragOnCanvas(page, 12);
  await page.getByRole("heading", { name: "That's it." }).waitFor();
  expect(await page.getByText("Listening").count()).toBe(1);
  // The trail's last repaint, dimmed under the score: its longest segment runs at full heat, in
  // the tone's own colour, the light theme's positive 22 128 88 (the accent's hot end is 255 214 150).
  const lastRepaintPositive = () =>
    page.evaluate(() => {
      const trail = window.__draws.filter((o) => o.layer === "trail");
      const repaint = trail.slice(trail.map((o) => o.op).lastIndexOf("clear") + 1);
      return repaint.some((o) => o.color === "#168058" || o.color?.startsWith("rgba(22, 128, 88,"));
    });
  await expect.poll(lastRepaintPositive).toBe(true);
  await page.close();
});

// A person's double click: two presses at one place, 100 to 300 ms apart, the second counted as
// the second click of the pair.
async function doubleClickAt(page: Page, box: { x: number; y: number; width: number; height: number }, gapMs: number) {
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  await page.mouse.move(x, y);
  await page.mouse.down({ clickCount: 1 });
  await page.mouse.up({ clickCount: 1 });
  await page.waitForTimeout(gapMs);
  await page.mouse.down({ clickCount: 2 });
  await page.mouse.up({ clickCount: 2 });
}

it.each([
  { button: "Skip to my gestures", width: 1040, height: 720, drawFirst: false, gapMs: 120 },
  { button: "Make my first gesture", width: 880, height: 600, drawFirst: true, gapMs: 250 },
])(
  "opens an untouched editor when $button is double-clicked at $width × $height",
  async ({ button, width, height, drawFirst, gapMs }) => {
    const { page } = await openPage(browser(), distPage("index.html"), { replies: firstStart({ score_shapes: { ok: 0.83 } }) });
    await page.setViewportSize({ width, height });
    await page.getByRole("button", { name: "Get started" }).click();
    await page.getByRole("heading", { name: "Try it — draw a circle" }).waitFor();
    if (drawFirst) {
      await dragOnCanvas(page, 12);
      await page.getByRole("heading", { name: "That's it." }).waitFor();
    }
    const finish = page.getByRole("button", { name: button });
    // The step has settled where the pointer will find it.
    await expect.poll(() => finish.evaluate((e) => getComputedStyle(e.closest("[style]")!).opacity)).toBe("1");
    await doubleClickAt(page, (await finish.boundingBox())!, gapMs);

    const editor = page.getByRole("dialog", { name: "New gesture" });
    await editor.waitFor();
    // Wait out the panel's entrance, then look: nothing inside it took the second click.
    await page.waitForTimeout(400);
    expect(await editor.getByRole("button", { name: "Continue" }).isDisabled()).toBe(true);
    await editor.getByRole("button", { name: "Use the Circle shape" }).click();
    await editor.getByRole("button", { name: "Continue" }).click();
    // The circle's own action, not the Caret's volume.
    expect(await editor.getByRole("combobox", { name: "System action" }).inputValue()).toBe("mission_control");
    await page.close();
  },
);

it("bobs the welcome's shape a few cycles by transform only, and again when the window takes the focus", async () => {
  const { page } = await openPage(browser(), distPage("index.html"), { replies: firstStart() });
  await page.getByRole("button", { name: "Get started" }).waitFor();
  const bobs = async () => (await cssAnimations(page)).filter((a) => a.name === "bob");
  const [bob] = await bobs();
  expect(bob).toMatchObject({ properties: ["transform"], state: "running" });
  expect(bob.endMs).toBeLessThanOrEqual(8000);
  await finishAnimations(page);
  expect((await bobs()).map((a) => a.state)).toEqual(["finished"]);
  await page.evaluate(() => window.dispatchEvent(new Event("focus")));
  expect((await bobs()).map((a) => a.state)).toEqual(["running"]);
  await page.close();
});
