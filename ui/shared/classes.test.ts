import { expect, it } from "vitest";
import { joinClasses } from "./classes";

it.each([
  { name: "drops falsy parts", parts: ["row", false, undefined, null, "", "gap-2"], text: "row gap-2" },
  { name: "keeps the later of two token colours", parts: ["text-muted hover:text-ink", "text-critical"], text: "hover:text-ink text-critical" },
  // A token colour and a font size share the text- prefix but set different properties.
  { name: "keeps a size next to a token colour", parts: ["text-[13px] text-ink", "text-faint"], text: "text-[13px] text-faint" },
  { name: "keeps the later background", parts: ["bg-raised", "bg-critical/10"], text: "bg-critical/10" },
  { name: "keeps the later maximum width", parts: ["max-w-lg", "max-w-sm"], text: "max-w-sm" },
])("$name", ({ parts, text }) => {
  expect(joinClasses(...parts)).toBe(text);
});
