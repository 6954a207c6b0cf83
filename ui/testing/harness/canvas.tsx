// Test page for StrokeCanvas: tests set its properties through window.__canvasPage and read what
// it drew and which mouse strokes it handed on.

import { useState } from "react";
import { flushSync } from "react-dom";
import { StrokeCanvas, type StrokeCanvasProps } from "../../shared/canvas/stroke-canvas";
import { mountPage } from "../../shared/page";
import type { Point } from "../../shared/records";
import { applyTheme } from "../../shared/theme";
import { recordCanvasDrawing, type DrawOp } from "./canvas-recorder";

export type CanvasPageProps = Omit<StrokeCanvasProps, "onStroke" | "children"> & { takesMouse?: boolean };

const harness = {
  draws: [] as DrawOp[],
  strokes: [] as { points: Point[]; breaks: number[] }[],
  render(props: CanvasPageProps) {
    flushSync(() => setProps(props));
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

function CanvasPage() {
  const [props, set] = useState<CanvasPageProps>({ points: [] });
  setProps = set;
  const { takesMouse = false, ...canvas } = props;
  return (
    <div style={{ width: 480, padding: 20 }}>
      <StrokeCanvas
        {...canvas}
        onStroke={takesMouse ? (points, breaks) => harness.strokes.push({ points, breaks }) : undefined}
      />
    </div>
  );
}

mountPage(<CanvasPage />);
