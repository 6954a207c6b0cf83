// The overlay's page in a window that starts hidden, as the program's overlay window does: an
// arm sent before the page could listen is made up for when the page finds its window shown.
import { expect, it } from "vitest";
import { distPage, usePage } from "../testing/browser";

declare global {
  interface Window {
    __showWindow(): void;
  }
}

// Runs in the page before its scripts: the document is hidden until __showWindow().
function hiddenWindow() {
  let visible = false;
  Object.defineProperty(Document.prototype, "visibilityState", { get: () => (visible ? "visible" : "hidden") });
  window.__showWindow = () => {
    visible = true;
    document.dispatchEvent(new Event("visibilitychange"));
  };
}

const page = usePage(() => distPage("hud.html"), {}, (p) => p.addInitScript(hiddenWindow));

const listening = () => expect.poll(() => page().evaluate(() => window.__fakeShell.listenerCount())).toBe(8);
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
