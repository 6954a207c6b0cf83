// The first start without a trackpad: onboarding, the empty screens, settings, practising with the mouse, in the dark theme (see lib/screens.js).
import { test } from "node:test";

import { walkFirstStart } from "../lib/screens.js";

test("the first start without a trackpad: onboarding, the empty screens, settings, practising with the mouse, dark", (t) => walkFirstStart(t, "dark"));
