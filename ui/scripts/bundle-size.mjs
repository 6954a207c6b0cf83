// Prints the size of every file of the page build and their total, and fails when the total
// passes the budget: the program embeds all of it.

import { readdirSync, statSync } from "node:fs";
import { join, relative } from "node:path";

const dist = new URL("../dist", import.meta.url).pathname;
const budget = 600_000;

function files(dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? files(join(dir, entry.name)) : [join(dir, entry.name)],
  );
}

let total = 0;
for (const file of files(dist).sort()) {
  const size = statSync(file).size;
  total += size;
  console.log(`${String(size).padStart(9)}  ${relative(dist, file)}`);
}
console.log(`${String(total).padStart(9)}  bytes in total (budget ${budget})`);
if (total > budget) {
  console.error(`The page build is ${total - budget} bytes over its budget of ${budget} bytes.`);
  process.exit(1);
}
