/*
 * Checks the compiled-in configuration against the built page files. Every embedded asset must
 * decode to exactly the bytes of its file under GLIDEMARK_UI_DIST. Addresses on the glidemark
 * scheme must serve the expected page or fallback. The windows and icon must have the expected
 * shape. The grants must let the main page call its window operations while the overlay only
 * listens to events.
 */
#include "app/app_context.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "shell/asset_server.h"
#include "shell/capabilities.h"

namespace glidemark::app {
namespace {

// The file is read in binary so comparisons are byte for byte; a missing file gives an empty
// string.
std::string dist_file(const std::string& path) {
  std::ifstream in(std::string(GLIDEMARK_UI_DIST) + path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string served(const std::string& address) {
  auto asset =
      shell::serve_asset(shell::DecodedAssets(web_assets()), shell::path_of_address(address));
  // "<nothing>" marks an address that serve_asset does not answer, distinct from any page body.
  return asset ? std::string(asset->body->begin(), asset->body->end()) : "<nothing>";
}

TEST(EmbeddedPages, EveryFileOfThePageBuildDecodesToItsBytes) {
  const shell::WebAssetTable table = web_assets();
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(GLIDEMARK_UI_DIST)) {
    if (entry.is_regular_file()) ++files;
  }
  // Equal counts catch a file of the build that the table leaves out, which the per-entry loop
  // below cannot notice.
  EXPECT_EQ(table.entries().size(), files);
  for (const shell::WebAsset& asset : table.entries()) {
    SCOPED_TRACE(std::string(asset.path));
    const auto decoded = table.lookup(asset.path);
    ASSERT_TRUE(decoded.has_value());
    // The decoded bytes must match both the size recorded in the table and the file on disk.
    EXPECT_EQ(decoded->size(), asset.size);
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), dist_file(std::string(asset.path)));
  }
}

TEST(EmbeddedPages, TheOverlayAndMainPagesAndTheirFallbacks) {
  const std::string main_page = dist_file("/index.html");
  const std::string overlay = dist_file("/hud.html");
  ASSERT_FALSE(main_page.empty());
  ASSERT_FALSE(overlay.empty());
  // These cases show the served results. A query string is ignored, and "hud" without an extension
  // serves the overlay. Paths are case-sensitive, so "Index.html" gives "Not found.". A directory
  // path falls back to the main page.
  EXPECT_EQ(served("glidemark://localhost/index.html"), main_page);
  EXPECT_EQ(served("glidemark://localhost/index.html?tab=settings"), main_page);
  EXPECT_EQ(served("glidemark://localhost/hud.html"), overlay);
  EXPECT_EQ(served("glidemark://localhost/hud"), overlay);
  EXPECT_EQ(served("glidemark://localhost/Index.html"), "Not found.");
  EXPECT_EQ(served("glidemark://localhost/assets/"), main_page);
  EXPECT_EQ(served("glidemark://localhost/icon.svg"), dist_file("/icon.svg"));
}

TEST(GeneratedContext, TwoHiddenWindowsMainFirstAndAThirtyTwoPixelIcon) {
  const shell::ShellConfig context = generated_context(web_assets());
  ASSERT_EQ(context.windows.size(), 2u);
  EXPECT_EQ(context.windows[0].label, "main");
  EXPECT_EQ(context.windows[1].label, "hud");
  EXPECT_EQ(context.icon.width, 32);
  EXPECT_EQ(context.icon.height, 32);
  // 4096 bytes is 32 × 32 pixels × 4 RGBA bytes.
  EXPECT_EQ(context.icon.rgba.size(), 4096u);
}

TEST(GeneratedContext, TheMainPageHasTheWindowOperationsAndTheOverlayOnlyListens) {
  const shell::ShellConfig context = generated_context(web_assets());
  struct Case {
    const char* operation;
    nlohmann::json args;
    bool main;
    bool hud;
  };
  // Each row gives an operation, its arguments, and whether main and hud may call it; the last
  // three are granted to neither window.
  const Case cases[] = {
      {"event:listen", {{"event", "hud:point"}}, true, true},
      {"event:unlisten", {{"event", "hud:point"}, {"id", 1}}, true, true},
      {"opener:open_url", {{"url", "https://example.com/"}}, true, false},
      {"window:show", {}, true, false},
      {"window:hide", {}, true, false},
      {"window:focus", {}, true, false},
      {"window:close", {}, true, false},
      {"window:minimize", {}, true, false},
      {"window:unminimize", {}, true, false},
      {"window:start_dragging", {}, true, false},
      {"window:set_ignore_cursor_events", {{"ignore", false}}, true, false},
      {"opener:open_path", {{"path", "/etc"}}, false, false},
      {"autostart:enable", {}, false, false},
      {"global-shortcut:register", {{"shortcut", "Alt+Space"}}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    EXPECT_EQ(shell::check_capability(context.grants, "main", c.operation, c.args).has_value(),
              c.main);
    EXPECT_EQ(shell::check_capability(context.grants, "hud", c.operation, c.args).has_value(),
              c.hud);
  }
  // A refusal names the refused operation in its message.
  EXPECT_EQ(shell::check_capability(context.grants, "hud", "window:close", {}).error(),
            "This page may not call window:close.");
}

}  // namespace
}  // namespace glidemark::app
