// The toast area. Toasts are raised with sonner's `toast` (toast.success, toast.error, …); one
// given an id replaces the visible toast with the same id.

import { Toaster } from "sonner";

export function ToastHost() {
  return (
    <Toaster
      theme="system"
      position="bottom-right"
      offset={16}
      gap={8}
      visibleToasts={3}
      duration={4200}
      toastOptions={{
        unstyled: true,
        classNames: {
          toast:
            "flex w-(--width) items-start gap-2.5 rounded-[13px] border border-hairline/12 bg-card px-3.5 py-3 text-ink shadow-(--shadow-pop)",
          icon: "mt-px flex size-4 shrink-0 items-center justify-center",
          content: "flex min-w-0 flex-col gap-0.5",
          title: "text-[13px] font-semibold",
          description: "text-[12.5px] text-muted",
          success: "[&_[data-icon]]:text-positive",
          warning: "[&_[data-icon]]:text-caution",
          error: "[&_[data-icon]]:text-critical",
        },
      }}
    />
  );
}
