// The program's two pages in one WebDriver session: the session's own window is the main
// window, and the overlay's page (hud.html, in the window `hud`) is a window of the same session,
// since its view is under automation too. Scripts run in the page switched to last.
//
//   const pages = await sessionPages(session);
//   await pages.inHud(() => session.run(script));
import { within } from "./webdriver.js";

const CALL_TIMEOUT_MS = 20000;
const FIND_TIMEOUT_MS = 20000;

// Answers the window handle of each of the program's pages, by the name of its file.
async function handlesByPage(driver) {
  const found = {};
  for (const handle of await driver.getAllWindowHandles()) {
    await driver.switchTo().window(handle);
    const url = await driver.getCurrentUrl();
    found[url.slice(url.lastIndexOf("/") + 1)] = handle;
  }
  return found;
}

export async function sessionPages(session) {
  const { driver } = session;
  const main = await within(CALL_TIMEOUT_MS, driver.getWindowHandle(), "the main window's handle");
  const deadline = Date.now() + FIND_TIMEOUT_MS;
  let hud;
  while (!hud) {
    const found = await within(CALL_TIMEOUT_MS, handlesByPage(driver), "the session's windows");
    hud = found["hud.html"];
    if (!hud && Date.now() > deadline) throw new Error(`no overlay page among ${JSON.stringify(found)}`);
    if (!hud) await new Promise((resolve) => setTimeout(resolve, 200));
  }
  await within(CALL_TIMEOUT_MS, driver.switchTo().window(main), "switching to the main window");
  // Switching to a window neither shows nor focuses it.
  const inWindow = async (handle, body) => {
    await within(CALL_TIMEOUT_MS, driver.switchTo().window(handle), "switching windows");
    return body();
  };
  return {
    inHud: (body) => inWindow(hud, body),
    inMain: (body) => inWindow(main, body),
  };
}
