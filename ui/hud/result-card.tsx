// The card under the overlay's drawing once it is recognised: the matched gesture with its
// score (and, when its action failed, that and why), or the closest one with a small meter in
// the tone its score has against that gesture's threshold, or that nothing matched. It fades in
// where it stands, and goes at once when the next drawing begins.

import type { MatchResult } from "../shared/records";
import { ScoreMeter } from "../shared/score-meter";
import { springTiming } from "../shared/spring";
import type { HudResult } from "./hud-state";

const spring = springTiming(480, 30);

export interface ResultCardProps {
  result: HudResult;
  actionFailure: string | null;
}

export function ResultCard({ result, actionFailure }: ResultCardProps) {
  return (
    <div
      className="w-full rounded-2xl border border-white/10 bg-[rgb(16_16_20)] px-4 py-3"
      style={{ animation: `card-enter ${spring.durationMs}ms ${spring.easing} both` }}
    >
      {result.matched ? <Matched result={result} actionFailure={actionFailure} /> : <Missed result={result} />}
    </div>
  );
}

function Matched({ result, actionFailure }: { result: MatchResult; actionFailure: string | null }) {
  const failed = actionFailure !== null;
  return (
    <div>
      <div className="flex items-center gap-3">
        {failed ? (
          <div className="flex size-8 shrink-0 items-center justify-center rounded-full bg-[rgb(248_113_113/0.2)] text-[15px] font-bold text-[rgb(252_165_165)]">
            !
          </div>
        ) : (
          <div className="flex size-8 shrink-0 items-center justify-center rounded-full bg-[rgb(52_211_153/0.2)] text-[15px] text-[rgb(110_231_183)]">
            ✓
          </div>
        )}
        <div className="min-w-0 flex-1">
          <div className="truncate text-[14px] font-semibold text-white">{result.name}</div>
          {failed ? (
            <div className="truncate text-[12px] font-medium text-[rgb(252_165_165)]">Matched, but its action failed</div>
          ) : (
            <div className="truncate text-[12px] text-white/50">{result.action_summary}</div>
          )}
        </div>
        <div className="shrink-0 text-[13px] font-semibold text-white/40">{Math.round(result.score * 100)}%</div>
      </div>
      {failed && <div className="mt-2 line-clamp-3 break-words text-[12.5px] text-white/75">{actionFailure}</div>}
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
