import { motion } from "framer-motion";
import { Check } from "lucide-react";

/** A check mark on a positive disc that springs in. */
export function SuccessCheck({ size = 20 }: { size?: number }) {
  return (
    <motion.div
      className="inline-flex shrink-0 items-center justify-center rounded-full bg-positive/15 text-positive"
      style={{ width: size + 10, height: size + 10 }}
      initial={{ scale: 0.4, opacity: 0 }}
      animate={{ scale: 1, opacity: 1 }}
      transition={{ type: "spring", stiffness: 520, damping: 22 }}
    >
      <Check aria-hidden size={size * 0.7} strokeWidth={2.5} />
    </motion.div>
  );
}
