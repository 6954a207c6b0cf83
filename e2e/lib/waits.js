// How long a wait on the program and the desktop around it allows before it fails: the start of
// Xvfb, a bus or the program, a line it writes, a window, the panel's view of the tray, the end
// of a process. A loaded two-core machine needs this long at start-up.
export const PROGRAM_WAIT_MS = 30000;

// Reads until `ok` holds, every `everyMs`, for at most `timeoutMs`; a failure shows the last
// value read and what the program of `session` (webdriver.js) wrote.
export async function pollSession(session, read, ok, what, { timeoutMs, everyMs = 100 }) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await read();
    if (ok(value)) return value;
    if (Date.now() > deadline) {
      throw new Error(`${what}: not within ${timeoutMs} ms; last seen ${JSON.stringify(value)}\n${session.log()}`);
    }
    await new Promise((resolve) => setTimeout(resolve, everyMs));
  }
}
