// Gestures for tests that need a lived-in program: created through the page's bridge with the
// program's own commands, one of each action kind, one disabled, one of two strokes, one with a
// long name. What only drawing on a trackpad produces (use counts, last use, learned variants)
// is written into the database afterwards, since no command sets it.
//
//   const gestures = await seedGestures(session, desktop.home.databaseFile);
import { execFile } from "node:child_process";
import { promisify } from "node:util";

import { python } from "./paths.js";

const run = promisify(execFile);

const circle = Array.from({ length: 40 }, (_, i) => {
  const a = -Math.PI / 2 + (2 * Math.PI * i) / 39;
  return { x: 0.5 + 0.32 * Math.cos(a), y: 0.5 + 0.32 * Math.sin(a) };
});
const polyline = (...corners) =>
  corners.slice(1).flatMap(([x, y], i) => {
    const [x0, y0] = corners[i];
    return Array.from({ length: 12 }, (_, k) => ({ x: x0 + ((x - x0) * (k + 1)) / 12, y: y0 + ((y - y0) * (k + 1)) / 12 }));
  });
const cross = [...polyline([0.2, 0.2], [0.8, 0.8]), ...polyline([0.8, 0.2], [0.2, 0.8])];

const hour = 3600;
const now = () => Math.floor(Date.now() / 1000);

// Each gesture: its input, then what drawing it would have left behind (usage), and whether it
// is switched off. The list answers newest first, so the last one here leads the grid.
export const seededGestures = [
  {
    input: { name: "Circle", points: circle, action: { type: "builtin", function: "mission_control" }, threshold: 0.78, rotation_invariant: true },
    usage: { use_count: 41, last_used_at: -2 * hour, variants: 4 },
  },
  {
    input: { name: "Check", points: polyline([0.16, 0.52], [0.4, 0.8], [0.86, 0.2]), action: { type: "keybind", keys: ["ctrl", "s"] }, threshold: 0.8, rotation_invariant: false },
    usage: { use_count: 7, last_used_at: -90, variants: 1 },
  },
  {
    input: { name: "Open the project notes in the editor of my choice", points: polyline([0.16, 0.22], [0.84, 0.22], [0.16, 0.78], [0.84, 0.78]), action: { type: "shell", command: "xdg-open ~/Documents/notes/project-notes-with-a-long-file-name.md" }, threshold: 0.72, rotation_invariant: false },
    usage: { use_count: 3, last_used_at: -9 * 24 * hour, variants: 0 },
  },
  {
    input: { name: "Square", points: polyline([0.2, 0.2], [0.8, 0.2], [0.8, 0.8], [0.2, 0.8], [0.2, 0.2]), action: { type: "launch", target: "https://example.com/dashboard" }, threshold: 0.75, rotation_invariant: true },
    usage: { use_count: 0, last_used_at: null, variants: 0 },
    disabled: true,
  },
  {
    input: { name: "Cross", points: cross, breaks: [12], action: { type: "builtin", function: "volume_up" }, threshold: 0.7, rotation_invariant: false },
    usage: { use_count: 0, last_used_at: null, variants: 0 },
  },
];

// Writes a gesture's usage into the database file (with the system's python3 and its sqlite3).
async function writeUsage(databaseFile, id, points, { use_count, last_used_at, variants }) {
  const learned = Array.from({ length: variants }, (_, v) =>
    points.map(({ x, y }) => ({ x: x + 0.01 * (v + 1), y: y - 0.005 * (v + 1) })),
  );
  const script = `
import sqlite3, sys
db = sqlite3.connect(sys.argv[1], timeout=5)
db.execute("UPDATE bindings SET use_count = ?, last_used_at = ?, variants_json = ? WHERE id = ?",
           (int(sys.argv[2]), None if sys.argv[3] == "" else int(sys.argv[3]), sys.argv[4], sys.argv[5]))
db.commit()
`;
  const lastUsed = last_used_at === null ? "" : String(now() + last_used_at);
  await run(python, ["-c", script, databaseFile, String(use_count), lastUsed, JSON.stringify(learned), id], { timeout: 10000 });
}

// Creates the seeded gestures in the program of `session` and answers the created bindings
// (in creation order).
export async function seedGestures(session, databaseFile) {
  const created = [];
  for (const gesture of seededGestures) {
    const answer = await session.invoke("create_binding", { input: { breaks: [], ...gesture.input } });
    if (answer.error) throw new Error(`create_binding ${gesture.input.name}: ${answer.error}`);
    const binding = answer.value;
    await writeUsage(databaseFile, binding.id, gesture.input.points, gesture.usage);
    if (gesture.disabled) {
      const off = await session.invoke("set_binding_enabled", { id: binding.id, enabled: false });
      if (off.error) throw new Error(`set_binding_enabled ${gesture.input.name}: ${off.error}`);
    }
    created.push(binding);
  }
  return created;
}
