// Folders for the user's data: the gestures' commands live there, so a folder the program
// makes is the user's alone (0700, whatever the umask), like the folders of the XDG base
// directory rules. A folder that exists already is left as it is: its mode is the user's
// choice. Any thread may call.
#pragma once

#include <filesystem>

namespace glidemark::store {

// Creates `folder` and every missing parent, each with mode 0700. A failure is not reported
// here: what is opened in the folder next reports any real problem.
void make_private_folder(const std::filesystem::path& folder);

}  // namespace glidemark::store
