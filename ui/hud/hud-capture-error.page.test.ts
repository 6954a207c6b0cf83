import { describe, expect, it } from "vitest";
import { distPage, usePage } from "../testing/browser";
import { status } from "../testing/main-window";

const unreadable = 'The touchpad can\'t be read. Add your user to the "input" group, then log out and back in.';
const noTouchpad = { ...status, capture_ok: false, capture_error: "no multitouch devices found" };
// A device's name is one word with nowhere to break it, several times as long as the panel is wide.
const longWord = `Couldn't open the touchpad ${"SYNA_TouchPad_0x2B31_ELAN0501_".repeat(6)}: no such device.`;

const withError = (error: string) =>
  usePage(() => distPage("hud.html"), { replies: { get_status: { ok: { ...status, capture_ok: false, capture_error: error } } } });

async function armed(page: ReturnType<typeof withError>) {
  await expect.poll(() => page().evaluate(() => window.__fakeShell.listenerCount())).toBe(12);
  await page().evaluate(() => window.__fakeShell.emit("hud:armed"));
  await page().getByText("No trackpad to draw on").waitFor();
}

describe("a capture error", () => {
  const page = withError(unreadable);
  const emit = (event: string) => page().evaluate((name) => window.__fakeShell.emit(name), event);
  const answerStatus = (answer: typeof status) =>
    page().evaluate((ok) => window.__fakeShell.reply("get_status", { ok }), answer);

  it("without a trackpad shows what the user should do instead of the invitation to draw", async () => {
    await armed(page);
    expect(await page().getByText(unreadable).isVisible()).toBe(true);
    expect(await page().getByText("Draw your gesture").count()).toBe(0);
  });

  it("follows the status as touchpads come and go", async () => {
    await expect.poll(() => page().evaluate(() => window.__fakeShell.listenerCount("status:changed"))).toBe(1);
    // A touchpad came: the next arm invites the drawing.
    await answerStatus(status);
    await emit("status:changed");
    await emit("hud:armed");
    await page().getByText("Draw your gesture").waitFor();
    expect(await page().getByText("No trackpad to draw on").count()).toBe(0);

    // It goes while the panel shows: the panel says so at once.
    await answerStatus(noTouchpad);
    await emit("status:changed");
    await page().getByText("No trackpad to draw on").waitFor();
    expect(await page().getByText("No multitouch devices found").isVisible()).toBe(true);
    expect(await page().getByText("Draw your gesture").count()).toBe(0);
    await emit("hud:cancel");
  });
});

describe("a capture error with a word longer than the panel is wide", () => {
  const page = withError(longWord);

  it("wraps inside the drawing surface, so all of it shows", async () => {
    await armed(page);
    const { line, surface, lineHeight } = await page()
      .getByText(longWord)
      .evaluate((element) => ({
        line: element.getBoundingClientRect().toJSON(),
        surface: document.querySelector("canvas")!.getBoundingClientRect().toJSON(),
        lineHeight: parseFloat(getComputedStyle(element).lineHeight),
      }));
    expect(line.left).toBeGreaterThanOrEqual(surface.left);
    expect(line.right).toBeLessThanOrEqual(surface.right);
    expect(line.height).toBeGreaterThan(2 * lineHeight);
  });
});
