// The link and window commands, and open_url, the one way the program opens a link. They take
// no lock of the program's own. Run by the dispatcher's lane; the window work itself happens
// on the main thread through the application handle.
#pragma once

#include <string>

#include "app/commands/answer.h"

namespace glidemark::app::commands {

inline constexpr const char* kLinkFailed = "Couldn't open that link.";

// Opens `url` unchanged with the desktop's default handler (no scheme or form is checked).
// Failure: "Couldn't open that link."; the opener's own message is dropped.
[[nodiscard]] std::expected<void, std::string> open_url(platform::AppHandle& app,
                                                        const std::string& url);

// open_url for a link of a scheme a page may open (http, https, mailto, tel), answered as null
// or its failure text; any other link is refused with "This page may only open http, https,
// mailto and tel links." and not opened.
[[nodiscard]] Answer open_external(platform::AppHandle& app, const std::string& url);

// Shows, un-minimises and focuses "main"; window errors are ignored. Null.
[[nodiscard]] Answer open_main_window(platform::AppHandle& app);

// Hides "main" when it exists; errors are ignored. Null.
[[nodiscard]] Answer hide_main_window(platform::AppHandle& app);

// Asks the event loop to exit with status 0, then answers null.
[[nodiscard]] Answer quit_app(platform::AppHandle& app);

}  // namespace glidemark::app::commands
