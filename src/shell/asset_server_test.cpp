/*
 * Tests the request answering: the lookup with its fallbacks, the 404 for a missing file with an
 * extension, the path taken from an address, content types, and the one decoding each embedded
 * file gets, shared across threads and kept alive after its decoder. Each test builds its table
 * from testing::test_pages() and takes its expected bytes from that table's own lookup, so the
 * cases hold whatever content those pages have.
 */
#include "shell/asset_server.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace glidemark::shell {
namespace testing {
WebAssetTable test_pages();
}  // namespace testing

namespace {

// Turns an absent lookup into "<nothing>", so a failed lookup shows readably in a failed EXPECT_EQ
// instead of crashing the test.
std::string text_of(const std::optional<std::vector<std::uint8_t>>& bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<nothing>";
}

// Dereferences body unchecked, relying on a served answer's body never being null.
std::string text_of(const std::optional<ServedAsset>& served) {
  return served ? std::string(served->body->begin(), served->body->end()) : "<nothing>";
}

TEST(ServeAsset, FallsBackToHtmlToAFolderPageAndFinallyToTheMainPage) {
  const WebAssetTable table = testing::test_pages();
  const std::string main_page = text_of(table.lookup("/index.html"));
  const std::string overlay = text_of(table.lookup("/hud.html"));
  const std::string folder = text_of(table.lookup("/docs/index.html"));
  // Without these asserts, a missing page would make its expected text "<nothing>" and a case that
  // serves nothing would still pass.
  ASSERT_NE(main_page, "<nothing>");
  ASSERT_NE(overlay, "<nothing>");

  struct Case {
    const char* path;
    std::string expected;
    const char* type;
  };
  // Traced: "" becomes "/index.html"; "hud.html" gets its leading "/"; "/hud" has no extension, so
  // "/hud.html" answers; "/docs" falls through to "/docs/index.html"; "/assets/" has an empty last
  // segment, so no extension, and the main page answers.
  const Case cases[] = {
      {"/index.html", main_page, "text/html; charset=utf-8"},
      {"", main_page, "text/html; charset=utf-8"},
      {"hud.html", overlay, "text/html; charset=utf-8"},
      {"/hud", overlay, "text/html; charset=utf-8"},
      {"/docs", folder, "text/html; charset=utf-8"},
      {"/assets/", main_page, "text/html; charset=utf-8"},
      {"/assets/page.js", text_of(table.lookup("/assets/page.js")),
       "text/javascript; charset=utf-8"},
  };
  const DecodedAssets assets(table);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto served = serve_asset(assets, c.path);
    EXPECT_EQ(text_of(served), c.expected);
    // The content type is checked only when something was served; an absent answer has already
    // failed the text comparison above.
    if (served) {
      EXPECT_EQ(served->content_type, c.type);
    }
  }
}

TEST(ServeAsset, AMissingFileWithAnExtensionIsNotFoundNotTheMainPage) {
  const DecodedAssets table(testing::test_pages());
  // "/HUD.html" shows the lookup is case-sensitive. "/a.b/c.png" shows the extension is taken from
  // the last segment only.
  for (const char* path : {"/missing.js", "/assets/missing.css", "/HUD.html", "/a.b/c.png"}) {
    SCOPED_TRACE(path);
    const auto served = serve_asset(table, path);
    ASSERT_TRUE(served.has_value());
    EXPECT_EQ(served->status, 404);
    EXPECT_EQ(served->content_type, "text/plain; charset=utf-8");
    EXPECT_EQ(text_of(served), "Not found.");
  }
  // A 404 for one path does not affect the next request: a present file still answers 200.
  EXPECT_EQ(serve_asset(table, "/index.html")->status, 200);
}

TEST(PathOfAddress, KeepsOnlyThePath) {
  EXPECT_EQ(path_of_address("glidemark://localhost/index.html?tab=studio#top"), "/index.html");
  EXPECT_EQ(path_of_address("glidemark://localhost/assets/a.js"), "/assets/a.js");
  // A bare host gives an empty path, which serve_asset turns into "/index.html".
  EXPECT_EQ(path_of_address("glidemark://localhost"), "");
  EXPECT_EQ(path_of_address("glidemark://localhost?x=1"), "");
  EXPECT_EQ(path_of_address("/hud.html#x"), "/hud.html");
}

TEST(ServeAsset, AnswersNothingWithoutAMainPage) {
  // An empty table has no "/index.html", so even the last fallback fails and the answer is nothing
  // rather than a 404.
  EXPECT_FALSE(serve_asset(DecodedAssets(WebAssetTable()), "/settings").has_value());
}

// Every request for a file shares the one decoding of it, whether the background thread or a
// request made it, and from any number of threads at once.
TEST(DecodedAssets, DecodesEachFileOnceForEveryRequest) {
  const WebAssetTable table = testing::test_pages();
  for (const bool in_background : {false, true}) {
    SCOPED_TRACE(in_background ? "decoded in the background" : "decoded on request");
    const DecodedAssets assets(table);
    if (in_background) assets.decode_all_in_background();
    for (const WebAsset& asset : table.entries()) {
      SCOPED_TRACE(std::string(asset.path));
      // Four threads ask for the same file at once. Equal pointers prove they share one decoded
      // buffer instead of each decoding its own copy.
      std::vector<DecodedFile> found(4);
      std::vector<std::thread> requests;
      for (DecodedFile& file : found) {
        requests.emplace_back([&assets, &file, &asset] { file = assets.find(asset.path); });
      }
      for (std::thread& request : requests) request.join();
      ASSERT_NE(found[0], nullptr);
      EXPECT_EQ(*found[0], table.lookup(asset.path));
      for (const DecodedFile& file : found) EXPECT_EQ(file.get(), found[0].get());
      EXPECT_EQ(assets.find(asset.path).get(), found[0].get());
    }
    // find matches exact paths only: it does not fold case or add a leading "/".
    EXPECT_EQ(assets.find("/Index.html"), nullptr);
    EXPECT_EQ(assets.find("index.html"), nullptr);
  }
}

TEST(DecodedAssets, TheBytesOutliveTheirDecoder) {
  DecodedFile kept;
  {
    const DecodedAssets assets(testing::test_pages());
    // The DecodedFile is a shared pointer, so copying it keeps the bytes alive after the
    // DecodedAssets is destroyed.
    kept = assets.find("/index.html");
  }
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(*kept, testing::test_pages().lookup("/index.html"));
}

TEST(WebAssetTable, LooksUpExactPathsAndDecodesEachEntryToItsSize) {
  const WebAssetTable table = testing::test_pages();
  EXPECT_FALSE(table.lookup("index.html").has_value());
  EXPECT_FALSE(table.lookup("/Index.html").has_value());
  ASSERT_FALSE(table.entries().empty());
  for (const WebAsset& asset : table.entries()) {
    SCOPED_TRACE(std::string(asset.path));
    const auto first = table.lookup(asset.path);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->size(), asset.size);
    // Two lookups of one entry must decode to equal bytes, and each must have the size the entry
    // declares.
    EXPECT_EQ(table.lookup(asset.path), first);
  }
}

TEST(ContentTypeFor, NamesTheKindsOfFileThePagesUse) {
  EXPECT_EQ(content_type_for("/icon.svg"), "image/svg+xml");
  EXPECT_EQ(content_type_for("/assets/styles-x.css"), "text/css; charset=utf-8");
  EXPECT_EQ(content_type_for("/data.bin"), "application/octet-stream");
}

}  // namespace
}  // namespace glidemark::shell
