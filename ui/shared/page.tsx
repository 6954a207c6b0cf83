// Starts a page: loads the shared style sheet (which also shortens every CSS animation under
// reduced motion), makes the page's CSS animations stand still while its window is hidden, and
// renders the page's root component into the element "root".

import "./styles.css";
import type { ReactElement } from "react";
import { createRoot } from "react-dom/client";

// The root element carries "data-page-hidden" while the page's window is hidden; the style sheet
// pauses every CSS animation under it, so an endless one costs nothing until the window shows.
// A page's visibility says so until its window first shows; a window the shell keeps live while
// hidden (the overlay) tells its page with "window:visible", which calls this too.
export function markPageHidden(hidden: boolean): void {
  document.documentElement.toggleAttribute("data-page-hidden", hidden);
}

function markHidden(): void {
  const apply = () => markPageHidden(document.visibilityState === "hidden");
  apply();
  document.addEventListener("visibilitychange", apply);
}

export function mountPage(root: ReactElement): void {
  markHidden();
  createRoot(document.getElementById("root")!).render(root);
}
