import { expect, it } from "vitest";
import { testPage, usePage } from "../../testing/browser";

const page = usePage(() => testPage("testing/harness/controls.html"));

const events = () => page().evaluate(() => window.__controlsPage.events.splice(0));
const dialog = () => page().getByRole("dialog");
const look = (name: string) =>
  dialog()
    .getByRole("button", { name, exact: true })
    .evaluate((e) => {
      const style = getComputedStyle(e);
      return { color: style.color, gradient: style.backgroundImage.startsWith("linear-gradient") };
    });

it("shows a destructive confirmation in the danger colours, a plain one as primary", async () => {
  await page().getByRole("button", { name: "Delete…" }).click();
  await expect.poll(() => dialog().getByRole("heading").textContent()).toBe('Delete "Circle"?');
  expect(await dialog().getByText("This gesture and its shape will be gone. You can't undo it.").count()).toBe(1);
  expect(await look("Delete")).toEqual({ color: "rgb(200, 46, 51)", gradient: false });
  await dialog().getByRole("button", { name: "Cancel" }).click();
  await dialog().waitFor({ state: "detached" });

  await page().getByRole("button", { name: "Rename…" }).click();
  expect(await look("Rename")).toEqual({ color: "rgb(255, 255, 255)", gradient: true });
});

it("runs the confirmed action first and then closes", async () => {
  await page().getByRole("button", { name: "Delete…" }).click();
  await dialog().getByRole("button", { name: "Delete", exact: true }).click();
  await dialog().waitFor({ state: "detached" });
  expect(await events()).toEqual(["confirm", "open:false"]);
});

it.each([
  { name: "Cancel", close: () => dialog().getByRole("button", { name: "Cancel" }).click() },
  { name: "the close button", close: () => dialog().getByRole("button", { name: "Close" }).click() },
  { name: "Escape", close: () => page().keyboard.press("Escape") },
  { name: "a click outside", close: () => page().mouse.click(5, 5) },
])("closes without confirming on $name", async ({ close }) => {
  await page().getByRole("button", { name: "Delete…" }).click();
  await dialog().waitFor();
  await close();
  await dialog().waitFor({ state: "detached" });
  expect(await events()).toEqual(["open:false"]);
});
