import { describe, expect, it } from "vitest";
import type { Binding } from "../../shared/records";
import { bindingInput, editorReducer, editorStart, type EditorEvent, type EditorState, type EditorStep } from "./editor-state";
import { arcPoints, presetById, shapePresets, subdividePolyline, type ShapePreset } from "./shape-presets";

const play = (events: EditorEvent[], from: EditorState) => events.reduce(editorReducer, from);
const existing: Binding = {
  id: "b1",
  name: "Mail",
  enabled: true,
  points: [
    { x: 0.1, y: 0.1 },
    { x: 0.9, y: 0.9 },
  ],
  breaks: [],
  variants: [],
  action: { type: "launch", target: "/Applications/Mail.app" },
  threshold: 0.5,
  rotation_invariant: false,
  created_at: 0,
  updated_at: 0,
  last_used_at: null,
  use_count: 0,
};
const circle = presetById("circle")!;

describe("shapePresets", () => {
  it("holds the eight shapes in order, each with its point count", () => {
    expect(shapePresets.map((p) => [p.id, p.points.length])).toEqual([
      ["circle", 65],
      ["triangle", 67],
      ["check", 69],
      ["arrow-right", 61],
      ["zed", 67],
      ["caret", 61],
      ["ess", 82],
      ["square", 89],
    ]);
  });

  it("suggests actions that a Linux desktop runs: ctrl chords, the desktop's terminal, an editor", () => {
    expect(Object.fromEntries(shapePresets.map((p) => [p.id, p.action]))).toEqual({
      circle: { type: "builtin", function: "mission_control" },
      triangle: { type: "shell", command: "x-terminal-emulator 2>/dev/null || xdg-terminal-exec" },
      check: { type: "keybind", keys: ["ctrl", "s"] },
      "arrow-right": { type: "keybind", keys: ["ctrl", "pagedown"] },
      zed: { type: "keybind", keys: ["ctrl", "z"] },
      caret: { type: "builtin", function: "volume_up" },
      ess: { type: "shell", command: 'code 2>/dev/null || gtk-launch "$(xdg-mime query default text/plain)"' },
      square: { type: "builtin", function: "screenshot_region" },
    });
  });

  it("starts the circle at the top and runs clockwise on screen back to the top", () => {
    const [first, quarter] = [circle.points[0], circle.points[16]];
    expect(first.x).toBeCloseTo(0.5);
    expect(first.y).toBeCloseTo(0.18);
    expect(quarter.x).toBeCloseTo(0.82);
    expect(circle.points[64].y).toBeCloseTo(0.18);
  });

  it("cuts each segment of a polyline into equal steps and ends on the last corner", () => {
    expect(
      subdividePolyline(
        [
          [0, 0],
          [1, 0],
          [1, 1],
        ],
        2,
      ),
    ).toEqual([
      { x: 0, y: 0 },
      { x: 0.5, y: 0 },
      { x: 1, y: 0 },
      { x: 1, y: 0.5 },
      { x: 1, y: 1 },
    ]);
    expect(arcPoints(0, 0, 1, 0, Math.PI, 2).map((p) => [Math.round(p.x), Math.round(p.y)])).toEqual([
      [1, 0],
      [0, 1],
      [-1, 0],
    ]);
  });
});

describe("editorReducer", () => {
  it("starts a new gesture from a preset with its name, action and rotation flag", () => {
    const state = play([{ type: "preset", preset: circle }], editorStart(null, 0.72));
    expect(state).toMatchObject({
      points: circle.points,
      breaks: [],
      name: "Circle",
      action: { type: "builtin", function: "mission_control" },
      rotationInvariant: true,
      threshold: 0.72,
    });
    // A name already typed stays.
    const named = play([{ type: "name", name: "Spaces" }, { type: "preset", preset: circle }], editorStart(null, 0.72));
    expect(named.name).toBe("Spaces");
  });

  it("lets a preset's name and action go with its shape, unless the user changed them", () => {
    const triangle = presetById("triangle")!;
    const blank = { type: "shell", command: "" };
    const ls = { type: "shell", command: "ls" } as const;
    const pick = (preset: ShapePreset): EditorEvent => ({ type: "preset", preset });
    const typed: EditorEvent = { type: "name", name: "Spaces" };
    const chosen: EditorEvent = { type: "action", action: ls };
    const drawn: EditorEvent = { type: "stroke", points: existing.points, breaks: [] };
    const cases: { name: string; events: EditorEvent[]; shown: { name: string; action: unknown } }[] = [
      { name: "a shape drawn after a preset", events: [pick(circle), drawn], shown: { name: "", action: blank } },
      { name: "a name typed after the preset", events: [pick(circle), typed, drawn], shown: { name: "Spaces", action: blank } },
      { name: "a name typed before it", events: [typed, pick(circle), drawn], shown: { name: "Spaces", action: blank } },
      { name: "an action chosen after the preset", events: [pick(circle), chosen, drawn], shown: { name: "", action: ls } },
      { name: "another preset", events: [pick(circle), pick(triangle)], shown: { name: "Triangle", action: triangle.action } },
      {
        name: "a shape drawn after two presets",
        events: [chosen, pick(circle), pick(triangle), drawn],
        shown: { name: "", action: ls },
      },
      {
        name: "a preset after a typed name and a chosen action",
        events: [pick(circle), typed, chosen, pick(triangle), drawn],
        shown: { name: "Spaces", action: ls },
      },
    ];
    for (const c of cases) {
      const state = play(c.events, editorStart(null, 0.72));
      expect({ name: state.name, action: state.action }, c.name).toEqual(c.shown);
    }
    // An edited gesture never takes a preset's name or action, so drawing keeps its own.
    expect(play([pick(circle), drawn], editorStart(existing, 0.72))).toMatchObject({ name: "Mail", action: existing.action });
  });

  it("replaces only the shape and the rotation flag of an edited gesture", () => {
    const state = play([{ type: "preset", preset: circle }], editorStart(existing, 0.72));
    expect(state).toMatchObject({ name: "Mail", action: existing.action, rotationInvariant: true, threshold: 0.5 });
    expect(state.points).toBe(circle.points);
  });

  it("goes forward only once the step is complete, and back one step at a time", () => {
    const entered = (step: EditorStep): EditorEvent => ({ type: "entered", step });
    let state = play([{ type: "next" }], editorStart(null, 0.72));
    expect(state.step).toBe("draw");
    state = play([{ type: "stroke", points: existing.points, breaks: [] }, { type: "next" }, entered("action"), { type: "next" }], state);
    // The blank shell command is not complete.
    expect(state.step).toBe("action");
    state = play([{ type: "action", action: { type: "shell", command: "ls" } }, { type: "next" }, entered("name")], state);
    expect(state.step).toBe("name");
    expect(play([{ type: "back" }, entered("action"), { type: "back" }, entered("draw"), { type: "back" }], state).step).toBe("draw");
  });

  it("takes no step while the last step's body has not been replaced on screen", () => {
    const ready = play([{ type: "preset", preset: circle }], editorStart(null, 0.72));
    const cases: { name: string; events: EditorEvent[]; step: EditorStep }[] = [
      { name: "a double click on Continue", events: [{ type: "next" }, { type: "next" }], step: "action" },
      { name: "three quick clicks", events: [{ type: "next" }, { type: "next" }, { type: "next" }], step: "action" },
      { name: "Back before the body entered", events: [{ type: "next" }, { type: "back" }], step: "action" },
      // The old step's body reporting late does not count for the new one.
      { name: "a stale report", events: [{ type: "next" }, { type: "entered", step: "draw" }, { type: "next" }], step: "action" },
      { name: "once entered", events: [{ type: "next" }, { type: "entered", step: "action" }, { type: "next" }], step: "name" },
    ];
    for (const c of cases) expect(play(c.events, ready).step, c.name).toBe(c.step);
  });

  it("keeps everything when a save fails and shows its text", () => {
    const ready = play([{ type: "name", name: "x" }, { type: "saving" }], editorStart(existing, 0.72));
    expect(ready).toMatchObject({ saving: true, error: null });
    const failed = editorReducer(ready, { type: "save-failed", error: "That gesture no longer exists." });
    expect(failed).toEqual({ ...ready, saving: false, error: "That gesture no longer exists." });
  });
});

describe("bindingInput", () => {
  it("trims the name, names a blank one, and sends the rest as it is", () => {
    const state = play(
      [
        { type: "name", name: "   " },
        { type: "action", action: { type: "shell", command: " ls " } },
      ],
      editorStart(existing, 0.72),
    );
    expect(bindingInput(state)).toEqual({
      name: "Untitled gesture",
      points: existing.points,
      breaks: [],
      action: { type: "shell", command: " ls " },
      threshold: 0.5,
      rotation_invariant: false,
    });
    expect(bindingInput({ ...state, name: "  Mail  " }).name).toBe("Mail");
  });
});
