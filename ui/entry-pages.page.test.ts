// The build the program embeds: its files, and its two pages loading in Chromium.

import { readdirSync } from "node:fs";
import { expect, inject, it } from "vitest";
import { distPage, openPage, useBrowser } from "./testing/browser";

const browser = useBrowser();

const tag = "[\\w-]{8}";

it("holds the two pages, the icon, one script per page and the shared chunk and style sheet", () => {
  const files = readdirSync(inject("distDir"), { recursive: true, withFileTypes: true })
    .filter((e) => e.isFile())
    .map((e) => `${e.parentPath.slice(inject("distDir").length)}/${e.name}`.replace(/^\//, ""))
    .sort();
  expect(files).toEqual([
    expect.stringMatching(new RegExp(`^assets/hud-${tag}\\.js$`)),
    expect.stringMatching(new RegExp(`^assets/main-${tag}\\.js$`)),
    expect.stringMatching(new RegExp(`^assets/styles-${tag}\\.css$`)),
    expect.stringMatching(new RegExp(`^assets/styles-${tag}\\.js$`)),
    "hud.html",
    "icon.svg",
    "index.html",
  ]);
});

// Relative URLs only, so the same files run from the program's scheme and from a test server.
function references() {
  return [...document.head.querySelectorAll("script[src], link[href]")].map((e) => ({
    tag: e.tagName.toLowerCase(),
    rel: e.getAttribute("rel"),
    url: e.getAttribute("src") ?? e.getAttribute("href"),
    crossorigin: e.hasAttribute("crossorigin"),
  }));
}

const file = (name: string, ext: string) => expect.stringMatching(new RegExp(`^\\./assets/${name}-${tag}\\.${ext}$`));

it.each([
  { page: "index.html", entry: "main", viewport: "width=device-width, initial-scale=1.0" },
  { page: "hud.html", entry: "hud", viewport: null },
])("$page loads its script, the shared chunk and the style sheet", async ({ page: path, entry, viewport }) => {
  const { page, errors } = await openPage(browser(), distPage(path));
  expect(await page.title()).toBe("Glidemark");
  expect(
    await page.evaluate(() => document.querySelector('meta[name="viewport"]')?.getAttribute("content") ?? null),
  ).toBe(viewport);
  expect(await page.evaluate(references)).toEqual([
    { tag: "script", rel: null, url: file(entry, "js"), crossorigin: true },
    { tag: "link", rel: "modulepreload", url: file("styles", "js"), crossorigin: true },
    { tag: "link", rel: "stylesheet", url: file("styles", "css"), crossorigin: true },
  ]);
  expect(await page.locator("body > #root").count()).toBe(1);
  expect(errors).toEqual([]);
  await page.close();
});

it("gives the main page the canvas colour and keeps the overlay page transparent", async () => {
  const look = () => {
    const html = getComputedStyle(document.documentElement);
    const body = getComputedStyle(document.body);
    return {
      html: html.backgroundColor,
      body: body.backgroundColor,
      margin: body.margin,
      overflow: [html.overflow, body.overflow],
      // Shows that the style sheet itself has loaded.
      ink: body.color,
    };
  };
  const main = await openPage(browser(), distPage("index.html"));
  expect(await main.page.evaluate(look)).toEqual({
    html: "rgba(0, 0, 0, 0)",
    body: "rgb(247, 244, 240)",
    margin: "0px",
    overflow: ["visible", "visible"],
    ink: "rgb(26, 22, 24)",
  });
  const hud = await openPage(browser(), distPage("hud.html"));
  expect(await hud.page.evaluate(look)).toEqual({
    html: "rgba(0, 0, 0, 0)",
    body: "rgba(0, 0, 0, 0)",
    margin: "0px",
    overflow: ["hidden", "hidden"],
    ink: "rgb(26, 22, 24)",
  });
  await main.page.close();
  await hud.page.close();
});
