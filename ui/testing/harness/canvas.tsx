// Test page for StrokeCanvas: tests set its properties through window.__canvasPage and read what
// it drew and which mouse strokes it handed on. A second canvas below it, mounted afresh for
// each list given, draws that list in one go: the picture the first one must match.

import { useState } from "react";
import { flushSync } from "react-dom";
import { StrokeCanvas, type StrokeCanvasProps } from "../../shared/canvas/stroke-canvas";
import { mountPage } from "../../shared/page";
import type { Point } from "../../shared/records";
import { applyTheme } from "../../shared/theme";
import { recordCanvasDrawing, type DrawOp } from "./canvas-recorder";

export type CanvasPageProps = Omit<StrokeCanvasProps, "onStroke" | "children"> & { takesMouse?: boolean };

/** How far two canvases' pictures are apart: the pixels that differ and the largest difference. */
export interface PictureDifference {
  pixels: number;
  largest: number;
}

function difference(a: HTMLCanvasElement, b: HTMLCanvasElement): PictureDifference {
  if (a.width !== b.width || a.height !== b.height) return { pixels: Infinity, largest: Infinity };
  const read = (c: HTMLCanvasElement) => c.getContext("2d")!.getImageData(0, 0, c.width, c.height).data;
  const [x, y] = [read(a), read(b)];
  let pixels = 0;
  let largest = 0;
  for (let i = 0; i < x.length; i += 4) {
    let most = 0;
    for (let c = 0; c < 4; c++) most = Math.max(most, Math.abs(x[i + c] - y[i + c]));
    if (most > 0) pixels += 1;
    largest = Math.max(largest, most);
  }
  return { pixels, largest };
}

const harness = {
  draws: [] as DrawOp[],
  strokes: [] as { points: Point[]; breaks: number[] }[],
  render(props: CanvasPageProps) {
    flushSync(() => setProps(props));
  },
  /** Mounts the second canvas afresh with these properties (null: none). */
  renderReference(props: Omit<CanvasPageProps, "takesMouse"> | null) {
    mounts += 1;
    flushSync(() => setReference(props));
  },
  /** The trail and head pictures of the first canvas against those of the second. */
  compare() {
    const canvases = [...document.querySelectorAll("canvas")];
    return { trail: difference(canvases[0], canvases[2]), head: difference(canvases[1], canvases[3]) };
  },
  applyTheme,
};
declare global {
  interface Window {
    __canvasPage: typeof harness;
  }
}
window.__canvasPage = harness;
recordCanvasDrawing(harness.draws);

let setProps: (props: CanvasPageProps) => void = () => {};
let setReference: (props: Omit<CanvasPageProps, "takesMouse"> | null) => void = () => {};
let mounts = 0;

function CanvasPage() {
  const [props, set] = useState<CanvasPageProps>({ points: [] });
  setProps = set;
  const [reference, showReference] = useState<Omit<CanvasPageProps, "takesMouse"> | null>(null);
  setReference = showReference;
  const { takesMouse = false, ...canvas } = props;
  return (
    // As wide as the window allows, up to 480 px: a narrower window resizes the canvases.
    <div style={{ width: "min(480px, 60vw)", padding: 20 }}>
      <StrokeCanvas
        {...canvas}
        onStroke={takesMouse ? (points, breaks) => harness.strokes.push({ points, breaks }) : undefined}
      />
      {reference && <StrokeCanvas key={mounts} {...reference} />}
    </div>
  );
}

mountPage(<CanvasPage />);
