// How long ago a gesture last fired, in words: "just now", "1 min ago", "3 hrs ago", ...

const units: readonly [seconds: number, word: string][] = [
  [604800, "week"],
  [86400, "day"],
  [3600, "hr"],
  [60, "min"],
];

/** t and now in Unix seconds; a missing time is "never". */
export function relativeTime(t: number | null | undefined, now: number = Math.floor(Date.now() / 1000)): string {
  if (t === null || t === undefined) return "never";
  const d = now - t;
  if (d < 60) return "just now";
  const [unit, word] = units.find(([seconds]) => d >= seconds)!;
  const n = Math.floor(d / unit);
  return `${n} ${word}${n === 1 ? "" : "s"} ago`;
}
