// The toast area. Toasts are raised with sonner's `toast` (toast.success, toast.error, …); one
// given an id replaces the visible toast with the same id.
//
// The toasts take the theme the page shows (not the system's), and every colour is ours: the
// library's own rules for descriptions are not in a cascade layer, so they would beat our
// utilities; the colour utilities here are marked important for that reason.

import { Toaster } from "sonner";
import { usePageTheme } from "../../shared/use-page-theme";

export function ToastHost() {
  return (
    <Toaster
      theme={usePageTheme()}
      position="bottom-right"
      offset={16}
      gap={8}
      visibleToasts={3}
      duration={4200}
      toastOptions={{
        unstyled: true,
        classNames: {
          // A toast stacked behind the front one is cut to the front toast's height; only its
          // card edge shows, its content fades out.
          toast:
            "flex w-(--width) items-start gap-2.5 rounded-[13px] border border-hairline/12 bg-card px-3.5 py-3 text-ink! shadow-(--shadow-pop) " +
            "*:transition-opacity *:duration-300 data-[expanded=false]:data-[front=false]:*:opacity-0",
          icon: "mt-px flex size-4 shrink-0 items-center justify-center",
          // A failure's text is read whole, its cause included: the title wraps to as many lines
          // as it needs, and a long name without blanks (a pasted link) breaks anywhere. Only a
          // text taller than half the window scrolls inside the toast.
          content: "flex max-h-[50vh] min-w-0 flex-col gap-0.5 overflow-y-auto",
          title: "text-[13px] font-semibold wrap-anywhere text-ink!",
          description: "text-[12.5px] wrap-anywhere text-muted!",
          success: "[&_[data-icon]]:text-positive",
          warning: "[&_[data-icon]]:text-caution",
          error: "[&_[data-icon]]:text-critical",
        },
      }}
    />
  );
}
