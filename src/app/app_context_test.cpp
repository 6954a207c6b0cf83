#include "app/app_context.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "shell/asset_server.h"

namespace glidemark::app {
namespace {

std::string dist_file(const std::string& path) {
  std::ifstream in(std::string(GLIDEMARK_UI_DIST) + path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string served(const std::string& address) {
  auto asset = shell::serve_asset(shell::DecodedAssets(web_assets()), shell::path_of_address(address));
  return asset ? std::string(asset->body->begin(), asset->body->end()) : "<nothing>";
}

TEST(EmbeddedPages, EveryFileOfThePageBuildDecodesToItsBytes) {
  const shell::WebAssetTable table = web_assets();
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(GLIDEMARK_UI_DIST)) {
    if (entry.is_regular_file()) ++files;
  }
  EXPECT_EQ(table.entries().size(), files);
  for (const shell::WebAsset& asset : table.entries()) {
    SCOPED_TRACE(std::string(asset.path));
    const auto decoded = table.lookup(asset.path);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->size(), asset.size);
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), dist_file(std::string(asset.path)));
  }
}

TEST(EmbeddedPages, TheOverlayAndMainPagesAndTheirFallbacks) {
  const std::string main_page = dist_file("/index.html");
  const std::string overlay = dist_file("/hud.html");
  ASSERT_FALSE(main_page.empty());
  ASSERT_FALSE(overlay.empty());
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
  EXPECT_EQ(context.icon.rgba.size(), 4096u);
  EXPECT_EQ(context.grant.windows, (std::vector<std::string>{"main", "hud"}));
}

}  // namespace
}  // namespace glidemark::app
