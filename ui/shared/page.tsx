// Starts a page: loads the shared style sheet and renders the page's root component into the
// element "root".

import "./styles.css";
import type { ReactElement } from "react";
import { createRoot } from "react-dom/client";

export function mountPage(root: ReactElement): void {
  createRoot(document.getElementById("root")!).render(root);
}
