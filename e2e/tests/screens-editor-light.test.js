// The gestures screen and every step of the editor, in the light theme (see lib/screens.js).
import { test } from "node:test";

import { walkEditor } from "../lib/screens.js";

test("the gestures screen and every step of the editor, light", (t) => walkEditor(t, "light"));
