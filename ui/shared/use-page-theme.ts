// The theme the page shows now: the root element's data-theme, which `applyTheme` sets. Its
// colour tokens are light unless that attribute says "dark".

import { useSyncExternalStore } from "react";
import type { ResolvedTheme } from "./theme";

const read = (): ResolvedTheme => (document.documentElement.dataset.theme === "dark" ? "dark" : "light");

function watch(changed: () => void): () => void {
  const observer = new MutationObserver(changed);
  observer.observe(document.documentElement, { attributes: true, attributeFilter: ["data-theme"] });
  return () => observer.disconnect();
}

export function usePageTheme(): ResolvedTheme {
  return useSyncExternalStore(watch, read);
}
