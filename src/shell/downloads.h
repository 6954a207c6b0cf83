// Files the pages offer for download: a link with a download attribute to a blob a page of the
// shell's own scheme made (a backup the page wrote, for instance). Such a file is saved in the
// user's download folder ($XDG_DOWNLOAD_DIR, else $HOME) under the name the page offered, and
// never over a file that is already there: "name (1).ext", "name (2).ext" and so on instead.
// When it is written, or when it could not be, the pages hear of it:
//   "download:saved"  {"name": offered name, "path": where it went, "shown": the same with the
//                      home folder as "~"}
//   "download:failed" {"name", "path", "shown" as above, "error": the cause, the system's
//                      text when the folder refuses the file ("Permission denied")}
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace glidemark::shell {

// Whether `uri` is a blob made by a page of `scheme` ("blob:glidemark://localhost/<id>"). Pure.
[[nodiscard]] bool is_page_blob(std::string_view uri, std::string_view scheme);

// Where a download offered as `suggested` goes in `folder`: the offered name without any folder
// part ("download" when nothing is left of it), numbered before its extension while `taken`
// answers true for the path. Pure.
[[nodiscard]] std::string download_path(const std::string& folder, std::string_view suggested,
                                        const std::function<bool(const std::string&)>& taken);

// `path` with a leading `home` folder written as "~" ("~/Downloads/a.json"); any other path as
// it is. Pure.
[[nodiscard]] std::string shown_path(const std::string& path, const std::string& home);

// What the pages hear of a download offered as `name` and saved to `path`: the event's name and
// its payload as JSON text, "download:failed" with the `error` when there is one. Pure.
struct DownloadReport {
  std::string event;
  std::string payload_json;
};
[[nodiscard]] DownloadReport download_report(const std::string& name, const std::string& path,
                                             const std::string& home,
                                             const std::optional<std::string>& error);

// Sends a download's report to the pages.
using ReportDownload = std::function<void(const DownloadReport&)>;

// Saves every download of `context` as above and reports each to `report` once it is written
// or has failed; a download that fails is reported on standard error too. Main thread; the
// report is called there.
void save_downloads_in_download_folder(WebKitWebContext* context, ReportDownload report);

}  // namespace glidemark::shell
