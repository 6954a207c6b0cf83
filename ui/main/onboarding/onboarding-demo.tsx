// The onboarding's last step: draw a circle and see it scored against the circle preset.

import { motion } from "framer-motion";
import { ArrowRight } from "lucide-react";
import { useState } from "react";
import { api } from "../../shared/api";
import { hotkeyLabel } from "../../shared/keys";
import type { Point } from "../../shared/records";
import { surfaceMaxWidth } from "../../shared/surface";
import { ScoreMeter } from "../../shared/score-meter";
import { Button } from "../controls/button";
import { useOneAtATime } from "../controls/use-one-at-a-time";
import { SuccessCheck } from "../controls/success-check";
import { presetById } from "../editor/shape-presets";
import { drawingLive } from "../recording/capture-state";
import { RecordingSurface } from "../recording/recording-surface";
import { simplifyStroke } from "../recording/simplify-stroke";
import { useCapture } from "../recording/use-capture";
import { GestureThumbnail } from "../thumbnail/gesture-thumbnail";
import { demoPass, demoSucceeded, demoTexts } from "./onboarding-steps";
import { StepHeading } from "./step-heading";

const circle = presetById("circle")!.points;

export interface OnboardingDemoProps {
  hotkey: string;
  /** Why the shortcut is not active, or null while it is. */
  hotkeyError: string | null;
  /** Stores that onboarding is done; answers once the save has. */
  onFinish: () => Promise<unknown>;
}

export function OnboardingDemo({ hotkey, hotkeyError, onFinish }: OnboardingDemoProps) {
  const [drawn, setDrawn] = useState<{ points: Point[]; breaks: number[] }>({ points: [], breaks: [] });
  const [score, setScore] = useState<number | null>(null);
  const finish = useOneAtATime(onFinish);

  const onStroke = (points: Point[], breaks: number[]) => {
    const stroke = simplifyStroke(points, breaks);
    setDrawn(stroke);
    api.recognizeSample(stroke.points, circle, true).then(setScore, () => setScore(null));
  };
  const capture = useCapture(true, onStroke);
  const texts = demoTexts(score);
  const success = demoSucceeded(score);

  return (
    <div className="mx-auto flex w-full max-w-[520px] flex-col items-center text-center">
      <StepHeading className="text-[20px] font-semibold">{texts.heading}</StepHeading>
      <p className="mt-1.5 mb-5 text-[13.5px] text-muted">{texts.text}</p>
      {/* The score card and the button under the surface stay on screen in a short window. */}
      <div className="mx-auto w-full" style={{ maxWidth: surfaceMaxWidth(400) }}>
        <RecordingSurface
          points={drawn.points}
          breaks={drawn.breaks}
          live={capture.live}
          armed={capture.armed}
          onArm={capture.arm}
          onStroke={onStroke}
          hint="Draw a circle"
          idleLabel="Click to draw"
          redrawLabel="Try again"
          tone={drawn.points.length > 0 && !drawingLive(capture) && success ? "positive" : "accent"}
        >
          <GestureThumbnail name="Circle" points={circle} size={44} strokeWidth={8} muted />
        </RecordingSurface>
      </div>
      {capture.error && <p className="mt-3 text-[12.5px] text-caution">{capture.error}</p>}
      {score !== null && (
        <motion.div
          initial={{ opacity: 0, y: 8 }}
          animate={{ opacity: 1, y: 0 }}
          className="mt-4 flex w-full items-center gap-3 rounded-xl border bg-card p-4 text-left"
        >
          {success && <SuccessCheck size={18} />}
          <div className="min-w-0 flex-1">
            <ScoreMeter score={score} threshold={demoPass} label="Circle" size="sm" />
          </div>
        </motion.div>
      )}
      <Button size="lg" variant="primary" className="mt-6 w-full max-w-[280px]" loading={finish.busy} onClick={finish.start}>
        {texts.finish}
        <ArrowRight aria-hidden size={16} />
      </Button>
      {hotkeyError ? (
        <p role="alert" className="mt-3 max-w-[420px] text-[12px] text-caution">
          {hotkeyError} You can record one in Settings once you're set up.
        </p>
      ) : (
        <p className="mt-3 text-[12px] text-faint">Press {hotkeyLabel(hotkey)} anywhere to draw once you're set up</p>
      )}
    </div>
  );
}
