import { toast } from "sonner";

export type ToastKind = "ok" | "error";

/** An error toast with the text as its title for "error"; a success toast otherwise. */
export function showToast(text: string, kind: ToastKind = "ok"): void {
  if (kind === "error") toast.error(text);
  else toast.success(text);
}
