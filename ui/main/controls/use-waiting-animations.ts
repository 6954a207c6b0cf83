// The animations of a page that waits for the user (the recording surface's listening dot and
// hand, the welcome's bobbing shape) play a few cycles and then hold still, since each of their
// steps repaints the window in software. They play again when the user comes back: when the
// window takes the focus or the pointer enters it. A newly shown one plays from its start.

import { useEffect } from "react";

/** The names of the keyframes that wait for the user (shared/styles.css). */
const waitingKeyframes = new Set(["bob", "listening-pulse"]);

/** Plays every waiting animation of the page that has finished once more from its start. */
export function replayWaitingAnimations(): void {
  for (const animation of document.getAnimations()) {
    if (animation instanceof CSSAnimation && waitingKeyframes.has(animation.animationName) && animation.playState === "finished") {
      animation.play();
    }
  }
}

/** Replays the waiting animations whenever the user comes back to the window, while mounted. */
export function useWaitingAnimations(): void {
  useEffect(() => {
    const root = document.documentElement;
    window.addEventListener("focus", replayWaitingAnimations);
    root.addEventListener("pointerenter", replayWaitingAnimations);
    return () => {
      window.removeEventListener("focus", replayWaitingAnimations);
      root.removeEventListener("pointerenter", replayWaitingAnimations);
    };
  }, []);
}
