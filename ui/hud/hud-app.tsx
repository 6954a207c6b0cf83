// The overlay's root component, a thin layer over hudReducer. The state lives in a ref: each
// event goes through the reducer, and the page renders only when hudNeedsRender says so.
// Points in between go straight to the trail canvas, one segment each.
//
// The window is transparent and its web view lays every repaint over what it showed before:
// what changes while shown (the trail, the hint's pulse, the card's text) lies on the opaque
// surface and card, which cover what was there; a translucent ground would keep each old frame.
//
// Its motion is CSS alone (the keyframes of the style sheet, springs as linear() easings): the
// browser runs it with no script per frame, and the page carries no animation library. The
// panel and the result card stay mounted while they leave, until their leave animation ends.

import { useEffect, useReducer, useRef, type CSSProperties } from "react";
import { flushSync } from "react-dom";
import { api } from "../shared/api";
import { StrokeCanvas, type StrokeCanvasHandle } from "../shared/canvas/stroke-canvas";
import { subscribe } from "../shared/events";
import { hotkeyLabel } from "../shared/keys";
import type { Point, Settings } from "../shared/records";
import { springTiming } from "../shared/spring";
import { surfaceAspect } from "../shared/surface";
import { applyTheme } from "../shared/theme";
import { followCaptureError } from "./follow-status";
import { hudNeedsRender, hudReducer, hudTone, initialHudState, type HudEvent, type HudResult } from "./hud-state";
import { ResultCard } from "./result-card";
import { useLeaving } from "./use-leaving";

const panelSpring = springTiming(460, 34);
// The panel is dark glass in either theme, so its dots are the light ones of the dark theme.
const panelDots = "rgb(245 240 234 / 0.16)";
const panelMotion = (leaving: boolean): CSSProperties => ({
  animation: `${leaving ? "panel-leave" : "panel-enter"} ${panelSpring.durationMs}ms ${panelSpring.easing} both`,
});

export function HudApp() {
  const state = useRef(initialHudState);
  const canvas = useRef<StrokeCanvasHandle>(null);
  const [, render] = useReducer((n: number) => n + 1, 0);
  // Whether the window was hidden since the last drawing began. The capture side hides it after
  // a result without telling the page, so the card stays in the page; the next drawing then drops
  // it at once, as nobody saw it last, instead of playing its leave over the new panel.
  const hiddenSinceDrawing = useRef(false);
  const cardLeaves = useRef(true);

  useEffect(() => {
    const apply = (event: HudEvent) => {
      const before = state.current;
      const after = hudReducer(before, event);
      state.current = after;
      cardLeaves.current = !hiddenSinceDrawing.current;
      if (event.type === "armed" || event.type === "begin" || event.type === "cancel") hiddenSinceDrawing.current = false;
      // Rendered at once, so the canvas never repaints a trail it already drew point by point
      // when a render lands after the points that followed it.
      if (hudNeedsRender(before, after)) flushSync(render);
      else if (after.shown && (after.points !== before.points || after.breaks !== before.breaks))
        canvas.current?.draw(after.points, after.breaks);
    };
    const takeSettings = (settings: Settings) => {
      applyTheme(settings.theme);
      apply({ type: "settings", settings });
    };
    const stop = subscribe([
      ["hud:armed", () => apply({ type: "armed" })],
      ["hud:begin", () => apply({ type: "begin" })],
      ["hud:point", (point: Point) => apply({ type: "point", point })],
      ["hud:lift", () => apply({ type: "lift" })],
      ["hud:result", (result: HudResult) => apply({ type: "result", result })],
      ["hud:action-done", () => apply({ type: "action-done" })],
      ["hud:action-failed", (reason: string) => apply({ type: "action-failed", reason })],
      ["hud:action-started", () => apply({ type: "action-started" })],
      ["hud:cancel", () => apply({ type: "cancel" })],
      ["settings:changed", takeSettings],
    ]);
    // Until it answers, the default shortcut shows and no theme is applied.
    api.getSettings().then(takeSettings, () => {});
    // Touchpads come and go while the program runs: the status follows them.
    const stopStatus = followCaptureError((captureError) => apply({ type: "status", captureError }));
    const takeVisibility = () => {
      if (document.visibilityState === "visible") apply({ type: "window-shown" });
      else hiddenSinceDrawing.current = true;
    };
    takeVisibility();
    document.addEventListener("visibilitychange", takeVisibility);
    return () => {
      document.removeEventListener("visibilitychange", takeVisibility);
      stopStatus();
      stop();
    };
  }, []);

  const { points, breaks, result, action, shown, hotkey, captureError } = state.current;
  const panel = useLeaving(shown ? true : null);
  const card = useLeaving(result, cardLeaves.current);
  return (
    <div className="fixed inset-0 flex items-center justify-center">
      <div
        className="pointer-events-none absolute inset-0 transition-opacity duration-[140ms]"
        style={{
          opacity: shown ? 1 : 0,
          background: "radial-gradient(ellipse at center, rgb(0 0 0 / 0.42) 0%, rgb(0 0 0 / 0.16) 55%, transparent 78%)",
        }}
      />
      {panel.value && (
        <div
          className="relative"
          style={{ width: "max(380px, min(46vw, 560px))", ...panelMotion(panel.leaving) }}
          onAnimationEnd={(e) => {
            if (panel.leaving && e.target === e.currentTarget) panel.settle();
          }}
        >
          <div
            className="relative w-full overflow-hidden rounded-[22px] border border-white/10 bg-[rgb(10_10_14)] shadow-[0_32px_90px_rgb(0_0_0/0.55)]"
            style={{ aspectRatio: surfaceAspect }}
          >
            <StrokeCanvas
              ref={canvas}
              points={points}
              breaks={breaks}
              interactive={false}
              tone={hudTone(result)}
              dotColor={panelDots}
              className="rounded-none! border-0! bg-transparent!"
            >
              {points.length === 0 && !result && captureError && (
                <div className="pointer-events-none absolute inset-0 flex flex-col items-center justify-center gap-1.5 px-10 text-center">
                  <div className="text-[15px] font-medium text-white/85">No trackpad to draw on</div>
                  <div className="text-[13px] text-white/65 first-letter:uppercase">{captureError}</div>
                  <div className="mt-1 text-[12px] text-white/40">{hotkeyLabel(hotkey)} again to close</div>
                </div>
              )}
              {points.length === 0 && !result && !captureError && (
                <div className="pointer-events-none absolute inset-0 flex flex-col items-center justify-center gap-1.5">
                  <div className="text-[15px] font-medium text-white/85 opacity-40 [animation:hint-pulse_2s_ease-in-out_infinite]">
                    Draw your gesture
                  </div>
                  <div className="text-[12px] text-white/40">{hotkeyLabel(hotkey)} again to cancel</div>
                </div>
              )}
            </StrokeCanvas>
          </div>
          {card.value && (
            // Out of the flow, 12 px under the surface: the surface keeps its place on screen when
            // the card comes and goes. The web view lays each repaint over what it showed before,
            // so a surface that moved would leave its old place behind in the transparent window.
            <div className="absolute inset-x-0 top-full mt-3">
              <ResultCard result={card.value} action={action} leaving={card.leaving} onLeft={card.settle} />
            </div>
          )}
        </div>
      )}
    </div>
  );
}
