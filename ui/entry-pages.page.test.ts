// The build the program embeds: its files, and its two pages loading in Chromium.

import { readdirSync } from "node:fs";
import { expect, inject, it } from "vitest";
import { distPage, openPage, useBrowser } from "./testing/browser";

const browser = useBrowser();

const tag = "[\\w-]{8}";

it("holds the two pages, the icon, one script per page and the shared chunk and style sheet", () => {
  // The content tags stand in for themselves, so the order does not depend on their values.
  const files = readdirSync(inject("distDir"), { recursive: true, withFileTypes: true })
    .filter((e) => e.isFile())
    .map((e) => `${e.parentPath.slice(inject("distDir").length)}/${e.name}`.replace(/^\//, ""))
    .map((name) => name.replace(new RegExp(`-${tag}\\.(js|css)$`), "-TAG.$1"))
    .sort();
  expect(files).toEqual([
    "assets/hud-TAG.js",
    "assets/main-TAG.js",
    "assets/styles-TAG.css",
    "assets/styles-TAG.js",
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

// What each page itself paints: the main window fills with the canvas colour, the overlay
// (which floats over the desktop) paints nothing but its own surfaces.
function look() {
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
}

it.each([
  {
    page: "index.html",
    entry: "main",
    viewport: "width=device-width, initial-scale=1.0",
    paints: { html: "rgba(0, 0, 0, 0)", body: "rgb(247, 244, 240)", overflow: ["visible", "visible"] },
  },
  {
    page: "hud.html",
    entry: "hud",
    viewport: null,
    paints: { html: "rgba(0, 0, 0, 0)", body: "rgba(0, 0, 0, 0)", overflow: ["hidden", "hidden"] },
  },
])("$page loads its script, the shared chunk and the style sheet", async ({ page: path, entry, viewport, paints }) => {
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
  expect(await page.evaluate(look)).toEqual({ ...paints, margin: "0px", ink: "rgb(26, 22, 24)" });
  expect(errors).toEqual([]);
  await page.close();
});
