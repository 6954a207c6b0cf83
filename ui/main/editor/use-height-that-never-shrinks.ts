// Keeps an element at least as tall as it has ever been since it mounted: its content may grow
// it, but shorter content leaves it at the height it reached. Returns the ref to give the
// element; a newly mounted element starts from its own height.

import { useCallback, useRef } from "react";

export function useHeightThatNeverShrinks(): (element: HTMLElement | null) => void {
  const observer = useRef<ResizeObserver | null>(null);
  return useCallback((element: HTMLElement | null) => {
    observer.current?.disconnect();
    observer.current = null;
    if (!element) return;
    let tallest = 0;
    const hold = () => {
      // The layout height: the dialog's entry scale does not count.
      const height = element.offsetHeight;
      if (height <= tallest) return;
      tallest = height;
      element.style.minHeight = `${height}px`;
    };
    hold();
    observer.current = new ResizeObserver(hold);
    observer.current.observe(element);
  }, []);
}
