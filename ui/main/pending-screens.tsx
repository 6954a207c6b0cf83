// PLACEHOLDERS, to be replaced by the real gestures screen, gesture editor, key recorder, shape
// presets and action summary when those land on this branch. Each takes the real one's
// properties, so swapping the import is the whole change; none does the real work.

import type { Action, Binding, Point } from "../shared/records";
import { Kbd } from "./controls/kbd";
import { ModalDialog } from "./controls/modal-dialog";
import type { ToastKind } from "./frame/show-toast";


export interface GesturesScreenProps {
  bindings: Binding[];
  loading: boolean;
  onNew: () => void;
  onEdit: (binding: Binding) => void;
  onChanged: () => void;
  onToast: (text: string, kind?: ToastKind) => void;
}

/** Placeholder: lists the gesture names. */
export function GesturesScreen({ bindings, loading }: GesturesScreenProps) {
  return (
    <div data-placeholder="gestures-screen">
      <h1 className="text-[22px] font-semibold">Gestures</h1>
      {!loading && (
        <ul className="mt-4">
          {bindings.map((b) => (
            <li key={b.id}>{b.name}</li>
          ))}
        </ul>
      )}
    </div>
  );
}

export interface GestureEditorProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  existing: Binding | null;
  defaultThreshold: number;
  onSaved: () => void;
}

/** Placeholder: an empty dialog with the editor's title. */
export function GestureEditor({ open, onOpenChange, existing }: GestureEditorProps) {
  return <ModalDialog open={open} onOpenChange={onOpenChange} title={existing ? "Edit gesture" : "New gesture"} />;
}

/** Placeholder: shows the keys, records nothing. */
export function KeyRecorder({ keys }: { keys: string[]; onChange: (keys: string[]) => void }) {
  return (
    <span className="flex gap-1" data-placeholder="key-recorder">
      {keys.map((k) => (
        <Kbd key={k}>{k}</Kbd>
      ))}
    </span>
  );
}

/** Placeholder: only the circle, drawn clockwise from the top. */
export function presetById(id: string): { id: string; points: Point[] } | undefined {
  if (id !== "circle") return undefined;
  const points = Array.from({ length: 65 }, (_, i) => {
    const a = -Math.PI / 2 + (i / 64) * 2 * Math.PI;
    return { x: 0.5 + 0.32 * Math.cos(a), y: 0.5 + 0.32 * Math.sin(a) };
  });
  return { id, points };
}

/** Placeholder: the action's kind. */
export function actionSummary(action: Action): string {
  return action.type;
}
