import type { Locator } from "playwright-core";
import { expect, it } from "vitest";
import { distPage, openPage, testPage, usePage } from "../../testing/browser";
import { circle, startReplies } from "../../testing/main-window";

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

it("shows the whole text of a long failure, in the stack and spread out on hover, and to a screen reader", async () => {
  const failure =
    "Couldn't open https://example.org/a/rather/long/address/that/goes/on/for/a/while?with=a&query=string: " +
    "/usr/bin/chromium: error while loading shared libraries: libnss3.so: cannot open shared object file: No such file or directory";
  // The main window, in the same browser as the test page.
  const browser = { context: page().context(), close: async () => {} };
  const { page: main } = await openPage(browser, distPage("index.html"), {
    replies: startReplies({ list_bindings: { ok: [circle] }, run_binding: { error: failure } }),
  });
  const run = main.getByRole("button", { name: "Run Circle now" });
  // Every line of a toast's text is on screen: nothing is cut at its foot or its right.
  const cut = (toast: Locator) =>
    toast.evaluate((e) =>
      [...e.querySelectorAll("[data-title], [data-description]")].some(
        (text) => text.scrollHeight > text.clientHeight + 1 || text.scrollWidth > text.clientWidth + 1,
      ),
    );
  const failed = main.locator('[data-sonner-toast][data-type="error"]').filter({ hasText: failure });

  await run.click();
  await failed.waitFor();
  expect(await failed.innerText()).toContain(failure);
  expect(await cut(failed)).toBe(false);
  expect(await failed.ariaSnapshot()).toContain(failure);

  // A second failure in front of it: spread out on hover, the first one reads whole again.
  await run.click();
  await expect.poll(() => failed.count()).toBe(2);
  await failed.first().hover();
  for (const toast of await failed.all()) {
    await expect.poll(() => toast.getAttribute("data-expanded")).toBe("true");
    await expect.poll(() => toast.evaluate((e) => [...e.children].map((c) => getComputedStyle(c).opacity))).toEqual(["1", "1"]);
    expect(await cut(toast)).toBe(false);
  }
  await main.close();
});
