#include "shell/downloads.h"

#include <glib/gstdio.h>

#include <cerrno>
#include <cstdio>

#include "shell/page_bridge.h"

namespace glidemark::shell {

namespace {

constexpr std::string_view kBlob = "blob:";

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
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  webkit_download_set_destination(download, uri);
  g_free(uri);
  return TRUE;
}

void download_failed(WebKitDownload* download, GError* error, gpointer) {
  const char* destination = webkit_download_get_destination(download);
  std::fprintf(stderr, "[glidemark] download to %s failed: %s\n",
               destination ? destination : "(no file)", error ? error->message : "unknown error");
}

// What a page saves (a backup holds every gesture's command) is the user's alone.
void download_finished(WebKitDownload* download, gpointer) {
  const char* destination = webkit_download_get_destination(download);
  gchar* path = destination ? g_filename_from_uri(destination, nullptr, nullptr) : nullptr;
  if (path && g_chmod(path, 0600) != 0) {
    std::fprintf(stderr, "[glidemark] the download %s could not be made private: %s\n", path,
                 g_strerror(errno));
  }
  g_free(path);
}

void download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(decide_destination), nullptr);
  g_signal_connect(download, "failed", G_CALLBACK(download_failed), nullptr);
  g_signal_connect(download, "finished", G_CALLBACK(download_finished), nullptr);
}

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

void save_downloads_in_download_folder(WebKitWebContext* context) {
  g_signal_connect(context, "download-started", G_CALLBACK(download_started), nullptr);
}

}  // namespace glidemark::shell
