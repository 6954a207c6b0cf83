// Starts a page of the main window (or a test page of its parts): as mountPage, inside the
// page's one tooltip provider, and every Framer Motion animation of the page follows the
// system's reduced-motion preference, jumping to its end state, as the style sheet makes CSS
// animations do.

import { MotionGlobalConfig } from "framer-motion";
import type { ReactElement } from "react";
import { mountPage } from "../shared/page";
import { TipProvider } from "./controls/tip";

function followReducedMotion(): void {
  const query = window.matchMedia("(prefers-reduced-motion: reduce)");
  const apply = () => {
    MotionGlobalConfig.skipAnimations = query.matches;
  };
  apply();
  query.addEventListener("change", apply);
}

export function mountMainPage(root: ReactElement): void {
  followReducedMotion();
  mountPage(<TipProvider>{root}</TipProvider>);
}
