// Drawing on the main window's drawing surface with the mouse, through the driver's pointer
// actions (real pointer events in the page).
import { By } from "selenium-webdriver";

// Draws a circle, clockwise from the top, on the first drawing surface of the page: `radius` is
// a fraction of the surface's height. The centre is left alone, since the surface's button
// sits there.
export async function drawCircle(session, { radius = 0.36, steps = 32 } = {}) {
  const surface = await session.call("finding the drawing surface", session.driver.findElement(By.css("canvas")));
  const { height } = await session.call("measuring the drawing surface", surface.getRect());
  const at = (i) => {
    const a = -Math.PI / 2 + (2 * Math.PI * i) / steps;
    return { x: Math.round(Math.cos(a) * radius * height), y: Math.round(Math.sin(a) * radius * height) };
  };
  let actions = session.driver.actions({ async: true }).move({ origin: surface, ...at(0) }).press();
  for (let i = 1; i <= steps; i++) actions = actions.move({ origin: surface, ...at(i), duration: 10 });
  await session.call("drawing a circle", actions.release().perform());
}

// Presses a chord of keys ("Control", "Alt", "k") in the page as the keyboard would.
export async function pressChord(session, keys) {
  let actions = session.driver.actions({ async: true });
  for (const key of keys) actions = actions.keyDown(key);
  for (const key of [...keys].reverse()) actions = actions.keyUp(key);
  await session.call(`pressing ${keys.join("+")}`, actions.perform());
}
