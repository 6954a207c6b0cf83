// The dialog in which a gesture is created or changed, in three steps: the shape, the action,
// the name. Its state lives in editorReducer; this layer holds the recording session of the
// draw step, the collision warning and the save.

import { AnimatePresence, motion } from "framer-motion";
import { ArrowLeft } from "lucide-react";
import { useEffect, useLayoutEffect, useReducer, type MouseEvent } from "react";
import { toast } from "sonner";
import { api } from "../../shared/api";
import { joinClasses } from "../../shared/classes";
import { errorText } from "../../shared/errors";
import type { Binding, Point } from "../../shared/records";
import { ActionPicker } from "../actions/action-picker";
import { Button } from "../controls/button";
import { ModalDialog } from "../controls/modal-dialog";
import { simplifyStroke } from "../recording/simplify-stroke";
import { useCapture } from "../recording/use-capture";
import { recordingRefusedText } from "../recording/capture-texts";
import { DrawStep } from "./draw-step";
import { bindingInput, canContinue, editorReducer, editorStart, editorSteps, stepShown, type EditorState } from "./editor-state";
import { useHeightThatNeverShrinks } from "./use-height-that-never-shrinks";
import { NameStep } from "./name-step";
import { useCollisionWarning } from "./use-collision-warning";

export interface GestureEditorProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** The binding to edit; none for a new gesture. */
  existing: Binding | null;
  defaultThreshold: number;
  onSaved: () => void;
}

function description(state: EditorState, captureAvailable: boolean): string {
  switch (state.step) {
    case "draw":
      return captureAvailable
        ? "Draw the shape on your trackpad. Or use your mouse below."
        : "Draw the shape with your mouse below.";
    case "action":
      return "What should this gesture do?";
    case "name":
      return "Give it a name you'll recognize.";
  }
}

export function GestureEditor({ open, onOpenChange, existing, defaultThreshold, onSaved }: GestureEditorProps) {
  const [state, dispatch] = useReducer(editorReducer, null, () => editorStart(existing, defaultThreshold));
  const isNew = state.editingId === null;

  // Every opening starts afresh, and so does a change of the binding or the default while open.
  useLayoutEffect(() => {
    if (open) dispatch({ type: "open", existing, defaultThreshold });
  }, [open, existing, defaultThreshold]);

  const onStroke = (points: Point[], breaks: number[]) => dispatch({ type: "stroke", ...simplifyStroke(points, breaks) });
  const capture = useCapture(open && state.step === "draw", onStroke);

  useEffect(() => {
    if (capture.error && !capture.available) toast.error(recordingRefusedText(capture.error), { id: "capture-unavailable" });
  }, [capture.error, capture.available]);

  useCollisionWarning(open, state.points, state.rotationInvariant, state.editingId);

  const save = () => {
    if (state.saving || !stepShown(state)) return;
    dispatch({ type: "saving" });
    const input = bindingInput(state);
    const request = state.editingId === null ? api.createBinding(input) : api.updateBinding(state.editingId, input);
    request.then(
      () => {
        dispatch({ type: "saved" });
        onSaved();
        onOpenChange(false);
      },
      (failure) => dispatch({ type: "save-failed", error: errorText(failure) }),
    );
  };

  // The tallest step sets the body's height for the whole opening, so the footer never moves
  // from under the pointer when a shorter step replaces a taller one.
  const holdBodyHeight = useHeightThatNeverShrinks();

  const body = (
    <div ref={holdBodyHeight}>
      <AnimatePresence mode="wait" initial={false}>
        <motion.div
          key={state.step}
          initial={{ opacity: 0, x: 8 }}
          animate={{ opacity: 1, x: 0 }}
          exit={{ opacity: 0, x: -8 }}
          transition={{ duration: 0.16 }}
          // Reported by the leaving body as well; the reducer only takes the current step's.
          onAnimationComplete={() => dispatch({ type: "entered", step: state.step })}
        >
          {state.step === "draw" && (
            <DrawStep
              points={state.points}
              breaks={state.breaks}
              capture={capture}
              onStroke={onStroke}
              onPreset={(preset) => dispatch({ type: "preset", preset })}
            />
          )}
          {state.step === "action" && (
            <ActionPicker action={state.action} onChange={(action) => dispatch({ type: "action", action })} />
          )}
          {state.step === "name" && (
            <NameStep
              points={state.points}
              breaks={state.breaks}
              action={state.action}
              name={state.name}
              rotationInvariant={state.rotationInvariant}
              threshold={state.threshold}
              error={state.error}
              isNew={isNew}
              onName={(name) => dispatch({ type: "name", name })}
              onRotation={(rotationInvariant) => dispatch({ type: "rotation", rotationInvariant })}
              onThreshold={(threshold) => dispatch({ type: "threshold", threshold })}
              onSubmit={save}
            />
          )}
        </motion.div>
      </AnimatePresence>
    </div>
  );

  // The footer's step buttons wait for the step's body to be on screen, and the second press of a
  // double click is not a second step.
  const shown = stepShown(state);
  const stepClick = (act: () => void) => (event: MouseEvent) => {
    if (event.detail <= 1) act();
  };

  const footer = (
    <>
      <div aria-hidden className="mr-auto flex items-center gap-1.5">
        {editorSteps.map((step) => (
          <span
            key={step}
            className={joinClasses(
              "h-1.5 rounded-full transition-all duration-200",
              step === state.step ? "w-5 bg-accent" : "w-1.5 bg-hairline/20",
            )}
          />
        ))}
      </div>
      {state.step !== "draw" && (
        <Button variant="ghost" icon={ArrowLeft} aria-disabled={!shown} onClick={stepClick(() => dispatch({ type: "back" }))}>
          Back
        </Button>
      )}
      {state.step === "name" ? (
        <Button variant="primary" loading={state.saving} aria-disabled={!shown} onClick={stepClick(save)}>
          {isNew ? "Create gesture" : "Save changes"}
        </Button>
      ) : (
        <Button
          variant="primary"
          disabled={!canContinue(state)}
          aria-disabled={!shown}
          onClick={stepClick(() => dispatch({ type: "next" }))}
        >
          Continue
        </Button>
      )}
    </>
  );

  return (
    <ModalDialog
      open={open}
      onOpenChange={onOpenChange}
      title={isNew ? "New gesture" : "Edit gesture"}
      description={description(state, capture.available)}
      widthClass="max-w-xl"
      body={body}
      footer={footer}
    />
  );
}
