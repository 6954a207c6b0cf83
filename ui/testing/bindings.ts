// Stored gestures for page tests.

import type { Binding } from "../shared/records";

export const testNow = () => Math.floor(Date.now() / 1000);

const circle = Array.from({ length: 33 }, (_, i) => {
  const a = -Math.PI / 2 + (i / 32) * 2 * Math.PI;
  return { x: 0.5 + 0.3 * Math.cos(a), y: 0.5 + 0.3 * Math.sin(a) };
});

export function testBinding(over: Partial<Binding> = {}): Binding {
  return {
    id: "0b6f4c1e-8a2d-4f35-9e1a-6c2b7d9e0f11",
    name: "Circle",
    enabled: true,
    points: circle,
    breaks: [],
    variants: [],
    action: { type: "builtin", function: "mission_control" },
    threshold: 0.72,
    rotation_invariant: true,
    created_at: 1_700_000_000,
    updated_at: 1_700_000_000,
    last_used_at: null,
    use_count: 0,
    ...over,
  };
}
