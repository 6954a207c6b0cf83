// The overlay's page in a window that starts hidden, as the program's overlay window does: an
// arm sent before the page could listen is made up for when the page finds its window shown,
// and what the page still holds from before a hiding does not play out over the next drawing.
import { expect, it } from "vitest";
import { distPage, usePage } from "../testing/browser";

declare global {
  interface Window {
    __showWindow(): void;
    __hideWindow(): void;
  }
}

// Runs in the page before its scripts: the document is hidden until __showWindow(), and again
// after __hideWindow().
function hiddenWindow() {
  let visible = false;
  Object.defineProperty(Document.prototype, "visibilityState", { get: () => (visible ? "visible" : "hidden") });
  const set = (shown: boolean) => {
    visible = shown;
    document.dispatchEvent(new Event("visibilitychange"));
  };
  window.__showWindow = () => set(true);
  window.__hideWindow = () => set(false);
}

const page = usePage(() => distPage("hud.html"), {}, (p) => p.addInitScript(hiddenWindow));

const listening = () => expect.poll(() => page().evaluate(() => window.__fakeShell.listenerCount())).toBe(11);
const emit = (event: string, payload?: unknown) =>
  page().evaluate(([e, p]) => window.__fakeShell.emit(e as string, p), [event, payload] as const);

it("shows the panel when its window is shown without the arm having reached it", async () => {
  await listening();
  expect(await page().getByText("Draw your gesture").count()).toBe(0);
  await page().evaluate(() => window.__showWindow());
  await page().getByText("Draw your gesture").waitFor();
});

it("keeps a drawing that began before the window's showing reached the page", async () => {
  await listening();
  await emit("hud:begin");
  await emit("hud:point", { x: 0.2, y: 0.5 });
  await page().getByText("Draw your gesture").waitFor({ state: "detached" });
  await page().evaluate(() => window.__showWindow());
  await page().evaluate(() => new Promise(requestAnimationFrame));
  expect(await page().getByText("Draw your gesture").count()).toBe(0);
  expect(await page().locator("canvas").count()).toBeGreaterThan(0);
});

it("drops the card of a drawing shown before its window was hidden as soon as the next drawing is armed", async () => {
  await listening();
  await page().evaluate(() => window.__showWindow());
  await emit("hud:armed");
  await emit("hud:point", { x: 0.2, y: 0.5 });
  await emit("hud:point", { x: 0.4, y: 0.5 });
  await emit("hud:result", { matched: true, binding_id: "b1", name: "Circle", score: 0.9, action_summary: "Window overview" });
  await page().getByText("Window overview").waitFor();
  // The capture side hides the window after the result, and shows it again for the next arm.
  await page().evaluate(() => window.__hideWindow());
  await page().evaluate(() => window.__showWindow());
  const cardAfterArm = await page().evaluate(() => {
    window.__fakeShell.emit("hud:armed", null);
    return document.body.innerText.includes("Window overview");
  });
  expect(cardAfterArm).toBe(false);
  expect(await page().getByText("Draw your gesture").isVisible()).toBe(true);
});

it("lets the card leave in view when the next drawing is armed while it still shows", async () => {
  await listening();
  await page().evaluate(() => window.__showWindow());
  await emit("hud:armed");
  await emit("hud:point", { x: 0.2, y: 0.5 });
  await emit("hud:result", { matched: true, binding_id: "b1", name: "Circle", score: 0.9, action_summary: "Window overview" });
  await page().getByText("Window overview").waitFor();
  const cardAfterArm = await page().evaluate(() => {
    window.__fakeShell.emit("hud:armed", null);
    return document.body.innerText.includes("Window overview");
  });
  expect(cardAfterArm).toBe(true);
  await page().getByText("Window overview").waitFor({ state: "detached" });
});
