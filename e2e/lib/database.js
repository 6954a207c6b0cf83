// What the program's database holds, read after the program has ended (database.py).
import { execFile } from "node:child_process";
import { join } from "node:path";
import { promisify } from "node:util";

import { libDir, python } from "./paths.js";

const run = promisify(execFile);

// {bindings: [{name, enabled, points, breaks, action, threshold, rotation_invariant,
// use_count}] newest first, state: {key: value text}}.
export async function readDatabase(file) {
  const { stdout } = await run(python, [join(libDir, "database.py"), file], { timeout: 10000 });
  return JSON.parse(stdout);
}
