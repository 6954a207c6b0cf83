// Walks through the screens of the main window in the real program, for tests/screens*.test.js:
// each walk starts the program on a desktop of its own, visits its screens in one theme and
// looks at each at the window's minimum size (see Looks); it fails with every layout problem it
// saw. With GLIDEMARK_E2E_SCREENSHOTS=1 each view is also looked at at the default size, and
// saved in artifacts/ as <screen>-<theme>-<width>x<height>.png.
//
// The walks are split so that no test file runs for long: the test runner gives each file a
// fixed time.
import assert from "node:assert/strict";

import { Key } from "selenium-webdriver";

import { startDesktop } from "./desktop.js";
import {
  canvasColours,
  click,
  control,
  layoutProblems,
  pageTheme,
  resizeWindow,
  saveScreenshot,
  settle,
  waitForPage,
  waitForText,
  windowSizes,
} from "./layout.js";
import { drawCircle, pressChord } from "./mouse.js";
import { lines } from "./program.js";
import { seedGestures } from "./seed.js";
import { mainPageUrl, startSession } from "./webdriver.js";

export const themes = ["light", "dark"];
const rail = ["Gestures", "Studio", "Settings"];
// Page-side: the studio practises the gesture named arguments[0].
const practising = `return document.querySelector('select[aria-label="Practice a specific gesture"]')
  ?.selectedOptions[0]?.textContent === "Practise: " + arguments[0];`;

const lookSizes = process.env.GLIDEMARK_E2E_SCREENSHOTS
  ? [windowSizes.minimum, windowSizes.default]
  : [windowSizes.minimum];

// The views looked at in one test, and what was wrong with each.
class Looks {
  constructor(desktop, session) {
    this.desktop = desktop;
    this.session = session;
    this.problems = {};
  }

  // Looks at the current view at the window's minimum size, and also at its default size when
  // screenshots are taken (for eyes): a screenshot (after `prepare`, given the session, when
  // there is one), then the layout checks of `controls` (see layout.js).
  async look(screen, theme, controls, prepare = null) {
    for (const size of lookSizes) {
      const shown = await resizeWindow(this.session, size);
      assert.deepEqual(shown, size, "the window takes the size asked for");
      if (prepare) await prepare(this.session);
      await new Promise((resolve) => setTimeout(resolve, 300));
      await saveScreenshot(this.desktop, `${screen}-${theme}-${size.width}x${size.height}`);
      // A toast covers what is under it for a moment; the layout is judged without it.
      await settle(this.session);
      const found = await layoutProblems(this.session, controls);
      if (found.length > 0) this.problems[`${screen} (${theme}, ${size.width}x${size.height})`] = found;
    }
  }
}

// Closes the open dialog with its button `label` and waits until it has gone, so the next click
// reaches the page under it.
async function closeDialog(session, label) {
  await click(session, label);
  await waitForPage(session, "return !document.querySelector('[role=\"dialog\"]');", "the dialog to close");
}

// Scrolls the page's text `text` into view at the bottom of its scrolling area.
const scrollTo = (text) => (session) =>
  session.call(
    `scrolling to ${JSON.stringify(text)}`,
    session.driver.executeScript(
      `const [text] = arguments;
       // The innermost element with the text: its ancestors, up to the scrolling area, end with it too.
       const found = [...document.querySelectorAll("main p, main div")].reverse().find((el) => el.textContent.trim().endsWith(text));
       found?.scrollIntoView({ block: "end" });`,
      text,
    ),
  );

// Saves the settings with `changes` and opens the main page afresh, which then loads them and
// applies their theme.
async function openWith(session, changes) {
  const current = await session.invoke("get_settings");
  assert.equal(current.error, undefined, current.error);
  const saved = await session.invoke("save_settings", { settings: { ...current.value, ...changes } });
  assert.equal(saved.error, undefined, saved.error);
  await session.open(mainPageUrl);
  if (changes.theme) await expectTheme(session, changes.theme);
}

// Waits until the page shows `theme`: the root names it and the page has its canvas colour.
async function expectTheme(session, theme) {
  await waitForPage(session, "return document.documentElement.dataset.theme === arguments[0];", `the ${theme} theme`, theme);
  assert.deepEqual(await pageTheme(session), { theme, background: canvasColours[theme] });
}

export async function startProgram(t, options) {
  const desktop = await startDesktop(t);
  const session = await startSession(desktop, options);
  await session.waitForLog(lines.hotkey);
  await session.open(mainPageUrl);
  return { desktop, session };
}

// First start on a machine without a trackpad: the onboarding's steps, the editor it opens, the
// empty gestures screen and studio, settings with the capture error, then the studio's mouse
// attempts against seeded gestures.
export async function walkFirstStart(t, theme) {
  const { desktop, session } = await startProgram(t);
  const looks = new Looks(desktop, session);

  await openWith(session, { theme });
  await waitForText(session, "Run anything.");
  await looks.look("onboarding-welcome", theme, ["Get started"]);

  await click(session, "Get started");
  await waitForText(session, "One permission");
  await looks.look("onboarding-permission", theme, ["Check again", "Skip for now"]);

  await click(session, "Skip for now");
  await waitForText(session, "Try it — draw a circle");
  await looks.look("onboarding-demo", theme, ["Click to draw", "Skip to my gestures"]);

  await drawCircle(session);
  await waitForText(session, "Make my first gesture");
  await looks.look("onboarding-demo-scored", theme, ["Try again", "Make my first gesture"]);

  // Finishing opens the editor for a first gesture, to be drawn with the mouse here.
  await click(session, "Make my first gesture");
  await waitForText(session, "Draw the shape with your mouse below.");
  await looks.look("editor-without-trackpad", theme, ["Close", "Continue", "Click to draw", "Use the Circle shape", "Use the Square shape"]);
  await closeDialog(session, "Close");

  await waitForText(session, "No gestures yet");
  await looks.look("gestures-empty", theme, [...rail, "New gesture", "Draw your first gesture"]);

  await click(session, "Studio");
  await waitForText(session, "Nothing to practise yet");
  await looks.look("studio-empty", theme, rail);

  await click(session, "Settings");
  await waitForText(session, "Glidemark can't read your trackpad");
  await looks.look("settings-without-trackpad", theme, [...rail, "Gesture trigger", "Quit"]);

  // The studio's mouse attempts: their result shows, since no trackpad stroke is awaited.
  await seedGestures(session, desktop.home.databaseFile);
  await openWith(session, { theme });
  await click(session, "Studio");
  await waitForText(session, "Drawing will be matched against all 4 enabled gestures.");
  await drawCircle(session);
  await waitForPage(session, "return /Closest was|No match|Nothing close|This would fire/.test(document.body.textContent);", "the result card");
  await looks.look("studio-all-attempt", theme, ["Practice a specific gesture", "Draw again"]);

  await click(session, "Practise Circle");
  await waitForPage(session, practising, "practising Circle", "Circle");
  await drawCircle(session);
  await waitForPage(session, "return /Clean match|Not quite/.test(document.body.textContent);", "the score of the attempt");
  await looks.look("studio-one-attempt", theme, ["Practice a specific gesture", "Draw again", "Practise Circle"]);

  assert.deepEqual(looks.problems, {});
}

// Seeded gestures with a trackpad: the gestures screen, the delete confirmation, the editor on
// an existing gesture, and a new gesture through every step of the editor.
export async function walkEditor(t, theme) {
  const { desktop, session } = await startProgram(t, { devices: "one" });
  const looks = new Looks(desktop, session);
  await seedGestures(session, desktop.home.databaseFile);
  await openWith(session, { theme, onboarded: true });
  await waitForText(session, "51 FIRED");
  await looks.look("gestures", theme, [
    ...rail,
    "New gesture",
    "Disable Cross",
    "Enable Square",
    "Disable Circle",
    "Forget what Circle has learned",
    "Forget what Check has learned",
  ]);

  await click(session, "Delete Check");
  await waitForText(session, "This gesture and its shape will be gone. You can't undo it.");
  await looks.look("gestures-delete", theme, ["Cancel", "Delete"]);
  await closeDialog(session, "Cancel");

  await click(session, "Edit Circle");
  await waitForText(session, "Edit gesture");
  await looks.look("editor-edit", theme, ["Close", "Continue", "Use the Circle shape"]);
  await closeDialog(session, "Close");

  // The editor: a preset close to a stored gesture (the warning), its suggested key chord,
  // the key recorder listening and recording, a dangerous command, then the name.
  await click(session, "New gesture");
  await waitForText(session, "Or start from a shape");
  await looks.look("editor-draw", theme, ["Close", "Continue", "Use the Circle shape", "Use the Square shape"]);

  await click(session, "Use the Check shape");
  await waitForText(session, "Very close to");
  await looks.look("editor-draw-preset", theme, ["Close", "Continue", "Use the Check shape"]);

  await click(session, "Continue");
  await waitForText(session, "What should this gesture do?");
  await looks.look("editor-action-keys", theme, ["Run a command", "Press keys", "Open something", "System control", "Back", "Continue"]);

  await click(session, "Ctrl+S");
  await waitForText(session, "Press any shortcut…");
  await saveScreenshot(desktop, `editor-key-recorder-${theme}`);
  await pressChord(session, [Key.CONTROL, Key.ALT, "k"]);
  await waitForPage(session, "return !document.body.innerText.includes('Press any shortcut…');", "the recorder stops");
  await looks.look("editor-action-keys-recorded", theme, ["Back", "Continue"]);

  await click(session, "Run a command");
  const command = await control(session, "Shell command");
  await session.call("typing a command", command.sendKeys("rm -rf ~/build"));
  await waitForText(session, "deletes files recursively");
  await looks.look("editor-action-shell", theme, ["Shell command", "Back", "Continue"]);

  await click(session, "System control");
  await looks.look("editor-action-builtin", theme, ["System action", "Back", "Continue"]);

  await click(session, "Continue");
  await waitForText(session, "Give it a name you'll recognize.");
  await looks.look("editor-name", theme, ["Gesture name", "Match at any angle", "Match sensitivity", "Back", "Create gesture"]);
  await closeDialog(session, "Close");

  assert.deepEqual(looks.problems, {});
}

// Seeded gestures with a trackpad: the studio listening, then settings (its end, the appearance
// switch, paused from there with the rail's resume button, the quit confirmation).
export async function walkStudioAndSettings(t, theme) {
  const { desktop, session } = await startProgram(t, { devices: "one" });
  const looks = new Looks(desktop, session);
  await seedGestures(session, desktop.home.databaseFile);
  await openWith(session, { theme, onboarded: true });

  // The studio, waiting for a stroke from the trackpad.
  await click(session, "Studio");
  await waitForText(session, "Draw and watch the match score. Nothing runs in here.");
  await looks.look("studio-all", theme, [...rail, "Practice a specific gesture", "Practise Circle", "Practise Cross"]);

  // Settings, then paused from there: the rail's resume button.
  await click(session, "Settings");
  await waitForText(session, "How you draw");
  await looks.look("settings", theme, [
    ...rail,
    "Gesture trigger",
    { row: "Shortcut" },
    "Wait between strokes",
    "Default sensitivity",
    "Check again",
    "Light",
    "Dark",
    "Auto",
    "Open at login",
    "Pause gestures",
    "Export",
    "Import",
    "Check",
    "Quit",
  ]);

  await looks.look("settings-end", theme, ["Check", "Quit"], scrollTo("anywhere to draw"));

  // The appearance switch applies the other theme at once, and this one again.
  for (const shown of [themes.find((other) => other !== theme), theme]) {
    await click(session, shown === "dark" ? "Dark" : "Light");
    await expectTheme(session, shown);
  }

  await click(session, "Pause gestures");
  await waitForPage(session, "return !!document.querySelector('[aria-label=\"Resume gestures\"]');", "the resume button");
  await looks.look("settings-paused", theme, ["Resume gestures", "Pause gestures"]);
  await click(session, "Resume gestures");

  await click(session, "Quit");
  await waitForText(session, "Quit Glidemark?");
  await looks.look("settings-quit", theme, ["Cancel", "Quit"]);
  await closeDialog(session, "Cancel");

  assert.deepEqual(looks.problems, {});
}
