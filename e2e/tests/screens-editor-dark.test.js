// The gestures screen and every step of the editor, in the dark theme (see lib/screens.js).
import { test } from "node:test";

import { walkEditor } from "../lib/screens.js";

test("the gestures screen and every step of the editor, dark", (t) => walkEditor(t, "dark"));
