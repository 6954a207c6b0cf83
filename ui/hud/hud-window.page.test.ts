// The overlay's page in a window that starts hidden, as the program's overlay window does: an
// arm sent before the page could listen is made up for when the page finds its window shown,
// and what the page still holds from before a hiding or from the last drawing does not show
// with the next drawing.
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

const listening = () => expect.poll(() => page().evaluate(() => window.__fakeShell.listenerCount())).toBe(12);
const emit = (event: string, payload?: unknown) =>
  page().evaluate(([e, p]) => window.__fakeShell.emit(e as string, p), [event, payload] as const);

it("takes the drawing when its window is shown without the arm having reached it", async () => {
  await listening();
  await page().evaluate(() => window.__showWindow());
  await page().getByText("Draw your gesture").waitFor();
  await emit("hud:point", { x: 0.2, y: 0.5 });
  await page().getByText("Draw your gesture").waitFor({ state: "detached" });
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

// In finger mode a drawing may begin while the last one's card still shows (its window is hidden
// a moment after the result). The card goes at once, never fading over the new drawing: over the
// transparent window a card that fades out would stay painted under the next drawing.
it("drops the last drawing's card at once when the next drawing begins while it shows", async () => {
  await listening();
  await page().evaluate(() => window.__showWindow());
  for (const next of ["hud:begin", "hud:armed"]) {
    await emit("hud:armed");
    await emit("hud:point", { x: 0.2, y: 0.5 });
    await emit("hud:result", { matched: true, binding_id: "b1", name: "Circle", score: 0.9, action_summary: "Open link" });
    await page().getByText("Open link").waitFor();
    const cardAfterNext = await page().evaluate((event) => {
      window.__fakeShell.emit(event, null);
      return document.body.innerText.includes("Open link");
    }, next);
    expect(cardAfterNext, next).toBe(false);
  }
});

// Once its window has first shown, the overlay's web view stays live while hidden, and the shell
// tells the page when its window comes and goes. A hidden page shows what the next show is to
// show first, and holds its animations.
it("shows the invitation to draw while its window is hidden, whatever came meanwhile", async () => {
  await listening();
  await page().evaluate(() => window.__showWindow());
  await emit("hud:armed");
  await emit("hud:point", { x: 0.2, y: 0.5 });
  await emit("hud:point", { x: 0.4, y: 0.5 });
  await emit("hud:result", { matched: true, binding_id: "b1", name: "Circle", score: 0.9, action_summary: "Open link" });
  await page().getByText("Open link").waitFor();
  await emit("window:visible", false);
  await page().getByText("Draw your gesture").waitFor();
  expect(await page().getByText("Open link").count()).toBe(0);
  expect(await page().evaluate(() => document.documentElement.hasAttribute("data-page-hidden"))).toBe(true);
  // A late result of a drawing nobody saw is not what the next show shows.
  await emit("hud:result", { matched: true, binding_id: "b1", name: "Circle", score: 0.9, action_summary: "Open link" });
  await emit("window:visible", true);
  await page().evaluate(() => new Promise(requestAnimationFrame));
  expect(await page().getByText("Open link").count()).toBe(0);
  expect(await page().getByText("Draw your gesture").isVisible()).toBe(true);
  expect(await page().evaluate(() => document.documentElement.hasAttribute("data-page-hidden"))).toBe(false);
});
