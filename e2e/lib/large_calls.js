// Large calls through the real program's page bridge, one after another: for every size, each
// of three commands (command_warning and import_config, which the program has, and one it does
// not have) with that many bytes of text, sent by the page's bridge (which sends them in parts)
// and whole as one message straight to the bridge's handler (without the invoke key, so it is
// refused once read). Each call is answered before the next goes; the page has sent nothing
// else meanwhile, so an answer that takes long to read comes long after the last message.
//
//   const outcomes = await sendLargeCalls(session, { sizes: [10, 50, 100], rounds: 3 });
//   assert.deepEqual(outcomes.filter((o) => o.answer !== o.expected), []);
//
// Used by tests/large-calls.test.js (a small run) and bench/large_calls.mjs (long runs by hand,
// under AddressSanitizer too).

// What each command answers to a text of "a"s, through the bridge and sent whole.
const largeCallCases = [
  { command: "command_warning", args: (text) => ({ command: text }), answer: "null" },
  { command: "import_config", args: (text) => ({ json: text }), answer: "error That doesn't look like a Glidemark backup." },
  { command: "no_such_command", args: (text) => ({ text }), answer: 'error The program has no command "no_such_command".' },
];
const wholeAnswer = "error The call did not carry the window's invoke key.";

// Runs in the page: sends one call of `megabytes` MB of text, in parts or whole; answers the
// outcome as "value <JSON>" or "error <text>".
const oneCall = `
  const [command, argsSource, megabytes, whole, done] = arguments;
  const text = "a".repeat(megabytes * 1000 * 1000);
  const args = new Function("text", "return (" + argsSource + ")(text);")(text);
  if (whole) {
    const message = JSON.stringify({ key: "", command, args });
    // The shell's reply is the message of the rejection.
    window.webkit.messageHandlers.shell.postMessage(message).then(() => done("resolved"), (reply) => {
      const answer = JSON.parse(reply.message);
      done("error" in answer ? "error " + answer.error : "value " + answer.ok);
    });
  } else {
    window.__shell.invoke(command, args).then(
      (value) => done(value === null ? "null" : "value " + JSON.stringify(value)),
      (error) => done("error " + String(error)));
  }`;

// Sends the calls; answers one outcome per call: {round, megabytes, command, whole, answer,
// expected, ms}. `report` hears of each as it is answered. A call gets `callTimeoutMs` to answer.
export async function sendLargeCalls(session, { sizes, rounds, callTimeoutMs = 600000, report = () => {} }) {
  await session.driver.manage().setTimeouts({ script: callTimeoutMs });
  const outcomes = [];
  for (let round = 1; round <= rounds; round += 1) {
    for (const megabytes of sizes) {
      for (const c of largeCallCases) {
        for (const whole of [false, true]) {
          const started = Date.now();
          const answer = await session.driver.executeAsyncScript(oneCall, c.command, c.args.toString(), megabytes, whole);
          const outcome = {
            round,
            megabytes,
            command: c.command,
            whole,
            answer,
            expected: whole ? wholeAnswer : c.answer,
            ms: Date.now() - started,
          };
          report(outcome);
          outcomes.push(outcome);
        }
      }
    }
  }
  return outcomes;
}
