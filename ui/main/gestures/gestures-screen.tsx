// The first tab of the main window: the readouts of the user's gestures and one card each.
// The list belongs to the window, which reloads it after every change reported here.

import { AnimatePresence } from "framer-motion";
import { Plus } from "lucide-react";
import { Fragment, useRef, useState } from "react";
import { api } from "../../shared/api";
import { errorText } from "../../shared/errors";
import type { Binding } from "../../shared/records";
import { Button } from "../controls/button";
import { ConfirmDialog } from "../controls/confirm-dialog";
import { EmptyState } from "../controls/empty-state";
import { Skeleton } from "../controls/skeleton";
import { EmptyIllustration } from "./empty-illustration";
import { GestureCard } from "./gesture-card";
import { gestureReadouts } from "./readouts";
import { useFocusAfterDelete } from "./use-focus-after-delete";

export type ToastKind = "ok" | "error";

export interface GesturesScreenProps {
  bindings: Binding[];
  loading: boolean;
  onNew: () => void;
  onEdit: (binding: Binding) => void;
  onChanged: () => void;
  onToast: (text: string, kind?: ToastKind) => void;
}

const grid = "grid grid-cols-1 gap-3 sm:grid-cols-2 lg:grid-cols-3";

export function GesturesScreen({ bindings, loading, onNew, onEdit, onChanged, onToast }: GesturesScreenProps) {
  const [deleteTarget, setDeleteTarget] = useState<Binding | null>(null);
  // The dialog keeps its title while it fades out after deleteTarget is cleared.
  const asked = useRef<Binding | null>(null);
  if (deleteTarget) asked.current = deleteTarget;

  // Runs a command; on success the list is reloaded (unless told otherwise) and the success
  // text shown, on failure only the error.
  const perform = (request: Promise<unknown>, success?: string, reload = true) =>
    request.then(
      () => {
        if (reload) onChanged();
        if (success) onToast(success);
      },
      (failure) => onToast(errorText(failure), "error"),
    );

  const run = (b: Binding) => perform(api.runBinding(b.id), `Ran ${b.name}`, false);
  const toggle = (b: Binding, enabled: boolean) => perform(api.setBindingEnabled(b.id, enabled));
  const forget = (b: Binding) => perform(api.resetLearning(b.id), `${b.name} will learn again from scratch`);
  const focus = useFocusAfterDelete(bindings);
  const remove = (b: Binding) => perform(api.deleteBinding(b.id).then(() => focus.deleted(b.id)), `Deleted ${b.name}`);

  return (
    <div ref={focus.screen}>
      <header className="mb-6 flex items-end justify-between gap-4">
        <div>
          <h1 className="text-[26px] font-semibold tracking-[-0.01em]">Gestures</h1>
          <div className="readout mt-1 flex items-center gap-3 text-[11px] text-faint">
            {gestureReadouts(bindings).map((readout, i) => (
              <Fragment key={i}>
                {i > 0 && <span aria-hidden className="h-3 w-px bg-hairline/20" />}
                <span>{readout}</span>
              </Fragment>
            ))}
          </div>
        </div>
        <Button ref={focus.newButton} variant="primary" icon={Plus} onClick={onNew}>
          New gesture
        </Button>
      </header>

      {loading ? (
        <div className={grid}>
          {[0, 1, 2].map((i) => (
            <Skeleton key={i} className="aspect-[4/3] rounded-[14px]" />
          ))}
        </div>
      ) : bindings.length === 0 ? (
        <div className="plate">
          <EmptyState
            illustration={<EmptyIllustration />}
            title="No gestures yet"
            description="Draw a shape on your trackpad and pick what it should do. It takes about twenty seconds."
            action={
              <Button ref={focus.emptyAction} variant="primary" size="lg" icon={Plus} onClick={onNew}>
                Draw your first gesture
              </Button>
            }
          />
        </div>
      ) : (
        <div className={grid}>
          <AnimatePresence initial={false}>
            {bindings.map((b) => (
              <GestureCard
                key={b.id}
                binding={b}
                onEdit={() => onEdit(b)}
                onDelete={() => setDeleteTarget(b)}
                onToggle={(enabled) => toggle(b, enabled)}
                onRun={() => run(b)}
                onResetLearning={() => forget(b)}
              />
            ))}
          </AnimatePresence>
        </div>
      )}

      <ConfirmDialog
        open={deleteTarget !== null}
        onOpenChange={(open) => open || setDeleteTarget(null)}
        title={`Delete "${asked.current?.name ?? ""}"?`}
        description="This gesture and its shape will be gone. You can't undo it."
        confirmLabel="Delete"
        destructive
        onConfirm={() => deleteTarget && remove(deleteTarget)}
      />
    </div>
  );
}
