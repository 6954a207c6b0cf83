// The one WebKit web context of a shell: the embedded files served through the shell's own URI
// scheme, WebKit's data and cache kept in the program's own folders, the pages' downloads saved
// in the download folder (downloads.h), and (with --automation) the WebDriver session hooks.
// Main thread only.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "shell/decoded_assets.h"
#include "shell/shell_config.h"

namespace glidemark::shell {

struct WebContextOptions {
  std::string scheme;  // the URI scheme of the pages, "glidemark"
  // The program's folders: $XDG_DATA_HOME/<identifier> and $XDG_CACHE_HOME/<identifier>.
  std::string data_folder;
  std::string cache_folder;
  std::string product_name;
  bool automation = false;
  // With automation: the view a WebDriver session drives.
  std::function<WebKitWebView*()> automation_view;
};

// A new context serving `assets` (which must outlive it) under `options.scheme`. The caller owns
// the returned reference.
[[nodiscard]] WebKitWebContext* create_web_context(const WebContextOptions& options,
                                                   const DecodedAssets& assets);

}  // namespace glidemark::shell
