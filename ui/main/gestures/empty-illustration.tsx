// The drawing on the empty gestures screen: a framed loop drawn in trail colours.

import { useId } from "react";

const loop = "M44 78 C 44 40, 116 40, 116 74 C 116 96, 62 96, 56 66";

export function EmptyIllustration() {
  const id = useId().replace(/:/g, "");
  return (
    <svg aria-hidden viewBox="0 0 160 116" width={168} height={122}>
      <defs>
        <linearGradient id={`${id}-trail`} x1="0" y1="0" x2="1" y2="1">
          <stop offset="0" style={{ stopColor: "rgb(var(--trail-cool))" }} />
          <stop offset="1" style={{ stopColor: "rgb(var(--trail-hot))" }} />
        </linearGradient>
        <filter id={`${id}-glow`}>
          <feGaussianBlur stdDeviation="4" />
        </filter>
      </defs>
      <rect
        x="1"
        y="1"
        width="158"
        height="114"
        rx="14"
        strokeWidth="1.5"
        style={{ fill: "rgb(var(--hairline) / 0.03)", stroke: "rgb(var(--hairline) / 0.14)" }}
      />
      <path d={loop} fill="none" stroke={`url(#${id}-trail)`} strokeWidth="7" opacity="0.35" filter={`url(#${id}-glow)`} />
      <path
        d={loop}
        fill="none"
        stroke={`url(#${id}-trail)`}
        strokeWidth="4"
        strokeLinecap="round"
        pathLength={1}
        className="draw-in"
      />
      <circle cx="56" cy="66" r="5" style={{ fill: "rgb(var(--trail-hot))" }} />
    </svg>
  );
}
