// Large calls in the real program: calls of 10 MB to two of the program's commands and to one
// it does not have, each sent in parts by the page's bridge and whole as one message, one after
// another, are each answered as they should be, and the program lives on. A small run of what
// bench/large_calls.mjs does at length (and under AddressSanitizer).
import assert from "node:assert/strict";
import { test } from "node:test";

import { startDesktop } from "../lib/desktop.js";
import { sendLargeCalls } from "../lib/large_calls.js";
import { lines } from "../lib/program.js";
import { quietPageUrl, startSession } from "../lib/webdriver.js";

test("large calls, in parts and whole, to known and unknown commands are each answered and the program lives on", async (t) => {
  const desktop = await startDesktop(t);
  const session = await startSession(desktop);
  await session.waitForLog(lines.hotkey);
  await session.open(quietPageUrl);

  const outcomes = await sendLargeCalls(session, { sizes: [10], rounds: 1, callTimeoutMs: 30000 });
  assert.equal(outcomes.length, 6);
  assert.deepEqual(
    outcomes.filter((o) => o.answer !== o.expected),
    [],
    session.log(),
  );
  assert.equal((await session.invoke("get_status")).value?.paused, false, "the program still answers");
  assert.equal(session.exitStatus(), null, session.log());
});
