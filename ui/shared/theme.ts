// Light or dark: the colour tokens follow the root element's data-theme attribute.

import type { Theme } from "./records";

export type ResolvedTheme = "light" | "dark";

/** "system" becomes what the system's colour-scheme preference says at this moment. */
export function resolveTheme(theme: Theme): ResolvedTheme {
  if (theme !== "system") return theme;
  return window.matchMedia("(prefers-color-scheme: dark)").matches ? "dark" : "light";
}

export function applyTheme(theme: Theme): void {
  document.documentElement.dataset.theme = resolveTheme(theme);
}
