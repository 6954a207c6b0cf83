// The overlay's root component, a thin layer over hudReducer. The state lives in a ref: each
// event goes through the reducer, and the page renders only when hudNeedsRender says so.
// Points in between go straight to the trail canvas, one segment each.
//
// The window is transparent and its web view lays every repaint over what it showed before, so
// a translucent pixel painted twice is darker and one that turns more transparent keeps its old
// colour. The shell gives each show a clean picture of the page as it stands when the window is
// hidden; from then on the page repaints only inside its opaque surface. So the dimming, the
// panel and its shadow stand still, laid out whether or not the window shows, and come and go
// with the window; everything that changes (the trail, the hint and its pulse, the result card)
// lies inside the surface, away from its rounded corners, and covers what was there. While its
// window is hidden the page shows the invitation to draw, which is what the next show shows
// first.

import { useEffect, useReducer, useRef } from "react";
import { flushSync } from "react-dom";
import { api } from "../shared/api";
import { StrokeCanvas, type StrokeCanvasHandle } from "../shared/canvas/stroke-canvas";
import { subscribe } from "../shared/events";
import { hotkeyLabel } from "../shared/keys";
import { markPageHidden } from "../shared/page";
import type { Point, Settings } from "../shared/records";
import { surfaceAspect } from "../shared/surface";
import { applyTheme } from "../shared/theme";
import { followCaptureError } from "./follow-status";
import { hudNeedsRender, hudReducer, hudTone, initialHudState, type HudEvent, type HudResult } from "./hud-state";
import { ResultCard } from "./result-card";

// The panel is dark glass in either theme, so its dots are the light ones of the dark theme.
const panelDots = "rgb(245 240 234 / 0.16)";
const noPoints: Point[] = [];
const noBreaks: number[] = [];

export function HudApp() {
  const state = useRef(initialHudState);
  const canvas = useRef<StrokeCanvasHandle>(null);
  const [, render] = useReducer((n: number) => n + 1, 0);

  useEffect(() => {
    const apply = (event: HudEvent) => {
      const before = state.current;
      const after = hudReducer(before, event);
      state.current = after;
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
    const takeWindow = (visible: boolean) => {
      markPageHidden(!visible);
      apply({ type: visible ? "window-shown" : "window-hidden" });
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
      ["window:visible", takeWindow],
    ]);
    // Until it answers, the default shortcut shows and no theme is applied.
    api.getSettings().then(takeSettings, () => {});
    // Touchpads come and go while the program runs: the status follows them.
    const stopStatus = followCaptureError((captureError) => apply({ type: "status", captureError }));
    const takeVisibility = () => {
      if (document.visibilityState === "visible") apply({ type: "window-shown" });
    };
    takeVisibility();
    document.addEventListener("visibilitychange", takeVisibility);
    return () => {
      document.removeEventListener("visibilitychange", takeVisibility);
      stopStatus();
      stop();
    };
  }, []);

  const { shown, hotkey, captureError } = state.current;
  // What a hidden window holds is the look of the next show: nothing drawn yet.
  const points = shown ? state.current.points : noPoints;
  const breaks = shown ? state.current.breaks : noBreaks;
  const result = shown ? state.current.result : null;
  const action = shown ? state.current.action : null;
  const invitation = points.length === 0 && !result;
  return (
    <div className="fixed inset-0 flex items-center justify-center">
      <div
        className="pointer-events-none absolute inset-0"
        style={{ background: "radial-gradient(ellipse at center, rgb(0 0 0 / 0.42) 0%, rgb(0 0 0 / 0.16) 55%, transparent 78%)" }}
      />
      <div
        className="relative rounded-[22px] border border-white/10 bg-[rgb(10_10_14)] shadow-[0_32px_90px_rgb(0_0_0/0.55)]"
        style={{ width: "max(380px, min(46vw, 560px))", aspectRatio: surfaceAspect }}
      >
        {/* Everything that changes lies in here, inset from the surface's rounded corners and
            held in place whatever it holds, so a repaint of it covers only opaque surface. */}
        <div className="absolute inset-[10px] overflow-hidden">
          <StrokeCanvas
            ref={canvas}
            points={points}
            breaks={breaks}
            interactive={false}
            tone={hudTone(result)}
            dotColor={panelDots}
            className="h-full rounded-none! border-0! bg-transparent!"
          >
            {invitation && captureError && (
              <div className="pointer-events-none absolute inset-0 flex flex-col items-center justify-center gap-1.5 px-10 text-center">
                <div className="text-[15px] font-medium text-white/85">No trackpad to draw on</div>
                <div className="max-w-full text-[13px] wrap-anywhere text-white/65 first-letter:uppercase">{captureError}</div>
                <div className="mt-1 text-[12px] text-white/40">{hotkeyLabel(hotkey)} again to close</div>
              </div>
            )}
            {invitation && !captureError && (
              <div className="pointer-events-none absolute inset-0 flex flex-col items-center justify-center gap-1.5">
                <div className="text-[15px] font-medium text-white/85 opacity-40 [animation:hint-pulse_2s_ease-in-out_infinite]">
                  Draw your gesture
                </div>
                <div className="text-[12px] text-white/40">{hotkeyLabel(hotkey)} again to cancel</div>
              </div>
            )}
          </StrokeCanvas>
          {/* The card's place, 12 px from the surface's edges: it comes and goes over opaque ground. */}
          <div className="absolute inset-x-[2px] bottom-[2px]">
            {result && <ResultCard result={result} action={action} />}
          </div>
        </div>
      </div>
    </div>
  );
}
