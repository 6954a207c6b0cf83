// A modal dialog: a dimmed, blurred overlay and a centred panel with a title, an optional
// description, a body that scrolls on its own and a right-aligned footer. Escape, the close
// button and a click outside the panel all close it through onOpenChange(false). A click
// outside counts only when it was pressed and released outside and is not the second click of
// a double click: a press that began on the panel (a quick second click on a button that has
// just moved, a drag that ends beyond the edge) never closes it. Inside the panel, the further
// clicks of a double click whose first click opened the dialog (a button under the pointer in
// the new dialog) act on nothing.
//
// Closing gives the focus back to the control that had it when the dialog opened, at once. The
// panel then springs out while still mounted; for that time the overlay and the panel let
// clicks through and the panel takes no focus, so the page underneath is usable straight away.

import * as Dialog from "@radix-ui/react-dialog";
import { AnimatePresence, motion, useIsPresent } from "framer-motion";
import { X } from "lucide-react";
import { useEffect, useLayoutEffect, useRef, type KeyboardEvent, type MouseEvent, type ReactNode } from "react";
import { joinClasses } from "../../shared/classes";
import { IconButton } from "./icon-button";
import { tipTookEscape } from "./tip";

export interface ModalDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  title: ReactNode;
  description?: ReactNode;
  body?: ReactNode;
  footer?: ReactNode;
  /** The panel's maximum width. */
  widthClass?: string;
}

// By default the dialog focuses its first control, the close button; its tooltip would then
// open with the dialog. Focus the panel instead, unless a control inside (an autofocused field)
// already has the focus.
function keepFocusOffTheCloseButton(event: Event) {
  event.preventDefault();
  const panel = event.currentTarget as HTMLElement;
  if (!panel.contains(document.activeElement)) panel.focus();
}

// The dialog layer blocks pointer events on the whole page until it unmounts, which is only
// after the exit animation. Lift that as soon as the last open dialog is closing.
function letClicksThroughWhileClosing(panel: HTMLElement | null) {
  const open = [...document.querySelectorAll('[role="dialog"]')].filter((d) => d !== panel && !d.hasAttribute("inert"));
  if (open.length === 0) document.body.style.pointerEvents = "";
}

export function ModalDialog({ open, onOpenChange, ...panel }: ModalDialogProps) {
  const opener = useRef<HTMLElement | null>(null);
  const panelRef = useRef<HTMLDivElement>(null);

  // Layout effects run before the dialog's own focus handling, so the opener still has the focus
  // when the dialog opens.
  useLayoutEffect(() => {
    if (open) {
      const active = document.activeElement;
      opener.current = active instanceof HTMLElement && active !== document.body ? active : null;
      return;
    }
    const back = opener.current;
    opener.current = null;
    const active = document.activeElement;
    const focusInDialog = !active || active === document.body || panelRef.current?.contains(active);
    if (!back?.isConnected || !focusInDialog) return;
    back.focus();
  }, [open]);

  return (
    // A closing dialog still hears Escape and outside clicks; only a change of state gets through.
    <Dialog.Root open={open} onOpenChange={(next) => next !== open && onOpenChange(next)}>
      <AnimatePresence>
        {open && <DialogLayers key="dialog" panelRef={panelRef} onClose={() => onOpenChange(false)} {...panel} />}
      </AnimatePresence>
    </Dialog.Root>
  );
}

interface DialogLayersProps extends Omit<ModalDialogProps, "open" | "onOpenChange"> {
  panelRef: React.RefObject<HTMLDivElement>;
  onClose: () => void;
}

function DialogLayers({ title, description, body, footer, widthClass = "max-w-lg", panelRef, onClose }: DialogLayersProps) {
  const closing = !useIsPresent();
  useEffect(() => {
    if (closing) letClicksThroughWhileClosing(panelRef.current);
  }, [closing, panelRef]);

  // An open tooltip (the close button's, reached with Tab) takes Escape as the topmost layer;
  // the press closes the dialog all the same.
  const closeOnEscapeTakenByTip = (event: KeyboardEvent) => {
    if (event.key === "Escape" && tipTookEscape(event.nativeEvent)) onClose();
  };

  // A press's and a click's detail count the clicks of one multiple click. A later one acts only
  // when its sequence began on the panel after the dialog opened; otherwise it neither moves the
  // focus nor reaches a control.
  const sequenceBeganHere = useRef(false);
  const begunOutside = (event: MouseEvent) => event.detail > 1 && !sequenceBeganHere.current;
  const notePress = (event: MouseEvent) => {
    if (event.detail === 1) sequenceBeganHere.current = true;
    else if (begunOutside(event)) event.preventDefault();
  };
  const dropClickBegunOutside = (event: MouseEvent) => {
    if (!begunOutside(event)) return;
    event.preventDefault();
    event.stopPropagation();
  };

  return (
    <Dialog.Portal forceMount>
      <Dialog.Overlay asChild forceMount>
        <motion.div
          className={joinClasses(
            "fixed inset-0 z-40 bg-black/40 backdrop-blur-[3px]",
            closing && "pointer-events-none!",
          )}
          initial={{ opacity: 0 }}
          animate={{ opacity: 1 }}
          exit={{ opacity: 0 }}
          transition={{ duration: 0.15 }}
          // A click reaches the overlay only when both its press and its release were on it; the
          // second click of a double click began with a press somewhere else.
          onClick={(event) => event.detail <= 1 && onClose()}
        />
      </Dialog.Overlay>
      <div className="pointer-events-none fixed inset-0 z-50 flex items-center justify-center p-6">
        <Dialog.Content
          asChild
          forceMount
          {...(description ? {} : { "aria-describedby": undefined })}
          onOpenAutoFocus={keepFocusOffTheCloseButton}
          // The overlay's own click closes the dialog instead (see above).
          onPointerDownOutside={(event) => event.preventDefault()}
          // The focus went back to the opener when the dialog closed; nothing is left to do
          // when the panel finally unmounts.
          onCloseAutoFocus={(event) => event.preventDefault()}
          onKeyDown={closeOnEscapeTakenByTip}
        >
          <motion.div
            ref={panelRef}
            {...(closing ? { inert: "" } : {})}
            className={joinClasses(
              "flex max-h-[calc(100vh-48px)] w-full flex-col rounded-2xl border bg-card text-ink shadow-(--shadow-pop) outline-none",
              closing ? "pointer-events-none!" : "pointer-events-auto",
              widthClass,
            )}
            onMouseDownCapture={notePress}
            onClickCapture={dropClickBegunOutside}
            initial={{ opacity: 0, scale: 0.97, y: 8 }}
            animate={{ opacity: 1, scale: 1, y: 0 }}
            exit={{ opacity: 0, scale: 0.98, y: 4 }}
            transition={{ type: "spring", stiffness: 420, damping: 34 }}
          >
            <div className="flex shrink-0 items-start justify-between gap-4 px-5 pt-5 pb-4">
              <div className="min-w-0">
                {/* A name without blanks (a pasted link) in the title breaks anywhere. */}
                <Dialog.Title className="text-[15px] font-semibold wrap-anywhere">{title}</Dialog.Title>
                {description && (
                  <Dialog.Description className="mt-1 text-[13px] wrap-anywhere text-muted">{description}</Dialog.Description>
                )}
              </div>
              <Dialog.Close asChild>
                <IconButton icon={X} label="Close" className="-mt-1.5 -mr-1.5" />
              </Dialog.Close>
            </div>
            {body && <div className="min-h-0 flex-1 overflow-y-auto px-5 pb-5">{body}</div>}
            {footer && <div className="flex shrink-0 items-center justify-end gap-2 border-t px-5 py-3.5">{footer}</div>}
          </motion.div>
        </Dialog.Content>
      </div>
    </Dialog.Portal>
  );
}
