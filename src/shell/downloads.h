// Files the pages offer for download: a link with a download attribute to a blob a page of the
// shell's own scheme made (a backup the page wrote, for instance). Such a file is saved in the
// user's download folder ($XDG_DOWNLOAD_DIR, else $HOME) under the name the page offered, and
// never over a file that is already there: "name (1).ext", "name (2).ext" and so on instead.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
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

// Saves every download of `context` as above; a download that fails is reported on standard
// error. Main thread.
void save_downloads_in_download_folder(WebKitWebContext* context);

}  // namespace glidemark::shell
