import { expect, it } from "vitest";
import { errorText } from "./errors";

it.each([
  { name: "a text unchanged", failure: "That gesture no longer exists.", text: "That gesture no longer exists." },
  { name: "an empty text", failure: "", text: "Something went wrong." },
  { name: "an error's message", failure: new Error("Not recording."), text: "Not recording." },
  { name: "an error without a message", failure: new Error(""), text: "Something went wrong." },
  { name: "an object with a message", failure: { message: "Couldn't open that link." }, text: "Couldn't open that link." },
  { name: "a number in its text form", failure: 42, text: "42" },
  { name: "no value at all", failure: undefined, text: "Something went wrong." },
  { name: "null", failure: null, text: "Something went wrong." },
])("$name", ({ failure, text }) => {
  expect(errorText(failure)).toBe(text);
});
