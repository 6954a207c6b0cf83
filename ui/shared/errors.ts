// Turns a failed command (or any caught failure) into the text shown to the user.

const fallback = "Something went wrong.";

export function errorText(failure: unknown): string {
  let text: string;
  if (typeof failure === "string") text = failure;
  // A rejection without a value carries nothing to show.
  else if (failure === null || failure === undefined) text = "";
  else if (typeof (failure as { message?: unknown }).message === "string") text = (failure as { message: string }).message;
  else text = String(failure);
  return text === "" ? fallback : text;
}
