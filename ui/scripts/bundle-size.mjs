// Prints the size of every file of the page build and their total, and fails when the total
// passes the budget: the program embeds all of it. Then the same for the scripts the overlay's
// page loads (its own and the ones its page preloads): it loads with every drawing's window and
// stays in memory all day, so it carries only what it runs, within a budget of its own.

import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, relative } from "node:path";

const dist = new URL("../dist", import.meta.url).pathname;
const budget = 600_000;
const overlayBudget = 180_000;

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

const overlayScripts = [...readFileSync(join(dist, "hud.html"), "utf8").matchAll(/(?:src|href)="\.\/([^"]+\.js)"/g)].map((m) => m[1]);
const overlay = overlayScripts.reduce((sum, file) => sum + statSync(join(dist, file)).size, 0);
console.log(`${String(overlay).padStart(9)}  bytes of script for hud.html (${overlayScripts.join(", ")}; budget ${overlayBudget})`);
if (overlay > overlayBudget) {
  console.error(`The overlay's page loads ${overlay - overlayBudget} bytes of script over its budget of ${overlayBudget} bytes.`);
  process.exit(1);
}
