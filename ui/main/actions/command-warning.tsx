// The live warning under a shell command: 250 ms after the last change the native side's
// dangerous-command rules are asked; while a new answer is pending the old warning stays.

import { AnimatePresence, motion } from "framer-motion";
import { TriangleAlert } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { api } from "../../shared/api";

const settle = 250;

export function CommandWarning({ command }: { command: string }) {
  const [warning, setWarning] = useState<string | null>(null);
  const latest = useRef(command);
  latest.current = command;

  useEffect(() => {
    if (command.trim() === "") {
      setWarning(null);
      return;
    }
    const timer = setTimeout(() => {
      api.commandWarning(command).then(
        (phrase) => {
          // An answer for a command that has changed since is dropped.
          if (latest.current === command) setWarning(phrase);
        },
        () => {},
      );
    }, settle);
    return () => clearTimeout(timer);
  }, [command]);

  return (
    <AnimatePresence initial={false}>
      {warning !== null && (
        <motion.div
          key="warning"
          className="overflow-hidden"
          initial={{ height: 0, opacity: 0 }}
          animate={{ height: "auto", opacity: 1 }}
          exit={{ height: 0, opacity: 0 }}
          transition={{ duration: 0.18, ease: [0.4, 0, 0.2, 1] }}
        >
          <div role="alert" className="mt-2 flex items-start gap-2 rounded-lg bg-caution/10 px-3 py-2 text-[12.5px] text-caution">
            <TriangleAlert aria-hidden size={14} className="mt-0.5 shrink-0" />
            <span>Careful — this command {warning}. A gesture can fire by accident.</span>
          </div>
        </motion.div>
      )}
    </AnimatePresence>
  );
}
