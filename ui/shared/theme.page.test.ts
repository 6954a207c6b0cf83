import { expect, it } from "vitest";
import { testPage, usePage } from "../testing/browser";

const page = usePage(() => testPage("testing/harness/controls.html"));

const tokens = () =>
  page().evaluate(() => {
    const root = getComputedStyle(document.documentElement);
    const body = getComputedStyle(document.body);
    const token = (name: string) => root.getPropertyValue(name).trim();
    return {
      theme: document.documentElement.dataset.theme ?? null,
      scheme: root.colorScheme,
      background: body.backgroundColor,
      ink: body.color,
      accent: token("--accent"),
      critical: token("--critical"),
      trailCool: token("--trail-cool"),
      trailHot: token("--trail-hot"),
      hairlineAlpha: Number(token("--hairline-alpha")),
    };
  });

const light = {
  scheme: "light",
  background: "rgb(247, 244, 240)",
  ink: "rgb(26, 22, 24)",
  accent: "214 84 16",
  critical: "200 46 51",
  trailCool: "214 84 16",
  trailHot: "255 214 150",
  hairlineAlpha: 0.11,
};
const dark = {
  scheme: "dark",
  background: "rgb(20, 18, 21)",
  ink: "rgb(245, 240, 234)",
  accent: "255 122 47",
  critical: "240 100 100",
  trailCool: "255 106 31",
  trailHot: "255 227 184",
  hairlineAlpha: 0.1,
};

it("switches every token between light and dark", async () => {
  expect(await tokens()).toEqual({ theme: null, ...light });
  await page().evaluate(() => window.__controlsPage.applyTheme("dark"));
  expect(await tokens()).toEqual({ theme: "dark", ...dark });
  await page().evaluate(() => window.__controlsPage.applyTheme("light"));
  expect(await tokens()).toEqual({ theme: "light", ...light });
});

it.each([
  { system: "dark", expected: { theme: "dark", ...dark } },
  { system: "light", expected: { theme: "light", ...light } },
] as const)("takes the system's $system appearance for the system theme", async ({ system, expected }) => {
  await page().emulateMedia({ colorScheme: system });
  await page().evaluate(() => window.__controlsPage.applyTheme("system"));
  expect(await tokens()).toEqual(expected);
});
