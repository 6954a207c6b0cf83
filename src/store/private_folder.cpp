#include "store/private_folder.h"

#include <sys/stat.h>

#include <vector>

namespace glidemark::store {

void make_private_folder(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> missing;
  std::error_code error;
  for (std::filesystem::path at = folder; !at.empty() && !std::filesystem::exists(at, error);
       at = at.parent_path()) {
    if (at == at.parent_path()) break;
    missing.push_back(at);
  }
  for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
    // The umask may only take bits away, and 0700 keeps none for others anyway; chmod makes a
    // stricter umask give the user back the right to use the folder.
    if (::mkdir(at->c_str(), 0700) == 0) (void)::chmod(at->c_str(), 0700);
  }
}

}  // namespace glidemark::store
