// The card under the overlay's drawing once it is recognised: the matched gesture with its
// score, or the closest one with a small meter, or that nothing matched.

import { motion } from "framer-motion";
import type { MatchResult } from "../shared/records";
import { ScoreMeter } from "../shared/score-meter";

export function ResultCard({ result }: { result: MatchResult }) {
  return (
    <motion.div
      className="w-full rounded-2xl border border-white/10 bg-[rgb(16_16_20/0.88)] px-4 py-3 backdrop-blur-[24px]"
      initial={{ opacity: 0, y: 10, scale: 0.96 }}
      animate={{ opacity: 1, y: 0, scale: 1 }}
      exit={{ opacity: 0, y: 6 }}
      transition={{ type: "spring", stiffness: 480, damping: 30 }}
    >
      {result.matched ? <Matched result={result} /> : <Missed result={result} />}
    </motion.div>
  );
}

function Matched({ result }: { result: MatchResult }) {
  return (
    <div className="flex items-center gap-3">
      <div className="flex size-8 shrink-0 items-center justify-center rounded-full bg-[rgb(52_211_153/0.2)] text-[15px] text-[rgb(110_231_183)]">
        ✓
      </div>
      <div className="min-w-0 flex-1">
        <div className="truncate text-[14px] font-semibold text-white">{result.name}</div>
        <div className="truncate text-[12px] text-white/50">{result.action_summary}</div>
      </div>
      <div className="shrink-0 text-[13px] font-semibold text-white/40">{Math.round(result.score * 100)}%</div>
    </div>
  );
}

function Missed({ result }: { result: MatchResult }) {
  return (
    <div>
      {/* The overlay takes no pointer, so a long name is cut with an ellipsis. */}
      <div className="truncate text-[13.5px] font-medium text-white/90">
        {result.name ? `Closest was ${result.name}` : "No gesture matched"}
      </div>
      {result.name && (
        <div className="mt-2">
          <ScoreMeter score={result.score} size="sm" />
        </div>
      )}
    </div>
  );
}
