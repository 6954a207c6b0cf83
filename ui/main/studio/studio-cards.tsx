// The studio's side cards: the result of the last attempt, or what is being practised.

import type { Binding, MatchResult } from "../../shared/records";
import { ScoreMeter } from "../../shared/score-meter";
import { SuccessCheck } from "../controls/success-check";
import { bindingSummary } from "../actions/action-summary";
import { GestureThumbnail } from "../thumbnail/gesture-thumbnail";
import { resultTexts, type StudioReading } from "./studio-rules";

export function ResultCard({ reading, result }: { reading: StudioReading; result: MatchResult | null }) {
  const texts = resultTexts(reading, result);
  return (
    <div className="plate p-4" data-testid="studio-result">
      <div className="mb-3 flex items-center gap-2.5">
        {reading.hit ? (
          <SuccessCheck size={18} />
        ) : (
          <span aria-hidden className="inline-flex size-7 shrink-0 items-center justify-center rounded-full bg-critical/15 font-bold text-critical">
            ×
          </span>
        )}
        <div className="min-w-0">
          <div className="truncate text-[14px] font-semibold">{texts.title}</div>
          {texts.detail && (
            <div className={texts.detail.mono ? "truncate font-mono text-[11.5px] text-muted" : "truncate text-[12.5px] text-muted"}>
              {texts.detail.text}
            </div>
          )}
        </div>
      </div>
      <ScoreMeter score={reading.shownScore} threshold={reading.mark ?? undefined} />
      <p className="mt-2.5 text-[12px] text-faint">{texts.hint}</p>
    </div>
  );
}

export function TargetCard({ target, enabledCount }: { target: Binding | null; enabledCount: number }) {
  return (
    <div className="plate p-4">
      <div className="eyebrow mb-2.5">Target</div>
      {target ? (
        <div className="flex items-center gap-3">
          <GestureThumbnail name={target.name} points={target.points} breaks={target.breaks} size={44} strokeWidth={7} />
          <div className="min-w-0">
            <div className="truncate text-[13.5px] font-medium">{target.name}</div>
            <div className="truncate text-[12px] text-muted">{bindingSummary(target)}</div>
          </div>
        </div>
      ) : (
        <p className="text-[13px] text-muted">Drawing will be matched against all {enabledCount} enabled gestures.</p>
      )}
    </div>
  );
}
