// The steps of the main window that several end-to-end journeys take, as a user takes them:
// with the pointer on the page (page.js) and with real keys through XTest (x11.js).
import assert from "node:assert/strict";

import { mainTitle } from "./program.js";

// The drawing surface of the editor, the studio and the onboarding's demo.
export const surface = "div.touch-none";
export const dialog = "[role=dialog]";

// Presses `chord` ("ctrl+shift+k") on the keyboard of the main window, into the key recorder
// named `recorderName` (its current text), and waits until the recorder shows `shown`.
export async function recordChord(page, desktop, recorderName, chord, shown) {
  await page.click("button", recorderName);
  await page.find("button", "Press any shortcut…");
  await desktop.focus(mainTitle);
  await desktop.pressKeys(chord);
  return page.find("button", shown);
}

// Creates a gesture in the open editor: `shape` (unit-square points) drawn with the pointer, a
// key chord recorded with real keys as its action, then `name`. Ends when the editor closed.
export async function createGesture(page, desktop, { shape, chord, shownChord, name }) {
  await page.find(dialog);
  await page.draw(await page.find(`${dialog} ${surface}`), shape);
  await page.click(`${dialog} button`, "Continue");

  await page.waitForText("What should this gesture do?");
  await page.click(`${dialog} button`, /^Press keys/);
  await recordChord(page, desktop, "Click, then press a shortcut", chord, shownChord);
  await page.click(`${dialog} button`, "Continue");

  const nameInput = await page.find("input", "Gesture name");
  await page.session.call("typing the name", nameInput.sendKeys(name));
  await page.click(`${dialog} button`, "Create gesture");
  await page.gone(dialog);
}

// The name and action summary of every card on the gestures screen, in screen order.
export async function gestureCards(page) {
  return page.session.call(
    "reading the cards",
    page.driver.executeScript(`
      return [...document.querySelectorAll("[data-testid=gesture-card]")].map((card) => ({
        name: card.querySelector(".font-semibold").textContent,
        summary: card.querySelector(".readout").textContent,
      }));`),
  );
}

// Waits until the gestures screen lists exactly `expected` ({name, summary} in screen order).
export async function waitForCards(page, expected) {
  let seen = [];
  await page
    .until(async () => {
      seen = await gestureCards(page);
      return JSON.stringify(seen) === JSON.stringify(expected);
    }, "the gesture cards")
    .catch(() => assert.deepEqual(seen, expected, "the gesture cards"));
}
