// Pixel by pixel comparison of two screenshots that the patterned desktop saved
// (patterned_desktop.py: 8-bit RGB PNG, every row unfiltered).
//
//   const diff = comparePixels(first, later, { x, y, width, height }, 24);
//   // {differing, total, largest, box}: the pixels that differ in a channel by more than 24
import { readFileSync } from "node:fs";
import { inflateSync } from "node:zlib";

// Answers {width, height, rgb} of a PNG as patterned_desktop.py writes it.
export function readScreenshot(path) {
  const file = readFileSync(path);
  let width = 0;
  let height = 0;
  const data = [];
  for (let at = 8; at < file.length; ) {
    const length = file.readUInt32BE(at);
    const kind = file.toString("latin1", at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (kind === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 2 || body[12] !== 0) throw new Error(`${path}: not an 8-bit RGB PNG without interlace`);
    } else if (kind === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const rows = inflateSync(Buffer.concat(data));
  const stride = width * 3 + 1;
  if (rows.length !== stride * height) throw new Error(`${path}: ${rows.length} bytes of pixels for ${width}x${height}`);
  const rgb = Buffer.alloc(width * height * 3);
  for (let row = 0; row < height; row++) {
    if (rows[row * stride] !== 0) throw new Error(`${path}: row ${row} is filtered`);
    rows.copy(rgb, row * width * 3, row * stride + 1, (row + 1) * stride);
  }
  return { width, height, rgb };
}

// Compares the part {x, y, width, height} of two screenshots of the same size: answers how many
// pixels differ in some channel by more than `tolerance` (0-255), of how many (`total`), the
// largest difference of any channel, and the box around the differing pixels (null when none).
export function comparePixels(pathA, pathB, region, tolerance) {
  const [a, b] = [readScreenshot(pathA), readScreenshot(pathB)];
  for (const image of [a, b]) {
    if (image.width < region.x + region.width || image.height < region.y + region.height) {
      throw new Error(`the region ${JSON.stringify(region)} does not fit a ${image.width}x${image.height} screenshot`);
    }
  }
  let differing = 0;
  let largest = 0;
  let box = null;
  for (let y = region.y; y < region.y + region.height; y++) {
    for (let x = region.x; x < region.x + region.width; x++) {
      const ia = (y * a.width + x) * 3;
      const ib = (y * b.width + x) * 3;
      let delta = 0;
      for (let c = 0; c < 3; c++) delta = Math.max(delta, Math.abs(a.rgb[ia + c] - b.rgb[ib + c]));
      largest = Math.max(largest, delta);
      if (delta <= tolerance) continue;
      differing += 1;
      box = box
        ? { x0: Math.min(box.x0, x), y0: Math.min(box.y0, y), x1: Math.max(box.x1, x), y1: Math.max(box.y1, y) }
        : { x0: x, y0: y, x1: x, y1: y };
    }
  }
  return {
    differing,
    total: region.width * region.height,
    largest,
    box: box && { x: box.x0, y: box.y0, width: box.x1 - box.x0 + 1, height: box.y1 - box.y0 + 1 },
  };
}
