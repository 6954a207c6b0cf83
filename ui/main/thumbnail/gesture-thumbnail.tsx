// A drawn shape as a small SVG in the trail colours, optionally drawn in and glowing. Named by
// its gesture ("Circle shape"); without a name it is decoration (inside a button that names it),
// hidden from assistive technology.

import { useId } from "react";
import type { Point } from "../../shared/records";
import { thumbnailPath } from "./thumbnail-path";

export interface GestureThumbnailProps {
  points: readonly Point[];
  /** The name of the gesture it shows; none when something around it names it. */
  name?: string;
  breaks?: readonly number[];
  size?: number;
  strokeWidth?: number;
  animate?: boolean;
  muted?: boolean;
  glow?: boolean;
}

const noBreaks: readonly number[] = [];

export function GestureThumbnail({
  points,
  name,
  breaks = noBreaks,
  size = 48,
  strokeWidth = 6,
  animate = false,
  muted = false,
  glow = false,
}: GestureThumbnailProps) {
  // useId's colons are not safe inside url(#…) references everywhere.
  const id = useId().replace(/:/g, "");
  const path = thumbnailPath(points, 100, 0.12, breaks);
  if (path === "") return <div aria-hidden style={{ width: size, height: size }} />;
  const gradientId = `${id}-trail`;
  const glowId = `${id}-glow`;
  // User-space units: a straight horizontal or vertical shape has a zero-height (or -width)
  // bounding box, against which a bounding-box gradient or filter would paint nothing.
  const named = name === undefined ? { "aria-hidden": true } : { role: "img", "aria-label": `${name} shape` };
  return (
    <svg viewBox="0 0 100 100" width={size} height={size} overflow="visible" {...named}>
      <defs>
        <linearGradient id={gradientId} gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="100" y2="100">
          <stop offset="0" style={{ stopColor: "rgb(var(--trail-cool))" }} />
          <stop offset="1" style={{ stopColor: "rgb(var(--trail-hot))" }} />
        </linearGradient>
        {glow && (
          <filter id={glowId} filterUnits="userSpaceOnUse" x="-50" y="-50" width="200" height="200">
            <feGaussianBlur in="SourceGraphic" stdDeviation="3" result="blur" />
            <feMerge>
              <feMergeNode in="blur" />
              <feMergeNode in="SourceGraphic" />
            </feMerge>
          </filter>
        )}
      </defs>
      <path
        d={path}
        fill="none"
        style={{ stroke: muted ? "rgb(var(--faint) / 0.5)" : `url(#${gradientId})` }}
        strokeWidth={strokeWidth}
        strokeLinecap="round"
        strokeLinejoin="round"
        pathLength={1}
        filter={glow ? `url(#${glowId})` : undefined}
        className={animate ? "draw-in" : undefined}
      />
    </svg>
  );
}
