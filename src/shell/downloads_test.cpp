/*
 * Tests the pure helpers of the downloads code: recognising blobs of the shell's own scheme,
 * choosing a free name in the download folder, and building the report event and its payload. The
 * taken paths come from a set, so no file system is touched.
 */
#include "shell/downloads.h"

#include <gtest/gtest.h>

#include <set>

namespace glidemark::shell {
namespace {

TEST(IsPageBlob, OnlyBlobsOfTheOwnScheme) {
  EXPECT_TRUE(is_page_blob("blob:glidemark://localhost/0d9f6c2e-8d1b", "glidemark"));
  // The refused cases are a non-blob page URI, a blob of another scheme, a scheme with an extra
  // letter, nothing after "blob:", a bare scheme, and a data URI.
  for (const char* uri : {"glidemark://localhost/index.html", "blob:https://example.com/0d9f",
                          "blob:glidemarkx://localhost/0d9f", "blob:", "blob:glidemark:",
                          "data:text/plain,x"}) {
    EXPECT_FALSE(is_page_blob(uri, "glidemark")) << uri;
  }
}

TEST(DownloadPath, KeepsTheOfferedNameInTheFolderAndNumbersTakenOnes) {
  struct Case {
    const char* suggested;
    std::set<std::string> taken;
    const char* path;
  };
  // The number goes before the last dot, so "archive.tar.gz" becomes "archive.tar (1).gz". A
  // leading dot starts no extension, giving ".profile (1)". "sub/" leaves nothing after its last
  // slash and falls back to "download".
  const Case cases[] = {
      {"glidemark-gestures.json", {}, "/d/glidemark-gestures.json"},
      {"glidemark-gestures.json", {"/d/glidemark-gestures.json"}, "/d/glidemark-gestures (1).json"},
      {"glidemark-gestures.json",
       {"/d/glidemark-gestures.json", "/d/glidemark-gestures (1).json"},
       "/d/glidemark-gestures (2).json"},
      {"notes", {"/d/notes"}, "/d/notes (1)"},
      {"archive.tar.gz", {"/d/archive.tar.gz"}, "/d/archive.tar (1).gz"},
      {".profile", {"/d/.profile"}, "/d/.profile (1)"},
      // The page names a file, never where it goes.
      {"../../.bashrc", {}, "/d/.bashrc"},
      {"/etc/passwd", {}, "/d/passwd"},
      {"sub/", {}, "/d/download"},
      {"..", {}, "/d/download"},
      {"", {}, "/d/download"},
  };
  for (const Case& c : cases) {
    const auto taken = [&](const std::string& path) { return c.taken.contains(path); };
    EXPECT_EQ(download_path("/d", c.suggested, taken), c.path) << c.suggested;
  }
}

TEST(DownloadReport, TellsThePagesWhereTheFileWentOrWhyItDidNot) {
  struct Case {
    const char* path;
    const char* home;
    std::optional<std::string> error;
    const char* event;
    const char* payload;
  };
  // nlohmann::json keeps object keys sorted, so "error" comes first. A trailing slash on the home
  // is accepted, "/home/user2" is not inside "/home/u", and a home of "/" never shortens a path.
  const Case cases[] = {
      {"/home/u/Downloads/g (1).json", "/home/u", std::nullopt, "download:saved",
       R"({"name":"g.json","path":"/home/u/Downloads/g (1).json","shown":"~/Downloads/g (1).json"})"},
      {"/home/u/g.json", "/home/u/", std::nullopt, "download:saved",
       R"({"name":"g.json","path":"/home/u/g.json","shown":"~/g.json"})"},
      // Only a whole folder of the home counts.
      {"/home/user2/g.json", "/home/u", std::nullopt, "download:saved",
       R"({"name":"g.json","path":"/home/user2/g.json","shown":"/home/user2/g.json"})"},
      {"/g.json", "/", std::nullopt, "download:saved",
       R"({"name":"g.json","path":"/g.json","shown":"/g.json"})"},
      {"/home/u/Downloads/g.json", "/home/u", "Permission denied", "download:failed",
       R"({"error":"Permission denied","name":"g.json","path":"/home/u/Downloads/g.json","shown":"~/Downloads/g.json"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const DownloadReport report = download_report("g.json", c.path, c.home, c.error);
    EXPECT_EQ(report.event, c.event);
    EXPECT_EQ(report.payload_json, c.payload);
  }
}

}  // namespace
}  // namespace glidemark::shell
