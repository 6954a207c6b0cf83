// The first run: a welcome, the Input Monitoring permission (skipped when granted) and a practice
// circle. Finishing calls onFinish, which stores that onboarding is done.

import { AnimatePresence, motion } from "framer-motion";
import { ShieldCheck } from "lucide-react";
import { useEffect, useState } from "react";
import type { Status } from "../../shared/records";
import { Button } from "../controls/button";
import { useWaitingAnimations } from "../controls/use-waiting-animations";
import { presetById } from "../editor/shape-presets";
import { GestureThumbnail } from "../thumbnail/gesture-thumbnail";
import { permissionsIntro } from "../permissions/permission-texts";
import { OnboardingDemo } from "./onboarding-demo";
import { OnboardingPermissionRow } from "./onboarding-permission-row";
import { StepHeading } from "./step-heading";
import { stepAfterWelcome, type OnboardingStep } from "./onboarding-steps";

export interface OnboardingProps {
  status: Status | null;
  hotkey: string;
  onRefreshStatus: () => void;
  onFinish: () => Promise<unknown>;
}

/** A granted access moves on by itself after this long, so the user sees it granted first. */
const grantedPauseMs = 700;

export function Onboarding({ status, hotkey, onRefreshStatus, onFinish }: OnboardingProps) {
  const [step, setStep] = useState<OnboardingStep>("welcome");
  const access = status?.permissions.input_monitoring ?? "unknown";
  const granted = access === "granted";

  useEffect(() => {
    if (step !== "permission" || !granted) return;
    const timer = setTimeout(() => setStep("demo"), grantedPauseMs);
    return () => clearTimeout(timer);
  }, [step, granted]);

  return (
    // Centred with auto margins rather than by the flex container: a step taller than the window
    // then scrolls instead of losing its top.
    <div className="flex h-full flex-col overflow-y-auto px-10 pb-12">
      <AnimatePresence mode="wait">
        <motion.div
          key={step}
          className="my-auto flex w-full justify-center"
          initial={{ opacity: 0, y: 12 }}
          animate={{ opacity: 1, y: 0 }}
          exit={{ opacity: 0, y: -12 }}
          transition={{ duration: 0.25 }}
        >
          {step === "welcome" && <Welcome onStart={() => setStep(stepAfterWelcome(granted))} />}
          {step === "permission" && (
            <div className="flex w-full max-w-[420px] flex-col items-center text-center">
              <span className="filament mb-4 inline-flex size-12 items-center justify-center rounded-2xl text-white">
                <ShieldCheck aria-hidden size={24} />
              </span>
              <StepHeading className="text-[20px] font-semibold">One permission</StepHeading>
              <p className="mt-1.5 mb-5 text-[13.5px] text-muted">
                {permissionsIntro} Glidemark only ever looks at where your fingers are — nothing leaves your
                computer.
              </p>
              <div className="w-full">
                <OnboardingPermissionRow access={access} onRefresh={onRefreshStatus} />
              </div>
              <Button
                size="lg"
                variant={granted ? "primary" : "secondary"}
                className="mt-6 w-full max-w-[260px]"
                onClick={() => setStep("demo")}
              >
                {granted ? "Continue" : "Skip for now"}
              </Button>
              {!granted && (
                <p className="mt-3 text-[12px] text-faint">You can still look around — gestures won't read until it's on.</p>
              )}
            </div>
          )}
          {step === "demo" && <OnboardingDemo hotkey={hotkey} hotkeyError={status?.hotkey_error ?? null} onFinish={onFinish} />}
        </motion.div>
      </AnimatePresence>
    </div>
  );
}

function Welcome({ onStart }: { onStart: () => void }) {
  useWaitingAnimations();
  return (
    <div className="flex w-full max-w-[420px] flex-col items-center text-center">
      <div className="bob mb-6 [--bob-cycles:2] [--bob-distance:7px] [--bob-duration:3.4s]">
        <GestureThumbnail name="Circle" points={presetById("circle")!.points} size={84} strokeWidth={6} animate glow />
      </div>
      <h1 className="text-[27px] leading-tight font-semibold">
        Draw a shape.
        <br />
        Run anything.
      </h1>
      <p className="mt-3 max-w-[330px] text-[14.5px] text-muted">
        Trace a gesture on your trackpad and Glidemark runs the command, shortcut, or app you bound to it.
      </p>
      <Button size="lg" variant="primary" className="mt-7 w-full max-w-[260px]" onClick={onStart}>
        Get started
      </Button>
    </div>
  );
}
