// Where the harness finds the program and its test builds: the build folder of the native side
// ($BUILD_DIR as the project's scripts take it, default "build" in the project folder), or the
// program named by $GLIDEMARK_BINARY.
import { dirname, isAbsolute, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

export const projectDir = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const buildDir = (() => {
  const named = process.env.BUILD_DIR || "build";
  return isAbsolute(named) ? named : join(projectDir, named);
})();

export const programPath = process.env.GLIDEMARK_BINARY || join(buildDir, "glidemark");

// The multitouch frameworks a test can start the program with: the scripted build without
// devices (the default, the same on every machine), the scripted build with one device, the
// one-device build that plays the frames a test writes (trackpad.js), the played build whose
// device is connected later by a "connect" line of those frames, and null for the program's
// own evdev build.
export const multitouch = {
  none: join(buildDir, "libglidemark_multitouch_scripted.so"),
  one: join(buildDir, "libglidemark_multitouch_scripted_one_device.so"),
  played: join(buildDir, "libglidemark_multitouch_played.so"),
  later: join(buildDir, "libglidemark_multitouch_played_later.so"),
  real: null,
};

// The system's python3, which has python3-gi and python3-xlib (another python earlier on PATH
// may lack them).
export const python = "/usr/bin/python3";
export const libDir = dirname(fileURLToPath(import.meta.url));
export const artifactsDir = join(projectDir, "e2e", "artifacts");
