// What a screen of the main window looks like, checked without eyes in the real program under
// WebDriver: the window's size, sideways overflow, controls that are off-screen, clipped or
// covered, the theme the page shows, and (with GLIDEMARK_E2E_SCREENSHOTS=1) a screenshot of the
// main window in artifacts/.
//
//   await resizeWindow(session, windowSizes.minimum);
//   assert.deepEqual(await layoutProblems(session, ["New gesture", { row: "Shortcut" }]), []);
//   await saveScreenshot(desktop, "gestures-light-880x600");
//
// A control is named as a person finds it: by its accessible name, its label or its text, or as
// { row: label } for the control of the settings row with that label. While a dialog is open,
// only its controls are found.
import { mainTitle } from "./program.js";

const WAIT_MS = 10000;
const POLL_MS = 100;

// The main window's default size and the smallest the user can make it.
export const windowSizes = {
  default: { width: 1040, height: 720 },
  minimum: { width: 880, height: 600 },
};

// The page's own canvas colour per theme: what the root shows when the theme has applied.
export const canvasColours = { light: "rgb(247, 244, 240)", dark: "rgb(20, 18, 21)" };

// Page-side: finds the element a control spec names (see the header), or null.
const findControl = `
function findControl(spec) {
  const controls = 'button, input, select, textarea, a[href], [role="switch"], [role="slider"], [tabindex]';
  const visible = (el) => el.getClientRects().length > 0;
  if (typeof spec === "object" && spec.row) {
    const label = [...document.querySelectorAll(".row label")].find((l) => l.textContent.trim() === spec.row);
    const row = label && label.closest(".row");
    return (row && [...row.children[1].querySelectorAll(controls)].find(visible)) || null;
  }
  const name = typeof spec === "object" ? spec.name : spec;
  const says = (el) => el.textContent.trim() === name;
  // A tile's title counts as its name too (a button holding a title and a blurb).
  const matches = (el) =>
    el.getAttribute("aria-label") === name || says(el) || (el.labels && [...el.labels].some(says))
    || (el.tagName === "BUTTON" && [...el.querySelectorAll("span")].some(says));
  // An open dialog is all the user can reach.
  const dialog = [...document.querySelectorAll('[role="dialog"]')].find((d) => !d.hasAttribute("inert"));
  return [...(dialog ?? document).querySelectorAll(controls)].find((el) => visible(el) && matches(el)) || null;
}`;

const describe = (spec) => JSON.stringify(spec);

// The element a control spec names, as a WebElement, once the page shows it (a screen that has
// just opened may still be rendering); rejects when the page has none within the wait.
export async function control(session, spec) {
  const deadline = Date.now() + WAIT_MS;
  for (;;) {
    const element = await session.call(
      `finding ${describe(spec)}`,
      session.driver.executeScript(`${findControl}; return findControl(arguments[0]);`, spec),
    );
    if (element) return element;
    if (Date.now() > deadline) throw new Error(`no control ${describe(spec)} on the page within ${WAIT_MS} ms`);
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
}

// Clicks a control as the user would (a real pointer click through the driver).
export async function click(session, spec) {
  const element = await control(session, spec);
  await session.call(`clicking ${describe(spec)}`, element.click());
}

// Waits until `script` (the body of a page function) answers something true; answers it.
export async function waitForPage(session, script, what, ...args) {
  const deadline = Date.now() + WAIT_MS;
  for (;;) {
    const value = await session.call(what, session.driver.executeScript(script, ...args));
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`${what}: not within ${WAIT_MS} ms`);
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
}

// Waits until the page shows `text` somewhere.
export function waitForText(session, text) {
  return waitForPage(session, "return document.body.textContent.includes(arguments[0]);", `waiting for ${JSON.stringify(text)}`, text);
}

// Asks for the window size {width, height} and answers the page's viewport once it has
// followed the size the window took (a size below the minimum is refused by the window). On a
// loaded machine the driver has been seen to answer a size the page never took, so when the
// page has not followed within half the wait the size is asked for once more; a failure names
// what the driver answered, the window's size and the page's.
export async function resizeWindow(session, size) {
  const window = session.driver.manage().window();
  let rect = await session.call("resizing the window", window.setRect(size));
  let askedAgain = false;
  const start = Date.now();
  for (;;) {
    const [width, height] = await session.call("reading the page's size", session.driver.executeScript("return [innerWidth, innerHeight];"));
    if (width === rect.width && height === rect.height) return { width, height };
    const waited = Date.now() - start;
    if (!askedAgain && waited > WAIT_MS / 2) {
      askedAgain = true;
      rect = await session.call("resizing the window again", window.setRect(size));
      continue;
    }
    if (waited > WAIT_MS) {
      const now = await session.call("reading the window's size", window.getRect());
      throw new Error(
        `waiting for the page to follow the window's size: not within ${WAIT_MS} ms (asked ` +
          `${size.width}x${size.height}, the driver answered ${rect.width}x${rect.height}, the window ` +
          `is ${now.width}x${now.height}, the page ${width}x${height})`,
      );
    }
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
}

// Waits for the page to stand still: no element animating, no toast on screen.
export function settle(session) {
  return waitForPage(
    session,
    `return document.getAnimations().every((a) => a.playState !== "running" || a.effect?.getTiming().iterations === Infinity)
       && !document.querySelector("[data-sonner-toast]");`,
    "waiting for the page to settle",
  ).then(() => new Promise((resolve) => setTimeout(resolve, 400)));
}

// Everything wrong with the layout now, as sentences (empty when the screen is sound):
// - the document, or any part of the page that scrolls, is wider than its box;
// - a named control is missing, or once scrolled into view lies (partly) outside the window
//   or is covered by something else at its centre.
// Scroll positions are put back to the top afterwards.
export async function layoutProblems(session, controls) {
  return session.call(
    "checking the layout",
    session.driver.executeScript(
      `${findControl};
       const [specs] = arguments;
       const problems = [];
       const width = innerWidth, height = innerHeight;
       const name = (el) => el.getAttribute("aria-label") || el.getAttribute("data-testid")
         || (el.className && String(el.className).slice(0, 60)) || el.tagName.toLowerCase();
       const root = document.documentElement;
       if (root.scrollWidth > width) problems.push("the page is " + root.scrollWidth + " px wide in a " + width + " px window");
       for (const el of document.querySelectorAll("body *")) {
         const overflow = getComputedStyle(el).overflowX;
         if ((overflow === "auto" || overflow === "scroll") && el.scrollWidth > el.clientWidth + 1) {
           problems.push("<" + name(el) + "> scrolls sideways (" + el.scrollWidth + " px in " + el.clientWidth + " px)");
         }
       }
       for (const spec of specs) {
         const label = JSON.stringify(spec);
         const el = findControl(spec);
         if (!el) { problems.push(label + " is missing"); continue; }
         el.scrollIntoView({ block: "nearest", inline: "nearest" });
         const r = el.getBoundingClientRect();
         if (r.left < 0 || r.top < 0 || r.right > width + 0.5 || r.bottom > height + 0.5) {
           problems.push(label + " lies outside the window at " + [r.left, r.top, r.right, r.bottom].map(Math.round).join(","));
           continue;
         }
         // A control clipped by a scrolling or clipping ancestor is not where it is drawn.
         for (let up = el.parentElement; up && up !== document.body; up = up.parentElement) {
           if (getComputedStyle(up).overflow === "visible") continue;
           const box = up.getBoundingClientRect();
           if (r.left < box.left - 0.5 || r.top < box.top - 0.5 || r.right > box.right + 0.5 || r.bottom > box.bottom + 0.5) {
             problems.push(label + " is cut off by <" + name(up) + ">");
             break;
           }
         }
         // A disabled control takes no pointer and cannot be hit; where it is drawn still counts.
         if (getComputedStyle(el).pointerEvents === "none") continue;
         const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
         if (hit && !el.contains(hit) && !(el.labels && [...el.labels].some((l) => l.contains(hit)))) {
           problems.push(label + " is covered by <" + name(hit) + ">");
         }
       }
       for (const el of document.querySelectorAll("*")) if (el.scrollTop) el.scrollTop = 0;
       return problems;`,
      controls,
    ),
  );
}

// The theme the page shows: the root's data-theme and the body's computed background.
export function pageTheme(session) {
  return session.call(
    "reading the theme",
    session.driver.executeScript(
      `return { theme: document.documentElement.dataset.theme ?? null,
                background: getComputedStyle(document.body).backgroundColor };`,
    ),
  );
}

// With GLIDEMARK_E2E_SCREENSHOTS=1: saves the main window as the screen shows it (the X11
// screenshot cut to the window: the driver's own screenshot can hang once the page has been
// resized) as artifacts/<name>.png, and answers the path.
export async function saveScreenshot(desktop, name) {
  if (!process.env.GLIDEMARK_E2E_SCREENSHOTS) return null;
  const window = await desktop.waitForWindow(mainTitle);
  return desktop.screenshot(name, window);
}
