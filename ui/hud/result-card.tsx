// The card under the overlay's drawing once it is recognised: the matched gesture with its
// score and what is known of its action (running, with what it runs; done, with the tick; failed,
// and why; or started, when its outcome did not come in time), or the closest one with a small
// meter in the tone its score has against that gesture's threshold, or that nothing matched. It
// fades in where it stands, and goes at once when the next drawing begins.

import type { MatchResult } from "../shared/records";
import { ScoreMeter } from "../shared/score-meter";
import { springTiming } from "../shared/spring";
import type { ActionProgress, HudResult } from "./hud-state";

const spring = springTiming(480, 30);

export interface ResultCardProps {
  result: HudResult;
  /** The matched result's action; a match without it counts as running. */
  action: ActionProgress | null;
}

export function ResultCard({ result, action }: ResultCardProps) {
  return (
    <div
      className="w-full rounded-2xl border border-white/10 bg-[rgb(16_16_20)] px-4 py-3"
      style={{ animation: `card-enter ${spring.durationMs}ms ${spring.easing} both` }}
    >
      {result.matched ? <Matched result={result} action={action ?? { state: "running" }} /> : <Missed result={result} />}
    </div>
  );
}

const disc = "flex size-8 shrink-0 items-center justify-center rounded-full text-[15px]";

// Only a done action has the tick.
function ActionDisc({ state }: { state: ActionProgress["state"] }) {
  switch (state) {
    case "running":
      return (
        <div className={`${disc} bg-white/10`} aria-hidden="true">
          <div className="size-3.5 animate-spin rounded-full border-2 border-white/20 border-t-white/75" />
        </div>
      );
    case "done":
      return <div className={`${disc} bg-[rgb(52_211_153/0.2)] text-[rgb(110_231_183)]`}>✓</div>;
    case "started":
      return <div className={`${disc} bg-white/10 text-white/60`}>…</div>;
    case "failed":
      return <div className={`${disc} bg-[rgb(248_113_113/0.2)] font-bold text-[rgb(252_165_165)]`}>!</div>;
  }
}

function ActionLine({ result, action }: { result: MatchResult; action: ActionProgress }) {
  switch (action.state) {
    case "running":
    case "done":
      return <div className="truncate text-[12px] text-white/50">{result.action_summary}</div>;
    case "started":
      return <div className="truncate text-[12px] font-medium text-white/65">Started, still running</div>;
    case "failed":
      return <div className="truncate text-[12px] font-medium text-[rgb(252_165_165)]">Matched, but its action failed</div>;
  }
}

function Matched({ result, action }: { result: MatchResult; action: ActionProgress }) {
  return (
    <div>
      <div className="flex items-center gap-3">
        <ActionDisc state={action.state} />
        <div className="min-w-0 flex-1">
          <div className="truncate text-[14px] font-semibold text-white">{result.name}</div>
          <ActionLine result={result} action={action} />
        </div>
        <div className="shrink-0 text-[13px] font-semibold text-white/40">{Math.round(result.score * 100)}%</div>
      </div>
      {action.state === "failed" && (
        <div className="mt-2 line-clamp-3 break-words text-[12.5px] text-white/75">{action.reason}</div>
      )}
    </div>
  );
}

function Missed({ result }: { result: HudResult }) {
  return (
    <div>
      {/* The overlay takes no pointer, so a long name is cut with an ellipsis. */}
      <div className="truncate text-[13.5px] font-medium text-white/90">
        {result.name ? `Closest was ${result.name}` : "No gesture matched"}
      </div>
      {result.name && (
        <div className="mt-2">
          <ScoreMeter score={result.score} threshold={result.threshold ?? undefined} size="sm" />
        </div>
      )}
    </div>
  );
}
