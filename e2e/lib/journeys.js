// The steps of the main window that several end-to-end journeys take, as a user takes them:
// with the pointer on the page (page.js) and with real keys through XTest (x11.js).
import assert from "node:assert/strict";

import { Page } from "./page.js";
import { lines, mainTitle } from "./program.js";
import { mainPageUrl, startSession } from "./webdriver.js";

// Start-up on a loaded machine can take a while.
const START_UP_MS = 20000;

// The program under WebDriver on `desktop` (options as for startSession), once started up,
// with its main page open.
export async function openMainPage(desktop, options) {
  const session = await startSession(desktop, options);
  await session.waitForLog(lines.hotkey, START_UP_MS);
  await session.open(mainPageUrl);
  return { session, page: new Page(session) };
}

// The drawing surface of the editor, the studio and the onboarding's demo.
export const surface = "div.touch-none";
export const dialog = "[role=dialog]";

// A key recorder's name ends with what it shows; a labelled one's begins with its label
// ("Shortcut Alt+Space").
const recorderShowing = (text) => new RegExp(`(^| )${text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")}$`);

// Presses `chord` ("ctrl+shift+k") on the keyboard of the main window, into the key recorder
// showing `recorderName` (its current text), and waits until the recorder shows `shown`.
export async function recordChord(page, desktop, recorderName, chord, shown) {
  await page.click("button", recorderShowing(recorderName));
  await page.find("button", recorderShowing("Press any shortcut…"));
  await desktop.focus(mainTitle);
  await desktop.pressKeys(chord);
  return page.find("button", recorderShowing(shown));
}

// Creates a gesture in the open editor: `shape` (unit-square points) drawn with the pointer, a
// key chord recorded with real keys as its action, then `name` typed. Ends when the editor
// closed.
export async function createGesture(page, desktop, { shape, chord, shownChord, name }) {
  await page.find(dialog);
  await page.draw(`${dialog} ${surface}`, shape);
  await page.click(`${dialog} button`, "Continue");

  await page.waitForText("What should this gesture do?");
  await page.click(`${dialog} button`, /^Press keys/);
  // Escape while the recorder listens ends the listening and leaves the editor open.
  await page.click("button", "Click, then press a shortcut");
  await page.find("button", "Press any shortcut…");
  await desktop.focus(mainTitle);
  await desktop.pressKeys("Escape");
  await page.find(`${dialog} button`, "Click, then press a shortcut");
  await recordChord(page, desktop, "Click, then press a shortcut", chord, shownChord);
  await page.click(`${dialog} button`, "Continue");

  // The name field has the focus: the name is typed on the keyboard and Enter saves.
  await page.waitFor(`document.activeElement?.getAttribute("aria-label") === "Gesture name"`, "the focused name field");
  await typeText(desktop, name);
  await page.waitFor(`document.activeElement?.value === ${JSON.stringify(name)}`, "the typed name");
  await desktop.pressKeys("Return");
  await page.gone(dialog);
}

// Types `text` (letters, digits and blanks) on the keyboard of the focused window.
export async function typeText(desktop, text) {
  for (const character of text) {
    if (character === " ") await desktop.pressKeys("space");
    else if (character !== character.toLowerCase()) await desktop.pressKeys(`shift+${character.toLowerCase()}`);
    else await desktop.pressKeys(character);
  }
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
