#include "shell/decoded_assets.h"

#include <mutex>
#include <thread>
#include <utility>

#include "platform/thread_name.h"

namespace glidemark::shell {

// The table and one slot per entry, shared with the background thread.
struct DecodedAssets::Files {
  struct Slot {
    std::once_flag decoded;
    DecodedFile bytes;  // set once, under `decoded`
  };

  explicit Files(WebAssetTable assets)
      : table(assets), slots(std::make_unique<Slot[]>(table.entries().size())) {}

  // The decoded entry `index`, decoding it now unless that is done or under way.
  const DecodedFile& decoded(std::size_t index) {
    Slot& slot = slots[index];
    std::call_once(slot.decoded, [&] {
      slot.bytes = std::make_shared<const std::vector<std::uint8_t>>(
          *table.lookup(table.entries()[index].path));
    });
    return slot.bytes;
  }

  const WebAssetTable table;
  const std::unique_ptr<Slot[]> slots;
};

DecodedAssets::DecodedAssets(WebAssetTable table) : files_(std::make_shared<Files>(table)) {}

void DecodedAssets::decode_all_in_background() const {
  std::thread([files = files_] {
    platform::set_current_thread_name("glidemark-assets");
    for (std::size_t i = 0; i < files->table.entries().size(); ++i) (void)files->decoded(i);
  }).detach();
}

DecodedFile DecodedAssets::find(std::string_view path) const {
  const auto entries = files_->table.entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].path == path) return files_->decoded(i);
  }
  return nullptr;
}

}  // namespace glidemark::shell
