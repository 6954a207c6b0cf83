// Test page for the recording surface: an owner that holds a session through useCapture, keeps
// the last stroke (simplified), and shows the recording error as a line. Tests mount and
// unmount it, turn it active or not, and read the strokes it received.

import { useState } from "react";
import { flushSync } from "react-dom";
import { RecordingSurface } from "../../main/recording/recording-surface";
import { simplifyStroke } from "../../main/recording/simplify-stroke";
import { useCapture, type Capture } from "../../main/recording/use-capture";
import { mountMainPage } from "../../main/mount-main-page";
import type { Point, Stroke } from "../../shared/records";
import { applyTheme } from "../../shared/theme";

// The owner's capture as of its last render; its live stroke is always the latest.
let owned: Capture | null = null;

const harness = {
  strokes: [] as Stroke[],
  get capture() {
    if (!owned) return null;
    const { armed, available, error, live } = owned;
    return { armed, available, error, live: live.points.length, liveBreaks: live.breaks };
  },
  show(options: { mounted?: boolean; active?: boolean }) {
    flushSync(() => setOptions((o) => ({ ...o, ...options })));
  },
  applyTheme,
};
declare global {
  interface Window {
    __recordingPage: typeof harness;
  }
}
window.__recordingPage = harness;

let setOptions: (update: (o: { mounted: boolean; active: boolean }) => { mounted: boolean; active: boolean }) => void =
  () => {};

function Owner({ active }: { active: boolean }) {
  const [stroke, setStroke] = useState<Stroke>({ points: [], breaks: [] });
  const take = (points: Point[], breaks: number[]) => {
    const simplified = simplifyStroke(points, breaks);
    harness.strokes.push(simplified);
    setStroke(simplified);
  };
  const capture = useCapture(active, take);
  owned = capture;
  return (
    <>
      <RecordingSurface
        points={stroke.points}
        breaks={stroke.breaks}
        live={capture.live}
        armed={capture.armed}
        onArm={capture.arm}
        onStroke={take}
        hint={capture.available ? "Draw on your trackpad" : "Drag here to draw"}
        idleLabel="Click to draw"
        redrawLabel="Draw again"
      />
      {capture.error && <p className="mt-3 text-center text-[12.5px] text-caution">{capture.error}</p>}
    </>
  );
}

function RecordingPage() {
  const [options, set] = useState({ mounted: true, active: true });
  setOptions = set;
  return <div style={{ width: 560, padding: 20 }}>{options.mounted && <Owner active={options.active} />}</div>;
}

mountMainPage(<RecordingPage />);
