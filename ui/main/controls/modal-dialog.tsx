// A modal dialog: a dimmed, blurred overlay and a centred panel with a title, an optional
// description, a body that scrolls on its own and a right-aligned footer. Escape, the close
// button and a click outside the panel all close it through onOpenChange(false).

import * as Dialog from "@radix-ui/react-dialog";
import { AnimatePresence, motion } from "framer-motion";
import { X } from "lucide-react";
import type { ReactNode } from "react";
import { joinClasses } from "../../shared/classes";
import { IconButton } from "./icon-button";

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
// open with the dialog and take the first Escape. Focus the panel instead, unless a control
// inside (an autofocused field) already has the focus.
function keepFocusOffTheCloseButton(event: Event) {
  event.preventDefault();
  const panel = event.currentTarget as HTMLElement;
  if (!panel.contains(document.activeElement)) panel.focus();
}

export function ModalDialog({
  open,
  onOpenChange,
  title,
  description,
  body,
  footer,
  widthClass = "max-w-lg",
}: ModalDialogProps) {
  return (
    <Dialog.Root open={open} onOpenChange={onOpenChange}>
      <AnimatePresence>
        {open && (
          <Dialog.Portal forceMount>
            <Dialog.Overlay asChild forceMount>
              <motion.div
                className="fixed inset-0 z-40 bg-black/40 backdrop-blur-[3px]"
                initial={{ opacity: 0 }}
                animate={{ opacity: 1 }}
                exit={{ opacity: 0 }}
                transition={{ duration: 0.15 }}
              />
            </Dialog.Overlay>
            <div className="pointer-events-none fixed inset-0 z-50 flex items-center justify-center p-6">
              <Dialog.Content
                asChild
                forceMount
                {...(description ? {} : { "aria-describedby": undefined })}
                onOpenAutoFocus={keepFocusOffTheCloseButton}
              >
                <motion.div
                  className={joinClasses(
                    "pointer-events-auto flex max-h-[calc(100vh-48px)] w-full flex-col rounded-2xl border bg-card text-ink shadow-(--shadow-pop) outline-none",
                    widthClass,
                  )}
                  initial={{ opacity: 0, scale: 0.97, y: 8 }}
                  animate={{ opacity: 1, scale: 1, y: 0 }}
                  exit={{ opacity: 0, scale: 0.98, y: 4 }}
                  transition={{ type: "spring", stiffness: 420, damping: 34 }}
                >
                  <div className="flex shrink-0 items-start justify-between gap-4 px-5 pt-5 pb-4">
                    <div className="min-w-0">
                      <Dialog.Title className="text-[15px] font-semibold">{title}</Dialog.Title>
                      {description && (
                        <Dialog.Description className="mt-1 text-[13px] text-muted">{description}</Dialog.Description>
                      )}
                    </div>
                    <Dialog.Close asChild>
                      <IconButton icon={X} label="Close" className="-mt-1.5 -mr-1.5" />
                    </Dialog.Close>
                  </div>
                  {body && <div className="min-h-0 flex-1 overflow-y-auto px-5 pb-5">{body}</div>}
                  {footer && (
                    <div className="flex shrink-0 items-center justify-end gap-2 border-t px-5 py-3.5">{footer}</div>
                  )}
                </motion.div>
              </Dialog.Content>
            </div>
          </Dialog.Portal>
        )}
      </AnimatePresence>
    </Dialog.Root>
  );
}
