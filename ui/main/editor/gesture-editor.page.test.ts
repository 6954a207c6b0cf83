import { expect, it } from "vitest";
import { testPage, usePage } from "../../testing/browser";
import { testBinding } from "../../testing/bindings";
import { transitionsOfPress } from "../../testing/motion";
import { dragOnCanvas } from "../../testing/mouse";
import { otherPlatformWords, shownText } from "../../testing/platform-words";

const circle = testBinding();

// Headless Chromium renders the dialog's backdrop blur in software, which can take most of a
// second a frame on a busy machine, and the mouse strokes here wait a frame per point.
const withoutBlur = () =>
  document.addEventListener("DOMContentLoaded", () => {
    const style = document.createElement("style");
    style.textContent = "* { backdrop-filter: none !important; }";
    document.head.append(style);
  });

const page = usePage(
  () => testPage("testing/harness/gestures.html"),
  {
    replies: {
      list_bindings: { ok: [circle] },
      start_recording: { ok: 3 },
      arm_recording: { ok: null },
      stop_recording: { ok: null },
      check_collision: { ok: null },
      command_warning: { ok: null },
      create_binding: { ok: circle },
      update_binding: { ok: null },
    },
  },
  (p) => p.addInitScript(withoutBlur),
);

const calls = (command: string) =>
  page().evaluate((c) => window.__fakeShell.calls.filter((call) => call.command === c).map((call) => call.args), command);
const reply = (command: string, answer: { ok: unknown } | { error: string }) =>
  page().evaluate(([c, a]) => window.__fakeShell.reply(c as string, a as { ok: unknown }), [command, answer] as const);
const dialog = () => page().getByRole("dialog");
const button = (name: string) => dialog().getByRole("button", { name, exact: true });
const toast = (text: string) => page().locator("[data-sonner-toast]").filter({ hasText: text });

// What each later step shows in the dialog's body once it has taken the place of the last one.
const stepContent = {
  action: () => dialog().getByRole("button", { name: /Run a command/ }),
  name: () => dialog().getByRole("textbox", { name: "Gesture name" }),
};

// Continues and waits for the step's body, as a user looks before clicking again: the body is
// swapped after the last one's exit, and the footer takes no step before that.
async function continueTo(step: keyof typeof stepContent) {
  await button("Continue").click();
  await stepContent[step]().waitFor();
}

async function openNew() {
  await page().getByRole("button", { name: "New gesture" }).click();
  await dialog().getByText("Listening").waitFor();
}

it("draws a new gesture with the mouse and warns of a near copy", async () => {
  await openNew();
  expect(await dialog().getByRole("heading").textContent()).toBe("New gesture");
  expect(await dialog().getByText("Draw the shape on your trackpad. Or use your mouse below.").isVisible()).toBe(true);
  expect(await button("Continue").isDisabled()).toBe(true);

  await reply("check_collision", { ok: { name: "Circle", score: 0.874 } });
  await dragOnCanvas(page(), 12);
  await toast('Very close to "Circle"').waitFor();
  expect(await toast("87% alike — they'll be easy to mix up. Try a more distinct shape.").count()).toBe(1);
  const [collision] = await calls("check_collision");
  expect(collision).toMatchObject({ rotationInvariant: false, excludeId: null });

  // The warning never blocks: on to the action.
  await button("Continue").click();
  await dialog().getByText("What should this gesture do?").waitFor();
  expect(await calls("stop_recording")).toEqual([{ session: 3 }]);
  expect(await button("Continue").isDisabled()).toBe(true);
});

it("records a chord from the keyboard and creates the gesture", async () => {
  await openNew();
  await dragOnCanvas(page(), 10);
  await button("Continue").click();
  await dialog().getByRole("button", { name: /Press keys/ }).click();
  await dialog().getByRole("button", { name: "Click, then press a shortcut" }).click();
  await dialog().getByText("Press any shortcut…").waitFor();
  // A modifier alone keeps listening, Escape stops without closing the dialog.
  await page().keyboard.press("Shift");
  expect(await dialog().getByText("Press any shortcut…").isVisible()).toBe(true);
  await page().keyboard.press("Escape");
  await dialog().getByText("Click, then press a shortcut").waitFor();
  await dialog().getByRole("button", { name: "Click, then press a shortcut" }).click();
  await page().keyboard.press("Meta+Shift+Digit4");
  await expect.poll(() => dialog().locator("kbd").allTextContents()).toEqual(["Super", "Shift", "4"]);

  await button("Continue").click();
  await dialog().getByRole("textbox", { name: "Gesture name" }).fill("  Screenshot  ");
  expect(await dialog().getByText("Super+Shift+4").isVisible()).toBe(true);
  const created = testBinding({ id: "new", name: "Screenshot", action: { type: "keybind", keys: ["cmd", "shift", "4"] } });
  await reply("list_bindings", { ok: [created, circle] });
  await button("Create gesture").click();
  await dialog().waitFor({ state: "detached" });
  // The list is reloaded and shows the new card.
  await page().getByTestId("gesture-card").filter({ hasText: "Screenshot" }).waitFor();

  const [{ input }] = (await calls("create_binding")) as { input: Record<string, unknown> }[];
  expect(input).toMatchObject({
    name: "Screenshot",
    breaks: [],
    action: { type: "keybind", keys: ["cmd", "shift", "4"] },
    threshold: 0.72,
    rotation_invariant: false,
  });
  expect((input.points as unknown[]).length).toBeGreaterThanOrEqual(2);
  expect(await calls("list_bindings")).toHaveLength(2);
});

it("takes a held Super key for command, which WebKitGTK reports as its own key and not in metaKey", async () => {
  await openNew();
  await dragOnCanvas(page(), 10);
  await button("Continue").click();
  await dialog().getByRole("button", { name: /Press keys/ }).click();
  type Key = { type: string; key: string; code: string; shiftKey?: boolean };
  const press = (...events: Key[]) =>
    page().evaluate((list: Key[]) => {
      for (const { type, ...init } of list) window.dispatchEvent(new KeyboardEvent(type, { cancelable: true, ...init }));
    }, events);
  const recorder = dialog().getByRole("button", { name: "Click, then press a shortcut" });
  await recorder.click();
  await dialog().getByText("Press any shortcut…").waitFor();
  await press(
    { type: "keydown", key: "Super", code: "OSLeft" },
    { type: "keydown", key: "Shift", code: "ShiftLeft", shiftKey: true },
    { type: "keydown", key: "G", code: "KeyG", shiftKey: true },
  );
  await expect.poll(() => dialog().locator("kbd").allTextContents()).toEqual(["Super", "Shift", "G"]);

  // Once released it is no longer held.
  await press({ type: "keyup", key: "Super", code: "OSLeft" });
  await dialog().locator("button:has(kbd)").click();
  await dialog().getByText("Press any shortcut…").waitFor();
  await press({ type: "keydown", key: "g", code: "KeyG" });
  await expect.poll(() => dialog().locator("kbd").allTextContents()).toEqual(["G"]);
});

it("offers each kind of action, warns of a dangerous command, and starts a new kind blank", async () => {
  await openNew();
  await dialog().getByRole("button", { name: "Use the Z shape" }).click();
  await button("Continue").click();
  // The preset suggested a chord; the shell tile starts from an empty command.
  expect(await dialog().getByRole("button", { name: /Press keys/ }).getAttribute("aria-pressed")).toBe("true");
  expect(await dialog().locator("kbd").allTextContents()).toEqual(["Ctrl", "Z"]);
  await dialog().getByRole("button", { name: /Run a command/ }).click();
  const command = dialog().getByRole("textbox", { name: "Shell command" });
  expect(await command.inputValue()).toBe("");
  expect(await shownText(dialog())).not.toMatch(otherPlatformWords);

  await reply("command_warning", { ok: "deletes files recursively" });
  await command.fill("rm -rf ~/old");
  const warning = dialog().getByText("Careful — this command deletes files recursively. A gesture can fire by accident.");
  await warning.waitFor();
  expect(await calls("command_warning")).toEqual([{ command: "rm -rf ~/old" }]);
  await command.fill("");
  await warning.waitFor({ state: "detached" });
  expect(await button("Continue").isDisabled()).toBe(true);

  await dialog().getByRole("button", { name: /Open something/ }).click();
  expect(await shownText(dialog())).not.toMatch(otherPlatformWords);
  await dialog().getByRole("textbox", { name: "File, folder, or URL to open" }).fill("/home/me/notes.txt");
  await dialog().getByRole("button", { name: /System control/ }).click();
  expect(await dialog().getByRole("combobox", { name: "System action" }).inputValue()).toBe("mission_control");
  await dialog().getByRole("combobox", { name: "System action" }).selectOption("volume_down");
  await button("Continue").click();
  await dialog().getByText("Volume down").waitFor();
  expect(await dialog().getByRole("textbox", { name: "Gesture name" }).inputValue()).toBe("Z");
});

it("saves a preset without drawing", async () => {
  await openNew();
  await dialog().getByRole("button", { name: "Use the Circle shape" }).click();
  await continueTo("action");
  await continueTo("name");
  await button("Create gesture").click();
  await dialog().waitFor({ state: "detached" });
  const [{ input }] = (await calls("create_binding")) as { input: Record<string, unknown> }[];
  expect(input).toMatchObject({
    name: "Circle",
    action: { type: "builtin", function: "mission_control" },
    rotation_invariant: true,
    breaks: [],
  });
  expect(input.points).toHaveLength(65);
});

it("drops a preset's name and action when the user draws a shape of their own, and keeps a typed name", async () => {
  await openNew();
  await dialog().getByRole("button", { name: "Use the Circle shape" }).click();
  await dragOnCanvas(page(), 12);
  await continueTo("action");
  // The circle's system control went with the circle.
  expect(await dialog().getByRole("button", { name: /Run a command/ }).getAttribute("aria-pressed")).toBe("true");
  expect(await dialog().getByRole("textbox", { name: "Shell command" }).inputValue()).toBe("");
  await dialog().getByRole("textbox", { name: "Shell command" }).fill("xdg-open ~");
  await continueTo("name");
  const name = dialog().getByRole("textbox", { name: "Gesture name" });
  expect(await name.inputValue()).toBe("");

  // A name of the user's own stays through a preset and a drawing; the preset's untouched action
  // goes with its shape, and the command chosen before comes back.
  await name.fill("Home");
  await button("Back").click();
  await stepContent.action().waitFor();
  await button("Back").click();
  await dialog().getByRole("button", { name: "Use the Square shape" }).click();
  await dragOnCanvas(page(), 12);
  await continueTo("action");
  expect(await dialog().getByRole("textbox", { name: "Shell command" }).inputValue()).toBe("xdg-open ~");
  await continueTo("name");
  expect(await name.inputValue()).toBe("Home");
});

it("eases the press of a preset tile instead of snapping", async () => {
  await openNew();
  const tile = dialog().getByRole("button", { name: "Use the Circle shape" });
  expect(await transitionsOfPress(page(), tile, "0.95")).toContain("scale");
});

// Clicks at the fixed screen position where "Continue" was, as a hand clicks: each press
// carries its click count, as a double or triple click does.
const quickClicks = [
  { name: "a double click", gaps: [120] },
  { name: "a slow double click", gaps: [250] },
  { name: "a triple click", gaps: [150, 150] },
];

it.each(quickClicks)("takes $name on Continue as one step and keeps the dialog open", async ({ gaps }) => {
  await openNew();
  await dialog().getByRole("button", { name: "Use the Circle shape" }).click();
  const box = (await button("Continue").boundingBox())!;
  const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
  const mouse = page().mouse;
  await mouse.click(x, y);
  for (const [i, gap] of gaps.entries()) {
    await page().waitForTimeout(gap);
    await mouse.down({ clickCount: i + 2 });
    await mouse.up({ clickCount: i + 2 });
  }
  await page().waitForTimeout(600);
  expect(await dialog().getByText("What should this gesture do?").isVisible()).toBe(true);
  // The footer has not moved from under the pointer.
  expect(await button("Continue").boundingBox()).toEqual(box);
  expect(await calls("create_binding")).toEqual([]);
});

it("edits a gesture, checks it against the others but itself, and saves the changes", async () => {
  await page().getByTestId("gesture-card").hover();
  await page().getByRole("button", { name: "Edit Circle" }).click();
  expect(await dialog().getByRole("heading").textContent()).toBe("Edit gesture");
  await expect.poll(() => calls("check_collision")).toContainEqual(
    expect.objectContaining({ rotationInvariant: true, excludeId: circle.id }),
  );
  await continueTo("action");
  await continueTo("name");
  const name = dialog().getByRole("textbox", { name: "Gesture name" });
  expect(await name.inputValue()).toBe("Circle");
  // Turning the angle off checks the shape again.
  const before = (await calls("check_collision")).length;
  await dialog().getByRole("switch", { name: "Match at any angle" }).click();
  expect(await dialog().getByText("Direction matters — a mirrored version won't match.").isVisible()).toBe(true);
  await expect.poll(async () => (await calls("check_collision")).length).toBe(before + 1);

  await name.fill("Spaces");
  await name.press("Enter");
  await dialog().waitFor({ state: "detached" });
  const [update] = (await calls("update_binding")) as { id: string; input: Record<string, unknown> }[];
  expect(update.id).toBe(circle.id);
  expect(update.input).toMatchObject({ name: "Spaces", rotation_invariant: false, action: circle.action, threshold: 0.72 });
});

it("shows a refused save under the name step and keeps everything", async () => {
  await openNew();
  await dialog().getByRole("button", { name: "Use the Square shape" }).click();
  await continueTo("action");
  await continueTo("name");
  await reply("create_binding", { error: "That gesture no longer exists." });
  await button("Create gesture").click();
  await dialog().getByText("That gesture no longer exists.").waitFor();
  expect(await dialog().getByRole("textbox", { name: "Gesture name" }).inputValue()).toBe("Square");
  expect(await calls("list_bindings")).toHaveLength(1);
});

it("falls back to the mouse when recording cannot start", async () => {
  const paused = "Gestures are paused. Resume them to record.";
  await reply("start_recording", { error: paused });
  await page().getByRole("button", { name: "New gesture" }).click();
  await toast(paused).waitFor();
  expect(await dialog().getByText("Draw the shape with your mouse below.").isVisible()).toBe(true);
  await dragOnCanvas(page(), 10);
  await expect.poll(() => button("Continue").isDisabled()).toBe(false);

  // Opened again, the editor reports it again.
  await page().keyboard.press("Escape");
  await dialog().waitFor({ state: "detached" });
  await toast(paused).waitFor({ state: "detached" });
  await page().getByRole("button", { name: "New gesture" }).click();
  await toast(paused).waitFor();
});

it("says in a sentence that no trackpad is connected and what to do", async () => {
  await reply("start_recording", { error: "no multitouch devices found" });
  await page().getByRole("button", { name: "New gesture" }).click();
  await toast("No trackpad is connected. Connect one, then open the editor again to draw on it.").waitFor();
  expect(await toast("no multitouch devices found").count()).toBe(0);
  expect(await dialog().getByText("Draw the shape with your mouse below.").isVisible()).toBe(true);
});

it("selects the suggested name as the name step opens, so typing replaces it, and names the shape by it", async () => {
  await openNew();
  await dialog().getByRole("button", { name: "Use the Caret shape" }).click();
  await continueTo("action");
  await continueTo("name");
  const name = dialog().getByRole("textbox", { name: "Gesture name" });
  expect(await name.inputValue()).toBe("Caret");
  expect(await dialog().getByRole("img", { name: "Caret shape" }).count()).toBe(1);
  await page().keyboard.type("Louder");
  expect(await name.inputValue()).toBe("Louder");
  expect(await dialog().getByRole("img", { name: "Louder shape" }).count()).toBe(1);
});
