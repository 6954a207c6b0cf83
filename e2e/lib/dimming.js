// What the overlay's dimming does to the desktop below it, read from two screenshots of the
// same screen that the patterned desktop saved: the bare desktop, and the desktop under the
// overlay. Each pixel's share of the desktop's light that it keeps (its brightest channel under
// the overlay over the same channel bare; pixels whose brightest channel is dark are left out)
// is checked against the design of the overlay's page: a radial gradient over the whole window,
// elliptical and centred out to the farthest corner, black at 42 % at its centre, 16 % at 55 % of
// its radius and nothing from 78 % on, and the panel's shadow (32 px down, 90 px blur), which
// falls off smoothly around the panel. The panel is a box with 22 px corners.
//
//   const faults = dimmingFaults(bare, shot, panel);
//   // {steps, offDesign, corners, checked}: empty lists when the dimming is as designed
import { readScreenshot } from "./pixels.js";

const STOPS = [
  [0, 0.42],
  [0.55, 0.16],
  [0.78, 0],
];
const RADIUS = 22;
const SHADOW_DOWN = 32;
// Beyond this distance from the panel's shadow box, the shadow adds nothing that 8 bits show.
const SHADOW_REACH = 170;
// The region looked at: this far around the panel.
const AROUND = 260;
// The darkest channel that still gives a share to the nearest 1 %.
const LIGHT_ENOUGH = 96;

// The designed gradient's opacity at (x, y) of a window `width` x `height`.
function designedDimming(width, height, x, y) {
  const cx = width / 2;
  const cy = height / 2;
  // An ellipse through the farthest corner, with the box's proportions.
  const t = Math.hypot((x + 0.5 - cx) / (cx * Math.SQRT2), (y + 0.5 - cy) / (cy * Math.SQRT2));
  for (let i = 1; i < STOPS.length; i++) {
    const [t0, a0] = STOPS[i - 1];
    const [t1, a1] = STOPS[i];
    if (t <= t1) return a0 + ((a1 - a0) * (t - t0)) / (t1 - t0);
  }
  return 0;
}

// Whether (x, y) lies inside the panel's rounded box grown by `grow` px.
function insidePanel(panel, x, y, grow) {
  const r = RADIUS + grow;
  const left = panel.x - grow;
  const top = panel.y - grow;
  const right = panel.x + panel.width + grow;
  const bottom = panel.y + panel.height + grow;
  if (x < left || x >= right || y < top || y >= bottom) return false;
  const dx = Math.max(left + r - (x + 0.5), x + 0.5 - (right - r), 0);
  const dy = Math.max(top + r - (y + 0.5), y + 0.5 - (bottom - r), 0);
  return Math.hypot(dx, dy) <= r;
}

function distanceToBox(box, x, y) {
  const dx = Math.max(box.x - x, x - (box.x + box.width), 0);
  const dy = Math.max(box.y - y, y - (box.y + box.height), 0);
  return Math.hypot(dx, dy);
}

// Answers, for the region around `panel` ({x, y, width, height} in screen pixels):
//   steps: neighbouring pixels outside the panel whose shares differ by more than `stepLimit`
//     (the design's steepest fall-off, the shadow's, is about 0.005 a pixel), the worst ten;
//   offDesign: pixels beyond the shadow's reach whose share differs from the gradient's by more
//     than `tolerance`: how many of how many, and the worst;
//   corners: for each corner of the panel's box, the share kept just outside its rounded edge
//     and just outside the box beside it, when the first is less than half the second (a corner
//     that sits on something darker than the dimmed desktop);
//   checked: how many pixels gave a share.
export function dimmingFaults(barePath, shotPath, panel, { stepLimit = 0.04, tolerance = 0.04 } = {}) {
  const bare = readScreenshot(barePath);
  const shot = readScreenshot(shotPath);
  const { width, height } = bare;
  const x0 = Math.max(0, panel.x - AROUND);
  const y0 = Math.max(0, panel.y - AROUND);
  const x1 = Math.min(width, panel.x + panel.width + AROUND);
  const y1 = Math.min(height, panel.y + panel.height + AROUND);
  const share = (x, y) => {
    if (insidePanel(panel, x, y, 1.5)) return null;
    const at = (y * width + x) * 3;
    let channel = 0;
    for (let c = 1; c < 3; c++) if (bare.rgb[at + c] > bare.rgb[at + channel]) channel = c;
    const light = bare.rgb[at + channel];
    return light < LIGHT_ENOUGH ? null : shot.rgb[at + channel] / light;
  };
  const shares = new Map();
  const shareAt = (x, y) => {
    const key = y * width + x;
    if (!shares.has(key)) shares.set(key, share(x, y));
    return shares.get(key);
  };

  const steps = [];
  const offDesign = { count: 0, of: 0, worst: null };
  const shadowBox = { ...panel, y: panel.y + SHADOW_DOWN };
  let checked = 0;
  for (let y = y0; y < y1; y++) {
    for (let x = x0; x < x1; x++) {
      const here = shareAt(x, y);
      if (here === null) continue;
      checked++;
      for (const [nx, ny] of [
        [x + 1, y],
        [x, y + 1],
      ]) {
        if (nx >= x1 || ny >= y1) continue;
        const there = shareAt(nx, ny);
        if (there !== null && Math.abs(here - there) > stepLimit) steps.push({ x, y, here, there });
      }
      if (distanceToBox(shadowBox, x, y) > SHADOW_REACH && distanceToBox(panel, x, y) > SHADOW_REACH) {
        offDesign.of++;
        const designed = 1 - designedDimming(width, height, x, y);
        const off = Math.abs(here - designed);
        if (off > tolerance) {
          offDesign.count++;
          if (!offDesign.worst || off > offDesign.worst.off) offDesign.worst = { x, y, share: here, designed, off };
        }
      }
    }
  }
  steps.sort((a, b) => Math.abs(b.here - b.there) - Math.abs(a.here - a.there));

  // Each corner: the pixels of its 22 px square outside the rounded edge, and a strip of the
  // same size just outside the box beside the corner.
  const corners = [];
  const median = (values) => values.sort((a, b) => a - b)[values.length >> 1];
  for (const [name, cornerX, cornerY, sx, sy] of [
    ["top left", panel.x, panel.y, 1, 1],
    ["top right", panel.x + panel.width - 1, panel.y, -1, 1],
    ["bottom left", panel.x, panel.y + panel.height - 1, 1, -1],
    ["bottom right", panel.x + panel.width - 1, panel.y + panel.height - 1, -1, -1],
  ]) {
    const outsideEdge = [];
    const outsideBox = [];
    for (let i = 0; i < RADIUS; i++) {
      for (let j = 0; j < RADIUS; j++) {
        const corner = shareAt(cornerX + sx * i, cornerY + sy * j);
        if (corner !== null && !insidePanel(panel, cornerX + sx * i, cornerY + sy * j, 1.5)) outsideEdge.push(corner);
        const beside = shareAt(cornerX - sx * (4 + (i % 4)), cornerY + sy * j);
        if (beside !== null) outsideBox.push(beside);
      }
    }
    if (outsideEdge.length === 0 || outsideBox.length === 0) continue;
    const edge = median(outsideEdge);
    const box = median(outsideBox);
    if (edge < box / 2) corners.push({ corner: name, edge, beside: box });
  }
  return { steps: steps.slice(0, 10), stepCount: steps.length, offDesign, corners, checked };
}
