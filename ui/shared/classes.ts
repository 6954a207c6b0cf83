import { clsx, type ClassValue } from "clsx";
import { twMerge } from "tailwind-merge";

/** One class text: falsy parts dropped; of two utilities setting the same property the later wins. */
export function joinClasses(...parts: ClassValue[]): string {
  return twMerge(clsx(parts));
}
