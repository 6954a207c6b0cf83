import { describe, expect, it } from "vitest";
import { captureNeedsRender, captureReducer, initialCaptureState, type CaptureEvent, type CaptureState } from "./capture-state";

const play = (events: CaptureEvent[], from: CaptureState = initialCaptureState) => events.reduce(captureReducer, from);
const point = (x: number): CaptureEvent => ({ type: "point", point: { x, y: 0.5 } });

describe("captureNeedsRender", () => {
  const armed = play([{ type: "started" }]);
  const drawing = play([point(0.1)], armed);
  const cases: { name: string; before: CaptureState; events: CaptureEvent[]; renders: boolean }[] = [
    { name: "the session starts", before: initialCaptureState, events: [{ type: "started" }], renders: true },
    { name: "the first point of a stroke", before: armed, events: [point(0.1)], renders: true },
    { name: "a further point", before: drawing, events: [point(0.2)], renders: false },
    { name: "a lift", before: drawing, events: [{ type: "lift" }], renders: false },
    { name: "a new stroke on an empty surface", before: armed, events: [{ type: "begin" }], renders: false },
    { name: "a cancelled stroke", before: drawing, events: [{ type: "cancel" }], renders: true },
    { name: "the finished stroke", before: drawing, events: [{ type: "end" }], renders: true },
    { name: "a refused arm", before: armed, events: [{ type: "arm-failed", error: "Not recording." }], renders: true },
  ];
  it.each(cases)("$name: renders $renders", ({ before, events, renders }) => {
    expect(captureNeedsRender(before, play(events, before))).toBe(renders);
  });
});
