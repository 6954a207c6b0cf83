// The gesture editor's state and its steps: draw the shape, choose the action, name it.

import type { Action, Binding, BindingInput, Point } from "../../shared/records";
import { actionComplete } from "../actions/action-kinds";
import type { ShapePreset } from "./shape-presets";

export type EditorStep = "draw" | "action" | "name";

export const editorSteps: readonly EditorStep[] = ["draw", "action", "name"];

export interface EditorState {
  /** The binding's id when editing one; null for a new gesture. */
  editingId: string | null;
  step: EditorStep;
  /**
   * The step whose body has finished entering. Until it equals step the footer's step buttons do
   * nothing, so a quick second click never acts on a step the user has not seen.
   */
  shownStep: EditorStep;
  points: Point[];
  breaks: number[];
  action: Action;
  name: string;
  rotationInvariant: boolean;
  threshold: number;
  saving: boolean;
  error: string | null;
  /** What the last preset put in of its own for a new gesture; none once a shape of the user's own replaced it. */
  suggestion: Suggestion | null;
}

/**
 * A preset's name and action belong to its shape: while the user has not changed them, they go
 * when a shape of the user's own replaces the preset's, and another preset puts in its own.
 */
export interface Suggestion {
  /** The suggested name, or null once the name is the user's (typed, or kept from before). */
  name: string | null;
  /** The suggested action, or null once the user has changed it. */
  action: Action | null;
  /** The action the gesture had before any preset suggested one. */
  actionBefore: Action;
}

export type EditorEvent =
  | { type: "open"; existing: Binding | null; defaultThreshold: number }
  | { type: "stroke"; points: Point[]; breaks: number[] }
  | { type: "preset"; preset: ShapePreset }
  | { type: "action"; action: Action }
  | { type: "name"; name: string }
  | { type: "rotation"; rotationInvariant: boolean }
  | { type: "threshold"; threshold: number }
  | { type: "next" }
  | { type: "back" }
  | { type: "entered"; step: EditorStep }
  | { type: "saving" }
  | { type: "saved" }
  | { type: "save-failed"; error: string };

export function editorStart(existing: Binding | null, defaultThreshold: number): EditorState {
  return {
    editingId: existing?.id ?? null,
    step: "draw",
    shownStep: "draw",
    points: existing?.points ?? [],
    breaks: existing?.breaks ?? [],
    action: existing?.action ?? { type: "shell", command: "" },
    name: existing?.name ?? "",
    rotationInvariant: existing?.rotation_invariant ?? false,
    threshold: existing?.threshold ?? defaultThreshold,
    saving: false,
    error: null,
    suggestion: null,
  };
}

/** Whether the body of the current step is on screen, so that its footer may act. */
export const stepShown = (state: EditorState) => state.shownStep === state.step;

/** Whether the step's forward button may be used (once the step is on screen). */
export function canContinue(state: EditorState): boolean {
  switch (state.step) {
    case "draw":
      return state.points.length >= 2;
    case "action":
      return actionComplete(state.action);
    case "name":
      return !state.saving;
  }
}

function stepBy(step: EditorStep, by: number): EditorStep {
  const at = editorSteps.indexOf(step) + by;
  return editorSteps[Math.min(editorSteps.length - 1, Math.max(0, at))];
}

export function editorReducer(state: EditorState, event: EditorEvent): EditorState {
  switch (event.type) {
    case "open":
      return editorStart(event.existing, event.defaultThreshold);
    case "stroke":
      return { ...withoutSuggestion(state), points: event.points, breaks: event.breaks };
    case "preset": {
      const { preset } = event;
      const shape = { ...state, points: preset.points, breaks: [], rotationInvariant: preset.rotationInvariant };
      // An edited gesture keeps its action and its name.
      if (state.editingId !== null) return shape;
      const { suggestion } = state;
      const nameIsOpen = state.name === "" || state.name === suggestion?.name;
      return {
        ...shape,
        action: preset.action,
        name: nameIsOpen ? preset.name : state.name,
        suggestion: {
          name: nameIsOpen ? preset.name : null,
          action: preset.action,
          actionBefore: suggestion?.action ? suggestion.actionBefore : state.action,
        },
      };
    }
    case "action":
      return { ...state, action: event.action, suggestion: state.suggestion && { ...state.suggestion, action: null } };
    case "name":
      return { ...state, name: event.name, suggestion: state.suggestion && { ...state.suggestion, name: null } };
    case "rotation":
      return { ...state, rotationInvariant: event.rotationInvariant };
    case "threshold":
      return { ...state, threshold: event.threshold };
    case "next":
      return stepShown(state) && canContinue(state) ? { ...state, step: stepBy(state.step, 1) } : state;
    case "back":
      return stepShown(state) ? { ...state, step: stepBy(state.step, -1) } : state;
    case "entered":
      return event.step === state.step ? { ...state, shownStep: event.step } : state;
    case "saving":
      return { ...state, saving: true, error: null };
    case "saved":
      return { ...state, saving: false };
    case "save-failed":
      return { ...state, saving: false, error: event.error };
  }
}

/** Takes back what a preset suggested and the user left as it was. */
function withoutSuggestion(state: EditorState): EditorState {
  const { suggestion } = state;
  if (!suggestion) return state;
  return {
    ...state,
    name: suggestion.name !== null ? "" : state.name,
    action: suggestion.action ? suggestion.actionBefore : state.action,
    suggestion: null,
  };
}

/** The name a gesture is saved under: the typed name trimmed, or "Untitled gesture". */
export const savedName = (typed: string) => typed.trim() || "Untitled gesture";

/** What saving sends: the name as saved, everything else as it is. */
export function bindingInput(state: EditorState): BindingInput {
  return {
    name: savedName(state.name),
    points: state.points,
    breaks: state.breaks,
    action: state.action,
    threshold: state.threshold,
    rotation_invariant: state.rotationInvariant,
  };
}
