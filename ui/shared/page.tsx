// Starts a page: loads the shared style sheet, makes the page's animations follow the system's
// reduced-motion preference, and renders the page's root component into the element "root".

import "./styles.css";
import { MotionGlobalConfig } from "framer-motion";
import type { ReactElement } from "react";
import { createRoot } from "react-dom/client";

// The style sheet shortens CSS animations under reduced motion; this does the same for every
// Framer Motion animation of the page at once: each one jumps to its end state.
function followReducedMotion(): void {
  const query = window.matchMedia("(prefers-reduced-motion: reduce)");
  const apply = () => {
    MotionGlobalConfig.skipAnimations = query.matches;
  };
  apply();
  query.addEventListener("change", apply);
}

export function mountPage(root: ReactElement): void {
  followReducedMotion();
  createRoot(document.getElementById("root")!).render(root);
}
