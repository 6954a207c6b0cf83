// The "studio" tab: practise one gesture (score_against) or draw freely against all of them
// (recognize_points, which changes nothing). The rules live in studio-rules.ts.

import { AnimatePresence, motion } from "framer-motion";
import { Target, Zap } from "lucide-react";
import { useRef, useState } from "react";
import { api } from "../../shared/api";
import { errorText } from "../../shared/errors";
import type { Binding, MatchResult, Point } from "../../shared/records";
import { surfaceMaxWidth } from "../../shared/surface";
import { EmptyState } from "../controls/empty-state";
import { Pill } from "../controls/pill";
import { SelectBox } from "../controls/select-box";
import { RecordingSurface } from "../recording/recording-surface";
import { simplifyStroke } from "../recording/simplify-stroke";
import { drawingLive } from "../recording/capture-state";
import { useCapture } from "../recording/use-capture";
import { GestureChooser } from "./gesture-chooser";
import { ResultCard, TargetCard } from "./studio-cards";
import { nextStreak, readStudio, resultAnnouncement, scoreHits, surfaceTone } from "./studio-rules";

interface Attempt {
  drawn: Point[];
  drawnBreaks: number[];
  score: number | null;
  result: MatchResult | null;
  streak: number;
  error: string | null;
}

const fresh: Attempt = { drawn: [], drawnBreaks: [], score: null, result: null, streak: 0, error: null };

export function StudioScreen({ bindings }: { bindings: Binding[] }) {
  const [targetId, setTargetId] = useState("");
  const [attempt, setAttempt] = useState<Attempt>(fresh);
  // Counts the attempts and the choices of a target: an answer counts only while nothing has
  // been drawn or chosen since its request.
  const turn = useRef(0);

  const onStroke = (points: Point[], breaks: number[]) => {
    const stroke = simplifyStroke(points, breaks);
    setAttempt((a) => ({ ...a, drawn: stroke.points, drawnBreaks: stroke.breaks }));
    const mine = ++turn.current;
    const ifCurrent = (apply: (a: Attempt) => Attempt) => {
      if (turn.current === mine) setAttempt(apply);
    };
    const failed = (failure: unknown) => ifCurrent((a) => ({ ...a, error: errorText(failure) }));
    if (targetId) {
      api.scoreAgainst(targetId, stroke.points).then(
        (score) =>
          ifCurrent((a) => ({
            ...a,
            score,
            result: null,
            streak: nextStreak(a.streak, scoreHits(bindings, targetId, score)),
            error: null,
          })),
        failed,
      );
    } else {
      api.recognize(stroke.points).then(
        (result) =>
          ifCurrent((a) => ({ ...a, result, score: null, streak: nextStreak(a.streak, result.matched), error: null })),
        failed,
      );
    }
  };
  const capture = useCapture(true, onStroke);

  // Choosing (even the same gesture again) starts over; the last drawing stays, dimmed.
  const choose = (id: string) => {
    turn.current += 1;
    setTargetId(id);
    setAttempt((a) => ({ ...fresh, drawn: a.drawn, drawnBreaks: a.drawnBreaks }));
  };

  if (bindings.length === 0)
    return (
      <div className="plate">
        <EmptyState
          illustration={<Zap aria-hidden size={48} strokeWidth={1.25} className="text-accent/60" />}
          title="Nothing to practise yet"
          description="Create a gesture first, then come back here to drill it until it lands every time."
        />
      </div>
    );

  const reading = readStudio(bindings, targetId, attempt);
  const attempted = attempt.score !== null || attempt.result !== null;
  // The last attempt, by mouse or trackpad, shows until a trackpad stroke begins.
  const drawing = drawingLive(capture);
  const showResult = attempted && !drawing;
  const errorLine = attempt.error ?? capture.error;

  return (
    <div>
      <header className="mb-6 flex flex-wrap items-end justify-between gap-4">
        <div>
          <h1 className="text-[22px] font-semibold">Studio</h1>
          <p className="mt-1 text-[13.5px] text-muted">Draw and watch the match score. Nothing runs in here.</p>
        </div>
        <div className="flex items-center gap-2.5">
          {attempt.streak >= 2 && (
            <Pill tone="positive" icon={Target}>
              {attempt.streak} in a row
            </Pill>
          )}
          {/* As wide as its widest option otherwise: a long name would push the header apart. */}
          <SelectBox
            className="w-[240px]"
            aria-label="Practice a specific gesture"
            value={targetId}
            onChange={(e) => choose(e.currentTarget.value)}
          >
            <option value="">Match any gesture</option>
            {bindings.map((b) => (
              <option key={b.id} value={b.id}>
                Practise: {b.name}
              </option>
            ))}
          </SelectBox>
        </div>
      </header>

      <div className="grid grid-cols-1 gap-4 min-[1024px]:grid-cols-[1fr_260px]">
        {/* In one column the result card under the surface stays in view in a short window. */}
        <div className="mx-auto w-full" style={{ maxWidth: surfaceMaxWidth(300) }}>
          <RecordingSurface
            points={attempt.drawn}
            breaks={attempt.drawnBreaks}
            live={capture.live}
            armed={capture.armed}
            onArm={capture.arm}
            onStroke={onStroke}
            hint={reading.target ? `Draw ${reading.target.name}` : "Draw any gesture"}
            idleLabel="Click to draw"
            redrawLabel="Draw again"
            tone={surfaceTone(attempted, drawing, reading.hit)}
          />
        </div>
        <div className="flex flex-col gap-3">
          <AnimatePresence mode="wait" initial={false}>
            {showResult ? (
              <motion.div key="result" initial={{ opacity: 0, y: 8 }} animate={{ opacity: 1, y: 0 }} exit={{ opacity: 0 }}>
                <ResultCard reading={reading} result={attempt.result} />
              </motion.div>
            ) : (
              <motion.div key="target" initial={{ opacity: 0 }} animate={{ opacity: 1 }} exit={{ opacity: 0 }}>
                <TargetCard target={reading.target} enabledCount={bindings.filter((b) => b.enabled).length} />
              </motion.div>
            )}
          </AnimatePresence>
          {/* Each result is read out as it is shown; the live region stays, so every change is heard. */}
          <p role="status" className="sr-only">
            {showResult ? resultAnnouncement(reading, attempt.result) : ""}
          </p>
          {errorLine && (
            <p role="alert" className="text-[12.5px] text-caution">
              {errorLine}
            </p>
          )}
          <GestureChooser bindings={bindings} chosenId={targetId} onChoose={choose} />
        </div>
      </div>
    </div>
  );
}
