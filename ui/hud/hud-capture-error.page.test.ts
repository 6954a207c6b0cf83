import { expect, it } from "vitest";
import { distPage, usePage } from "../testing/browser";
import { status } from "../testing/main-window";

const unreadable = 'The touchpad can\'t be read. Add your user to the "input" group, then log out and back in.';

const page = usePage(() => distPage("hud.html"), {
  replies: { get_status: { ok: { ...status, capture_ok: false, capture_error: unreadable } } },
});

it("without a trackpad shows what the user should do instead of the invitation to draw", async () => {
  await expect.poll(() => page().evaluate(() => window.__fakeShell.listenerCount())).toBe(10);
  await page().evaluate(() => window.__fakeShell.emit("hud:armed"));
  await page().getByText("No trackpad to draw on").waitFor();
  expect(await page().getByText(unreadable).isVisible()).toBe(true);
  expect(await page().getByText("Draw your gesture").count()).toBe(0);
  await page().evaluate(() => window.__fakeShell.emit("hud:cancel"));
  await page().getByText("No trackpad to draw on").waitFor({ state: "detached" });
});
