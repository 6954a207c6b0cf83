// The first start without a trackpad: onboarding, the empty screens, settings, practising with the mouse, in the light theme (see lib/screens.js).
import { test } from "node:test";

import { walkFirstStart } from "../lib/screens.js";

test("the first start without a trackpad: onboarding, the empty screens, settings, practising with the mouse, light", (t) => walkFirstStart(t, "light"));
