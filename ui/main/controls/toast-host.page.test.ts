import { expect, it } from "vitest";
import { testPage, usePage } from "../../testing/browser";

const page = usePage(() => testPage("testing/harness/controls.html"));

const toasts = () => page().locator("[data-sonner-toast]");

const colours = (toast: ReturnType<typeof toasts>) =>
  toast.evaluate((e) => {
    const colour = (selector: string) => getComputedStyle(e.querySelector(selector)!).color;
    return {
      card: getComputedStyle(e).backgroundColor,
      title: colour("[data-title]"),
      description: colour("[data-description]"),
    };
  });

const light = { card: "rgb(255, 255, 255)", title: "rgb(26, 22, 24)", description: "rgb(106, 96, 100)" };
const dark = { card: "rgb(31, 27, 33)", title: "rgb(245, 240, 234)", description: "rgb(154, 143, 148)" };

it.each([
  { theme: "light", system: "light", expected: light },
  { theme: "light", system: "dark", expected: light },
  { theme: "dark", system: "light", expected: dark },
  { theme: "dark", system: "dark", expected: dark },
] as const)("draws a $theme toast in our colours with the system $system", async ({ theme, system, expected }) => {
  await page().emulateMedia({ colorScheme: system });
  await page().evaluate((t) => window.__controlsPage.applyTheme(t), theme);
  await page().getByRole("button", { name: "Error toast" }).click();
  await expect.poll(() => colours(toasts().first())).toEqual(expected);
});

it("follows a change of the app's theme while a toast shows", async () => {
  await page().emulateMedia({ colorScheme: "light" });
  await page().evaluate(() => window.__controlsPage.applyTheme("light"));
  await page().getByRole("button", { name: "Error toast" }).click();
  await expect.poll(() => colours(toasts().first())).toEqual(light);
  await page().evaluate(() => window.__controlsPage.applyTheme("dark"));
  await expect.poll(() => colours(toasts().first())).toEqual(dark);
});

it("shows only the card edge of a toast stacked behind the front one", async () => {
  await page().getByRole("button", { name: "Long toast" }).click();
  await page().getByRole("button", { name: "Toast", exact: true }).click();
  const behind = page().locator('[data-sonner-toast][data-front="false"]');
  await behind.waitFor();
  // Away from the toasts, so the stack is not spread out by the hover.
  await page().mouse.move(5, 5);
  await expect
    .poll(() => behind.evaluate((e) => [...e.children].map((c) => getComputedStyle(c).opacity)))
    .toEqual(["0", "0"]);
});
