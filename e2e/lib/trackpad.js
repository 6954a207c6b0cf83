// Drawings played into the running program: the program is started with the played build of
// the multitouch framework (devices "played"), which reads frames from a FIFO named by
// GLIDEMARK_MULTITOUCH_FRAMES, and the test writes a drawing into it when it wants one drawn.
//
//   const trackpad = createTrackpad(desktop);
//   const session = await startSession(desktop, { devices: "played", env: trackpad.env });
//   await trackpad.draw([points]);                   // strokes of {x, y}, y downwards
//   await trackpad.draw([points], { lift: false });  // the finger stays down until
//   await trackpad.lift();
//
// A frame line is "<wait ms> [<id> <x> <y>]...", x and y in the framework's terms (y upwards);
// see src/platform/testing/frame_script.h.
import { execFileSync } from "node:child_process";
import { closeSync, constants, openSync, writeSync } from "node:fs";
import { join } from "node:path";

const OPEN_TIMEOUT_MS = 10000;
// One frame every 10 ms, as a trackpad sends about a hundred a second.
const FRAME_MS = 10;
// Between strokes the finger stays up for less than the stroke-end delay (120 ms by default).
const LIFT_MS = 50;
// How far apart fingers that touch together lie.
const FINGER_GAP = 0.04;

// The frame lines of a drawing: `fingers` fingers per stroke, side by side, the first of them
// (the smallest identifier, the one the program follows) on the stroke's points; a lift between
// strokes; and, unless `lift` is false, every finger up at the end (the drawing ends once the
// stroke-end delay has passed after it; while a finger stays down it goes on).
export function drawingFrames(strokes, { frameMs = FRAME_MS, liftMs = LIFT_MS, lift = true, fingers = 1 } = {}) {
  const lines = [];
  strokes.forEach((stroke, s) => {
    if (s > 0) lines.push(`${liftMs}`);
    for (const { x, y } of stroke) {
      // Each stroke's fingers are new ones, as fingers that lift and touch again are.
      const contacts = Array.from({ length: fingers }, (_, f) => {
        const id = s * fingers + f + 1;
        return `${id} ${(x + f * FINGER_GAP).toFixed(5)} ${(1 - y).toFixed(5)}`;
      });
      lines.push([frameMs, ...contacts].join(" "));
    }
  });
  if (lift) lines.push(`${frameMs}`);
  return `${lines.join("\n")}\n`;
}

// Points along a closed or open path given by `at(t)` for t from 0 to 1.
export function pathPoints(count, at) {
  return Array.from({ length: count }, (_, i) => at(i / (count - 1)));
}

export class Trackpad {
  constructor(fifo) {
    this.fifo = fifo;
  }

  // The environment that points the played framework at this trackpad.
  get env() {
    return { GLIDEMARK_MULTITOUCH_FRAMES: this.fifo };
  }

  // Writes the drawing's frames; the program plays them at their own pace.
  draw(strokes, options) {
    return this.write(drawingFrames(strokes, options));
  }

  // With the build whose device comes later (devices "later"): connects the touchpad, or
  // takes it away.
  connect() {
    return this.write("connect\n");
  }
  disconnect() {
    return this.write("disconnect\n");
  }

  // Lifts every finger.
  lift() {
    return this.write(`${FRAME_MS}\n`);
  }

  // Writes frame lines, once the program has the FIFO open for reading (a bounded wait).
  async write(text) {
    const deadline = Date.now() + OPEN_TIMEOUT_MS;
    for (;;) {
      let fd;
      try {
        // Non-blocking: without a reader the open fails at once instead of waiting for ever.
        fd = openSync(this.fifo, constants.O_WRONLY | constants.O_NONBLOCK);
      } catch (error) {
        if (error.code !== "ENXIO" || Date.now() > deadline) {
          throw new Error(`the program does not read its frames from ${this.fifo}: ${error.message}`);
        }
        await new Promise((resolve) => setTimeout(resolve, 50));
        continue;
      }
      try {
        // A drawing is a few kilobytes, well within what the pipe holds.
        writeSync(fd, text);
      } finally {
        closeSync(fd);
      }
      return;
    }
  }
}

// A trackpad whose FIFO lives in a folder of the desktop's test.
export function createTrackpad(desktop) {
  const fifo = join(desktop.scope.folder("trackpad"), "frames");
  execFileSync("mkfifo", ["-m", "600", fifo]);
  return new Trackpad(fifo);
}
