// Every screen of the main window in the real program, in the light and the dark theme, at the
// window's minimum size (and its default size when screenshots are taken): nothing runs off
// sideways, every primary control can be reached inside the window and is not covered, and the
// chosen theme is the one the page shows (lib/screens.js walks the screens). This file: the window's minimum size, the
// studio and settings; the first start and the editor have a file per theme.
import assert from "node:assert/strict";
import { test } from "node:test";

import { resizeWindow, windowSizes } from "../lib/layout.js";
import { startProgram, themes, walkStudioAndSettings } from "../lib/screens.js";

test("the window keeps its minimum size of 880 x 600", async (t) => {
  const { session } = await startProgram(t);
  assert.deepEqual(await resizeWindow(session, windowSizes.default), windowSizes.default);
  assert.deepEqual(await resizeWindow(session, { width: 700, height: 450 }), windowSizes.minimum);
  assert.deepEqual(await resizeWindow(session, { width: 1000, height: 500 }), { width: 1000, height: 600 });
});

for (const theme of themes) {
  test(`the studio and settings in the ${theme} theme`, (t) => walkStudioAndSettings(t, theme));
}
