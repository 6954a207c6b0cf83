#!/usr/bin/env node
// Prints the processor time the web process takes while the overlay shows a drawing being made
// in the real program, beside each other program given: a stroke of 300 points played through
// the played trackpad at 100 points a second (one every 10 ms, as a trackpad sends them), begun
// by three fingers that stay down, so the overlay is up and settled before the stroke moves.
// For each program it prints, as the median of its rounds:
//   - the web process's processor time over the 3 s of the stroke, in % of one core, and over
//     3 s of the same overlay with the fingers resting (no points);
//   - the program's own process (which lays the view's picture on the window) over the stroke;
//   - the overlay page's updates a second while the stroke arrives (its animation frames, each
//     of one rendering update), the 1/60 s frames it missed and its longest gap;
//   - the points sent to the page (those the capture loop keeps), the points the page heard and
//     those painted on its trail canvas.
// The programs are measured in turns (A B A B ...), each round on a desktop of its own, so a
// load that changes during the run weighs on all of them alike.
//
//   node bench/overlay_drawing_cpu.mjs [program ...] [--rounds N]
//     program: a glidemark binary (default: the build's, $BUILD_DIR or build/); give today's
//     build and a changed one to see them side by side. The multitouch builds come from the
//     build folder for all of them.
//
// Asserts nothing: the figures are for reading. Under load the processor figures rise for all
// programs alike; compare the columns of one run.
import { spawn } from "node:child_process";
import { fileURLToPath } from "node:url";

import { sessionPages } from "../e2e/lib/pages.js";
import { programPath } from "../e2e/lib/paths.js";
import { lines } from "../e2e/lib/program.js";
import { createTrackpad, pathPoints } from "../e2e/lib/trackpad.js";
import { mainPageUrl, startSession } from "../e2e/lib/webdriver.js";
import { descendantsNamed, FINGERS, median, overlayDesktop, overlayShows, processorSeconds, webProcesses } from "./overlay_program.mjs";

const STROKE_POINTS = 300;
const FRAME_MS = 10;
const WARM_UP = 3;
const SETTLE_MS = 1500;
const SHOW_WAIT_MS = 10000;
const HIDE_WAIT_MS = 30000;
const RESULT_MARK = "figures ";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Three turns of a widening spiral whose pace swings between slow and fast (1 to 4), so
// segments of every length (cool and hot) are drawn.
const spiral = pathPoints(STROKE_POINTS, (t) => {
  const a = (t + 0.015 * Math.sin(t * 40)) * 6 * Math.PI;
  const r = 0.08 + 0.32 * t;
  return { x: 0.5 + r * Math.cos(a), y: 0.5 + r * Math.sin(a) * 0.9 };
});
// The fingers land here before the stroke moves: the spiral's first point.
const landing = [spiral[0]];
// The points the page is sent: the capture loop drops a point within 0.0015 of the last one
// kept on both axes (a resting finger), so the landing point's twin is not sent again.
const JITTER = 0.0015;
const sentPoints = spiral.reduce(
  ({ last, count }, p) =>
    Math.abs(p.x - last.x) <= JITTER && Math.abs(p.y - last.y) <= JITTER ? { last, count } : { last: p, count: count + 1 },
  { last: landing[0], count: 0 },
).count;

// Runs in the overlay's page: records the points heard and the animation frames while `on`.
const recorderScript = `
  const done = arguments[arguments.length - 1];
  const bench = (window.__bench = { on: false, points: [], frames: [] });
  const frame = (t) => {
    if (bench.on) bench.frames.push(t);
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  window.__shell.listen("hud:point", (p) => {
    if (bench.on) bench.points.push({ x: p.x, y: p.y, t: performance.now() });
  }).then(() => done(null), (error) => done(String(error)));`;

const switchScript = `
  const [on, done] = arguments;
  window.__bench.on = on;
  if (on) { window.__bench.points = []; window.__bench.frames = []; }
  done(null);`;

// Runs in the overlay's page: the page's updates (animation frames, each of one rendering
// update) between the first and the last point heard, and how many of those points the trail
// canvas shows painted.
const readScript = `
  const done = arguments[arguments.length - 1];
  const { points, frames } = window.__bench;
  const trail = document.querySelector("canvas");
  let painted = 0;
  if (trail && trail.width > 0) {
    const context = trail.getContext("2d");
    for (const { x, y } of points) {
      const px = Math.min(trail.width - 1, Math.round(x * trail.width));
      const py = Math.min(trail.height - 1, Math.round(y * trail.height));
      if (context.getImageData(px, py, 1, 1).data[3] > 0) painted += 1;
    }
  }
  const first = points.length ? points[0].t : 0;
  const last = points.length ? points[points.length - 1].t : 0;
  const during = [...new Set(frames.filter((t) => t >= first && t <= last))];
  const gaps = during.slice(1).map((t, i) => t - during[i]);
  const frameMs = 1000 / 60;
  done({
    heard: points.length,
    painted,
    seconds: (last - first) / 1000,
    updates: during.length,
    longestGapMs: Math.max(0, ...gaps),
    dropped: gaps.reduce((n, gap) => n + Math.max(0, Math.round(gap / frameMs) - 1), 0),
  });`;

// Processor seconds of the given processes together.
const processorOf = (pids) => pids.reduce((sum, pid) => sum + processorSeconds(pid), 0);

// Processor time of `pids` over `body`, in % of one core of the wall time it took.
async function coreShare(pids, body) {
  const cpu = processorOf(pids);
  const wall = performance.now();
  await body();
  return (100 * (processorOf(pids) - cpu)) / ((performance.now() - wall) / 1000);
}

// One round with one program on a desktop of its own: prints its figures as one JSON line.
async function measureOnce() {
  const { desktop, close } = await overlayDesktop();
  try {
    const trackpad = createTrackpad(desktop);
    const session = await startSession(desktop, { args: ["--autostart"], devices: "played", env: trackpad.env });
    await session.open(mainPageUrl);
    await session.waitForLog(lines.captureReadyOne);
    const pages = await sessionPages(session);
    const inHud = (script, ...args) => pages.inHud(() => session.run(script, ...args));
    const recorded = await inHud(recorderScript);
    if (recorded) throw new Error(`the overlay's page does not listen: ${recorded}`);
    const root = session.driverProcess.pid;
    const web = webProcesses(root);
    const own = descendantsNamed(root, "glidemark");
    if (web.length === 0 || own.length === 0) throw new Error(`no program or web process under ${root}\n${session.log()}`);

    const drawing = async (strokeBody) => {
      await trackpad.draw([landing], { fingers: FINGERS, lift: false });
      if (!(await overlayShows(desktop, true, SHOW_WAIT_MS))) throw new Error(`the overlay does not show\n${session.log()}`);
      await sleep(SETTLE_MS);
      const figures = await strokeBody();
      await trackpad.lift();
      if (!(await overlayShows(desktop, false, HIDE_WAIT_MS))) throw new Error(`the overlay does not hide\n${session.log()}`);
      return figures;
    };
    const stroke = () => trackpad.draw([spiral], { fingers: FINGERS, lift: false });
    const strokeMs = STROKE_POINTS * FRAME_MS;
    for (let n = 0; n < WARM_UP; n++) await drawing(async () => { await stroke(); await sleep(strokeMs); });

    const figures = await drawing(async () => {
      await inHud(switchScript, true);
      const resting = await coreShare(web, () => sleep(strokeMs));
      let ownShare = 0;
      const drawingShare = await coreShare(web, async () => {
        ownShare = await coreShare(own, async () => {
          await stroke();
          await sleep(strokeMs);
        });
      });
      // The last points may still be on their way.
      await sleep(300);
      await inHud(switchScript, false);
      return { resting, drawing: drawingShare, own: ownShare, ...(await inHud(readScript)) };
    });
    console.log(RESULT_MARK + JSON.stringify({ sent: sentPoints, ...figures }));
  } finally {
    await close();
  }
}

// Runs one round of `program` in a child process and answers its figures.
function round(program) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [fileURLToPath(import.meta.url), "--once"], {
      env: { ...process.env, GLIDEMARK_BINARY: program },
      stdio: ["ignore", "pipe", "inherit"],
    });
    let out = "";
    child.stdout.setEncoding("utf8");
    child.stdout.on("data", (chunk) => (out += chunk));
    child.on("exit", (code) => {
      const line = out.split("\n").find((l) => l.startsWith(RESULT_MARK));
      if (code === 0 && line) resolve(JSON.parse(line.slice(RESULT_MARK.length)));
      else reject(new Error(`the round of ${program} ended with ${code}\n${out}`));
    });
  });
}


async function compare(programs, rounds) {
  const results = new Map(programs.map((p) => [p, []]));
  for (let r = 0; r < rounds; r++) for (const program of programs) results.get(program).push(await round(program));
  console.log(`${STROKE_POINTS} points at ${1000 / FRAME_MS} a second, ${rounds} round(s) each; medians (range)`);
  for (const program of programs) {
    const list = results.get(program);
    const cell = (key, digits = 0) => {
      const values = list.map((f) => f[key]);
      const spread = values.length > 1 ? ` (${Math.min(...values).toFixed(digits)}–${Math.max(...values).toFixed(digits)})` : "";
      return `${median(values).toFixed(digits)}${spread}`;
    };
    const rate = list.map((f) => (f.seconds > 0 ? (f.updates - 1) / f.seconds : 0));
    console.log(program);
    console.log(`  web process while drawing  ${cell("drawing")} % of a core; resting fingers ${cell("resting")} %`);
    console.log(`  program's own process      ${cell("own")} % of a core while drawing`);
    console.log(
      `  updates a second           ${median(rate).toFixed(1)}; frames of 1/60 s missed ${cell("dropped")}, longest gap ${cell("longestGapMs", 1)} ms`,
    );
    console.log(`  points                     sent ${list[0].sent}, heard ${cell("heard")}, painted ${cell("painted")}`);
  }
}

const argv = process.argv.slice(2);
if (argv[0] === "--once") {
  await measureOnce();
} else {
  const at = argv.indexOf("--rounds");
  const rounds = at >= 0 ? Number(argv[at + 1]) : 3;
  const programs = argv.filter((_, i) => i !== at && i !== at + 1);
  if (!Number.isInteger(rounds) || rounds < 1) {
    console.error("usage: node bench/overlay_drawing_cpu.mjs [program ...] [--rounds N]   (N a whole number, at least 1)");
    process.exit(2);
  }
  await compare(programs.length ? programs : [programPath], rounds);
}
