#include "shell/downloads.h"

#include <fcntl.h>
#include <glib/gstdio.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "shell/page_bridge.h"

namespace glidemark::shell {

namespace {

constexpr std::string_view kBlob = "blob:";
// What a download keeps on itself between its signals.
constexpr const char* kOffered = "glidemark-offered-name";
constexpr const char* kPath = "glidemark-path";
constexpr const char* kError = "glidemark-error";
constexpr const char* kMade = "glidemark-made";

void keep_text(WebKitDownload* download, const char* key, const std::string& text) {
  g_object_set_data_full(G_OBJECT(download), key, g_strdup(text.c_str()), g_free);
}

std::string kept_text(WebKitDownload* download, const char* key) {
  const auto* text = static_cast<const char*>(g_object_get_data(G_OBJECT(download), key));
  return text ? text : "";
}

std::string download_folder() {
  const char* named = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  return named ? named : g_get_home_dir();
}

gboolean decide_destination(WebKitDownload* download, const gchar* suggested, gpointer) {
  const std::string folder = download_folder();
  // A download folder the desktop names but nobody made yet is made now, as a file manager would.
  g_mkdir_with_parents(folder.c_str(), 0755);
  const std::string path = download_path(folder, suggested ? suggested : "", [](const std::string& p) {
    return g_file_test(p.c_str(), G_FILE_TEST_EXISTS) != FALSE;
  });
  keep_text(download, kOffered, suggested ? suggested : "");
  keep_text(download, kPath, path);
  // The file is made here, never over one that is there: a folder that refuses it tells why
  // (WebKit itself would only say that the load was cancelled).
  const int fd = g_open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    keep_text(download, kError, g_strerror(errno));
    webkit_download_cancel(download);
    return TRUE;
  }
  close(fd);
  g_object_set_data(G_OBJECT(download), kMade, GINT_TO_POINTER(1));
  webkit_download_set_allow_overwrite(download, TRUE);
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  webkit_download_set_destination(download, uri);
  g_free(uri);
  return TRUE;
}

void download_failed(WebKitDownload* download, GError* error, gpointer) {
  const std::string path = kept_text(download, kPath);
  // The cause found when the file was made comes first.
  if (g_object_get_data(G_OBJECT(download), kError) == nullptr) {
    keep_text(download, kError, error ? error->message : "unknown error");
  }
  std::fprintf(stderr, "[glidemark] download to %s failed: %s\n",
               path.empty() ? "(no file)" : path.c_str(), kept_text(download, kError).c_str());
  // The empty file made for it goes again.
  GStatBuf made;
  if (g_object_get_data(G_OBJECT(download), kMade) != nullptr && g_stat(path.c_str(), &made) == 0 &&
      made.st_size == 0) {
    g_unlink(path.c_str());
  }
}

// After "failed", or on its own once the file is written. What a page saves (a backup holds every
// gesture's command) is the user's alone, also if the writer replaced the file made for it.
void download_finished(WebKitDownload* download, gpointer report) {
  const bool failed = g_object_get_data(G_OBJECT(download), kError) != nullptr;
  const std::string path = kept_text(download, kPath);
  if (!failed && g_chmod(path.c_str(), 0600) != 0) {
    std::fprintf(stderr, "[glidemark] the download %s could not be made private: %s\n",
                 path.c_str(), g_strerror(errno));
  }
  (*static_cast<ReportDownload*>(report))(download_report(
      kept_text(download, kOffered), path, g_get_home_dir(),
      failed ? std::optional(kept_text(download, kError)) : std::nullopt));
}

void download_started(WebKitWebContext*, WebKitDownload* download, gpointer report) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(decide_destination), nullptr);
  g_signal_connect(download, "failed", G_CALLBACK(download_failed), nullptr);
  g_signal_connect(download, "finished", G_CALLBACK(download_finished), report);
}

void free_report(gpointer report, GClosure*) { delete static_cast<ReportDownload*>(report); }

}  // namespace

bool is_page_blob(std::string_view uri, std::string_view scheme) {
  return uri.starts_with(kBlob) && is_own_page(uri.substr(kBlob.size()), scheme);
}

std::string download_path(const std::string& folder, std::string_view suggested,
                          const std::function<bool(const std::string&)>& taken) {
  // Only the last part of the name counts: a page names a file, never where it goes.
  const auto slash = suggested.find_last_of('/');
  std::string name(slash == std::string_view::npos ? suggested : suggested.substr(slash + 1));
  if (name.empty() || name == "." || name == "..") name = "download";
  // The number goes before the extension; a leading dot starts no extension (".profile").
  const auto dot = name.find_last_of('.');
  const bool has_extension = dot != std::string::npos && dot > 0;
  const std::string stem = has_extension ? name.substr(0, dot) : name;
  const std::string extension = has_extension ? name.substr(dot) : "";
  std::string path = folder + "/" + name;
  for (int n = 1; taken(path); ++n) {
    path = folder + "/" + stem + " (" + std::to_string(n) + ")" + extension;
  }
  return path;
}

std::string shown_path(const std::string& path, const std::string& home) {
  const std::string folder = home.ends_with('/') ? home : home + "/";
  if (home.empty() || folder == "/" || !path.starts_with(folder)) return path;
  return "~/" + path.substr(folder.size());
}

DownloadReport download_report(const std::string& name, const std::string& path,
                               const std::string& home, const std::optional<std::string>& error) {
  nlohmann::json payload = {{"name", name}, {"path", path}, {"shown", shown_path(path, home)}};
  if (error) payload["error"] = *error;
  return {error ? "download:failed" : "download:saved",
          payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
}

void save_downloads_in_download_folder(WebKitWebContext* context, ReportDownload report) {
  // The report lives as long as the context's handler: every download of the context uses it.
  g_signal_connect_data(context, "download-started", G_CALLBACK(download_started),
                        new ReportDownload(std::move(report)), free_report, GConnectFlags{});
}

}  // namespace glidemark::shell
