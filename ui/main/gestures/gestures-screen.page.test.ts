import { expect, it } from "vitest";
import { testPage, usePage } from "../../testing/browser";
import { testBinding, testNow } from "../../testing/bindings";
import { focusedName, tabTo } from "../../testing/keyboard";

const circle = testBinding({
  use_count: 3,
  last_used_at: testNow() - 7200,
  variants: [[{ x: 0, y: 0 }]],
});
const mail = testBinding({
  id: "5d1c9a70-3e2b-4c8f-a1d6-2b9e7f0c4a33",
  name: "Mail",
  enabled: false,
  use_count: 4,
  action: { type: "launch", target: "/Applications/Mail.app" },
});
const zed = testBinding({ id: "9e8d7c6b-5a4f-4e3d-8c2b-1a0f9e8d7c6b", name: "Undo", action: { type: "keybind", keys: ["cmd", "z"] } });

const page = usePage(() => testPage("testing/harness/gestures.html"), {
  replies: {
    list_bindings: { ok: [circle, mail, zed] },
    run_binding: { ok: "Opened Window overview" },
    set_binding_enabled: { ok: null },
    reset_learning: { ok: null },
    delete_binding: { ok: null },
  },
});

const calls = (command: string) =>
  page().evaluate((c) => window.__fakeShell.calls.filter((call) => call.command === c).map((call) => call.args), command);
const card = (name: string) => page().getByTestId("gesture-card").filter({ hasText: name });
const toast = (text: string) => page().locator("[data-sonner-toast]").filter({ hasText: text });

it("reads out the gestures and shows one card each", async () => {
  await page().getByText("2/3 ACTIVE").waitFor();
  expect(await page().getByText("7 FIRED").isVisible()).toBe(true);
  expect(await page().getByText("LAST 2 HRS AGO").isVisible()).toBe(true);
  expect(await page().getByTestId("gesture-card").count()).toBe(3);
  expect(await card("Circle").getByText("Window overview").isVisible()).toBe(true);
  expect(await card("Mail").getByText("Mail", { exact: true }).count()).toBe(2);
  expect(await card("Undo").getByText("Super+Z").isVisible()).toBe(true);
  // Only a gesture that has learned shows how much; a disabled one is greyed.
  expect(await card("Circle").getByRole("button", { name: "Forget what Circle has learned" }).textContent()).toBe("+1");
  expect(await card("Undo").getByRole("button", { name: /Forget/ }).count()).toBe(0);
  expect(await card("Mail").evaluate((e) => getComputedStyle(e).opacity)).toBe("0.5");
  expect(await card("Mail").getByRole("switch", { name: "Enable Mail" }).getAttribute("aria-checked")).toBe("false");
});

it("shows the empty state once the last gesture is gone", async () => {
  await page().getByText("2/3 ACTIVE").waitFor();
  await page().evaluate(() => window.__fakeShell.reply("list_bindings", { ok: [] }));
  await card("Circle").hover();
  await card("Circle").getByRole("button", { name: "Delete Circle" }).click();
  await page().getByRole("dialog").getByRole("button", { name: "Delete", exact: true }).click();
  await page().getByText("No gestures yet").waitFor();
  await page().getByRole("dialog").waitFor({ state: "detached" });
  expect(await page().getByText("0/0 ACTIVE").isVisible()).toBe(true);
  expect(await page().getByText("0 FIRED").isVisible()).toBe(true);
  expect(await page().getByText(/^LAST/).count()).toBe(0);
  expect(await page().getByRole("button", { name: "Draw your first gesture" }).isVisible()).toBe(true);
});

it("runs a gesture and says so, or shows why it could not", async () => {
  await card("Circle").hover();
  await card("Circle").getByRole("button", { name: "Run Circle now" }).click();
  await toast("Ran Circle").waitFor();
  expect(await calls("run_binding")).toEqual([{ id: circle.id }]);

  await page().evaluate(() => window.__fakeShell.reply("run_binding", { error: "This gesture has no shortcut set." }));
  await card("Undo").hover();
  await card("Undo").getByRole("button", { name: "Run Undo now" }).click();
  await toast("This gesture has no shortcut set.").waitFor();
});

it("disables a gesture and reloads the list", async () => {
  await card("Circle").getByRole("switch", { name: "Disable Circle" }).click();
  await expect.poll(() => calls("list_bindings")).toHaveLength(2);
  expect(await calls("set_binding_enabled")).toEqual([{ id: circle.id, enabled: false }]);
});

it("asks before deleting, and deletes nothing when cancelled", async () => {
  await card("Mail").hover();
  await card("Mail").getByRole("button", { name: "Delete Mail" }).click();
  const dialog = page().getByRole("dialog");
  expect(await dialog.getByRole("heading").textContent()).toBe('Delete "Mail"?');
  await dialog.getByRole("button", { name: "Cancel" }).click();
  await dialog.waitFor({ state: "detached" });
  expect(await calls("delete_binding")).toEqual([]);

  await card("Mail").hover();
  await card("Mail").getByRole("button", { name: "Delete Mail" }).click();
  await dialog.getByRole("button", { name: "Delete", exact: true }).click();
  await toast("Deleted Mail").waitFor();
  expect(await calls("delete_binding")).toEqual([{ id: mail.id }]);
  expect(await calls("list_bindings")).toHaveLength(2);
});

it("forgets what a gesture has learned at once", async () => {
  await card("Circle").getByRole("button", { name: "Forget what Circle has learned" }).click();
  await toast("Circle will learn again from scratch").waitFor();
  expect(await calls("reset_learning")).toEqual([{ id: circle.id }]);
  expect(await calls("list_bindings")).toHaveLength(2);
});

it("shows a failed command's text and reloads nothing", async () => {
  await page().evaluate(() => window.__fakeShell.reply("delete_binding", { error: "That gesture no longer exists." }));
  await card("Circle").hover();
  await card("Circle").getByRole("button", { name: "Delete Circle" }).click();
  await page().getByRole("dialog").getByRole("button", { name: "Delete", exact: true }).click();
  await toast("That gesture no longer exists.").waitFor();
  expect(await calls("list_bindings")).toHaveLength(1);
  expect(await page().getByTestId("gesture-card").count()).toBe(3);
});

it("gives the focus of a card deleted by keyboard to the next card, the previous one, then the invitation", async () => {
  await page().getByText("2/3 ACTIVE").waitFor();
  const focused = () => focusedName(page());
  const deleteByKeyboard = async (left: unknown[]) => {
    await page().keyboard.press("Enter");
    const dialog = page().getByRole("dialog");
    await dialog.waitFor();
    await page().evaluate((list) => window.__fakeShell.reply("list_bindings", { ok: list }), left);
    await tabTo(page(), "Delete");
    await page().keyboard.press("Enter");
    await dialog.waitFor({ state: "detached" });
  };

  await tabTo(page(), "Delete Mail");
  await deleteByKeyboard([circle, zed]);
  await expect.poll(focused).toBe("Delete Undo");
  // The last card hands the focus back to the one before it.
  await deleteByKeyboard([circle]);
  await expect.poll(focused).toBe("Delete Circle");
  await deleteByKeyboard([]);
  await expect.poll(focused).toBe("Draw your first gesture");
});

it("names every card's shape by its gesture", async () => {
  await page().getByRole("img", { name: "Mail shape" }).waitFor();
  expect(await page().getByRole("img", { name: /shape$/ }).evaluateAll((all) => all.map((e) => e.getAttribute("aria-label")))).toEqual([
    `${circle.name} shape`,
    "Mail shape",
    "Undo shape",
  ]);
});
