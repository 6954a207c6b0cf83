// The main window's page as a user sees it, in a WebDriver session (webdriver.js): elements
// found by their role and accessible name, clicks, texts, and shapes drawn with the pointer.
//
//   const page = new Page(session);
//   await page.click("button", "New gesture");
//   await page.draw("div.touch-none", circlePoints());
//   await page.waitForText("Create gesture");
//
// Every wait polls the page and fails after its time-out with the page's visible text.
import { Origin } from "selenium-webdriver/lib/input.js";

const POLL_MS = 150;
const WAIT_MS = 15000;

// Runs in the page: the elements that match `selector` whose accessible name is `name` (a
// text compared whole, or {source, flags} of a regular expression). The name is what assistive
// technology reads: aria-label, the elements aria-labelledby names, the label of a form field,
// else the visible text.
const findScript = `
  const [selector, name] = arguments;
  const squash = (text) => (text || "").replace(/\\s+/g, " ").trim();
  const accessibleName = (element) => {
    if (element.hasAttribute("aria-label")) return squash(element.getAttribute("aria-label"));
    const ids = element.getAttribute("aria-labelledby");
    if (ids) return squash(ids.split(/\\s+/).map((id) => document.getElementById(id)?.textContent).join(" "));
    if (element.labels && element.labels.length) return squash(element.labels[0].textContent);
    return squash(element.textContent);
  };
  const wanted = typeof name === "string" ? (text) => text === name : (text) => new RegExp(name.source, name.flags).test(text);
  // A file input is hidden behind its button, an option inside its closed list.
  const visible = (element) => element.getClientRects().length > 0 || element.type === "file" || element.tagName === "OPTION";
  return [...document.querySelectorAll(selector)].filter((e) => visible(e) && (name === null || wanted(accessibleName(e))));`;

function nameArgument(name) {
  return name instanceof RegExp ? { source: name.source, flags: name.flags } : name;
}

export class Page {
  constructor(session) {
    this.session = session;
    this.driver = session.driver;
  }

  // What the page shows as text.
  text() {
    return this.session.call("reading the page's text", this.driver.executeScript("return document.body.innerText;"));
  }

  // Polls `check` (async, answering a value or null) until it answers a value; a check that
  // met a replaced element counts as not yet.
  async until(check, what, timeout = WAIT_MS) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const value = await Promise.resolve()
        .then(check)
        .catch((error) => {
          // React replaced the element between finding and using it: look again.
          if (error.name === "StaleElementReferenceError") return null;
          throw error;
        });
      if (value !== null && value !== undefined && value !== false) return value;
      if (Date.now() > deadline) {
        throw new Error(`${what}: not within ${timeout} ms\n--- page text ---\n${await this.text()}\n--- program ---\n${this.session.log()}`);
      }
      await new Promise((resolve) => setTimeout(resolve, POLL_MS));
    }
  }

  // The elements matching `selector` with the accessible name `name` (null: any), now.
  all(selector, name = null) {
    return this.session.call(
      `looking for ${selector} ${name}`,
      this.driver.executeScript(findScript, selector, nameArgument(name)),
    );
  }

  // The one such element, once it is there.
  find(selector, name = null, timeout = WAIT_MS) {
    return this.until(async () => (await this.all(selector, name))[0] ?? null, `${selector} named ${name}`, timeout);
  }

  // Waits until no such element is shown.
  gone(selector, name = null, timeout = WAIT_MS) {
    return this.until(async () => (await this.all(selector, name)).length === 0, `${selector} named ${name} to go`, timeout);
  }

  // Clicks the element once it is there, enabled and not covered (by a toast, say), as a user
  // waits for it.
  click(selector, name) {
    return this.until(async () => {
      const [found] = await this.all(selector, name);
      if (!found || !(await found.isEnabled())) return null;
      try {
        await this.session.call(`clicking ${selector} ${name}`, found.click());
        return found;
      } catch (error) {
        if (error.name === "ElementClickInterceptedError") return null;
        throw error;
      }
    }, `an enabled, uncovered ${selector} named ${name}`);
  }

  waitForText(text, timeout = WAIT_MS) {
    return this.until(async () => (await this.text()).includes(text), `the text ${JSON.stringify(text)}`, timeout);
  }

  // Evaluates `expression` in the page until it is truthy.
  waitFor(expression, what, timeout = WAIT_MS) {
    return this.until(
      () => this.session.call(what, this.driver.executeScript(`return (${expression});`)),
      what,
      timeout,
    );
  }

  // Draws one stroke through `points` (unit square, y downwards) over the element `selector`
  // finds, with the pointer: pressed at the first point, moved through the others, released at
  // the last. An element that React replaced meanwhile is found again.
  async draw(selector, points) {
    await this.until(async () => {
      await this.strokeOver(await this.find(selector), points);
      return true;
    }, `drawing on ${selector}`);
  }

  async strokeOver(element, points) {
    const { width, height } = await this.session.call("measuring the surface", element.getRect());
    // Offsets count from the element's centre and stay inside it.
    const at = ({ x, y }) => ({
      origin: element,
      x: Math.round((x - 0.5) * (width - 4)),
      y: Math.round((y - 0.5) * (height - 4)),
      duration: 0,
    });
    let actions = this.driver.actions({ async: true }).move(at(points[0])).press();
    for (const point of points.slice(1)) actions = actions.move({ ...at(point), duration: 10 });
    await this.session.call("drawing a stroke", actions.release().perform());
  }

  // Moves the pointer off every element, so hover effects of the last click end.
  park() {
    return this.session.call(
      "moving the pointer away",
      this.driver.actions({ async: true }).move({ origin: Origin.VIEWPORT, x: 1, y: 1 }).perform(),
    );
  }
}

// A circle in the unit square, from the top, clockwise on screen, as a user draws one.
export function circlePoints(count = 40) {
  return Array.from({ length: count + 1 }, (_, i) => {
    const angle = -Math.PI / 2 + (2 * Math.PI * i) / count;
    return { x: 0.5 + 0.3 * Math.cos(angle), y: 0.5 + 0.3 * Math.sin(angle) };
  });
}

// A "Z": across the top, down to the left, across the bottom.
export const zedCorners = [
  { x: 0.2, y: 0.25 },
  { x: 0.8, y: 0.25 },
  { x: 0.2, y: 0.75 },
  { x: 0.8, y: 0.75 },
];

export function zedPoints(perSide = 14) {
  const corners = zedCorners;
  const points = [];
  for (let side = 0; side < corners.length - 1; side++) {
    const [from, to] = [corners[side], corners[side + 1]];
    for (let i = 0; i < perSide; i++) {
      const t = i / perSide;
      points.push({ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t });
    }
  }
  points.push(corners.at(-1));
  return points;
}
