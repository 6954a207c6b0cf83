#!/usr/bin/env node
// Sends large calls through the real program's page bridge, round after round, and checks that
// the program answers each as it should and lives on (e2e/lib/large_calls.js: per size,
// command_warning, import_config and a command the program does not have, each sent in parts by
// the bridge and whole as one message). Prints each call's answer time as it goes; ends with
// status 1 when an answer was wrong or the program ended.
//
//   node bench/large_calls.mjs [rounds] [megabytes...]     (3 rounds of 10, 50 and 100 MB unless
//                                                           given)
//
// The program of e2e/lib/paths.js, or $GLIDEMARK_BINARY: an AddressSanitizer build runs as
// well (ASAN_OPTIONS=detect_leaks=0 unless set, since GTK and WebKit keep one-time allocations;
// UBSAN_OPTIONS is passed on). With UndefinedBehaviorSanitizer, build without its vptr check
// (a compiler launcher that adds -fno-sanitize=vptr): WebKit's script engine calls the
// program's own instrumented copy of std::shared_ptr's release on objects of its own, which
// that check takes for objects of the wrong type whenever a script engine is torn down.
import { startDesktop } from "../e2e/lib/desktop.js";
import { sendLargeCalls } from "../e2e/lib/large_calls.js";
import { lines } from "../e2e/lib/program.js";
import { quietPageUrl, startSession } from "../e2e/lib/webdriver.js";

const rounds = Number(process.argv[2] ?? 3);
const sizes = process.argv.length > 3 ? process.argv.slice(3).map(Number) : [10, 50, 100];
if (!Number.isInteger(rounds) || rounds < 1 || sizes.some((size) => !(size > 0))) {
  console.error("usage: node bench/large_calls.mjs [rounds] [megabytes...]   (whole numbers, at least 1)");
  process.exit(2);
}
// The desktop helpers take a test context only to clean up after it.
const cleanups = [];
const context = { after: (cleanup) => cleanups.push(cleanup) };

let failed = false;
let session;
try {
  const desktop = await startDesktop(context);
  const sanitizers = { ASAN_OPTIONS: process.env.ASAN_OPTIONS ?? "detect_leaks=0" };
  if (process.env.UBSAN_OPTIONS) sanitizers.UBSAN_OPTIONS = process.env.UBSAN_OPTIONS;
  session = await startSession(desktop, { env: sanitizers });
  await session.waitForLog(lines.hotkey);
  await session.open(quietPageUrl);
  const started = Date.now();
  const outcomes = await sendLargeCalls(session, {
    sizes,
    rounds,
    report: (o) => {
      const wrong = o.answer === o.expected ? "" : `  WRONG: ${o.answer.slice(0, 200)}`;
      console.log(`round ${o.round}, ${o.megabytes} MB, ${o.command} ${o.whole ? "whole" : "in parts"}: ${o.ms} ms${wrong}`);
    },
  });
  const wrong = outcomes.filter((o) => o.answer !== o.expected).length;
  const status = session.exitStatus();
  console.log(
    `${outcomes.length} calls in ${((Date.now() - started) / 1000).toFixed(0)} s, ${wrong} answered wrongly; ` +
      (status === null ? "the program still runs" : `the program ended with status ${status}`),
  );
  failed = wrong > 0 || status !== null;
} catch (error) {
  failed = true;
  console.error(error);
} finally {
  if (failed && session) console.log(`What the program wrote:\n${session.log()}`);
  for (const cleanup of cleanups.reverse()) await cleanup();
}
process.exit(failed ? 1 : 0);
