#include "platform/testing/frame_player.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "platform/thread_name.h"

namespace glidemark::platform::testing {

namespace {

bool is_fifo(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// Plays one writer's lines (or the whole regular file). Each wait runs from the moment the frame
// before it was due, or from now when that has passed: a late frame never stretches the gap to
// the next one, which could end a drawing the test meant to go on. Answers false when the file
// cannot be opened.
bool play_once(const std::string& path, const FrameDelivery& deliver) {
  std::ifstream in(path);  // a FIFO opens once a writer has opened it
  if (!in) {
    std::fprintf(stderr, "[glidemark] frame player: cannot open %s: %s\n", path.c_str(),
                 std::strerror(errno));
    return false;
  }
  auto due = std::chrono::steady_clock::now();
  std::string line;
  while (std::getline(in, line)) {
    auto frame = read_frame_line(line);
    if (!frame) {
      std::fprintf(stderr, "[glidemark] frame player: %s\n", frame.error().c_str());
      continue;
    }
    if (!*frame) continue;
    due = std::max(due + (*frame)->wait, std::chrono::steady_clock::now());
    std::this_thread::sleep_until(due);
    deliver(**frame);
  }
  return true;
}

}  // namespace

void start_frame_player(FrameDelivery deliver) {
  static std::once_flag started;
  std::call_once(started, [&] {
    const char* named = std::getenv(kPlayedFramesVariable);
    if (named == nullptr || *named == '\0') return;
    std::thread([path = std::string(named), deliver = std::move(deliver)] {
      set_current_thread_name("glidemark-frames");
      while (play_once(path, deliver) && is_fifo(path)) {
      }
    }).detach();
  });
}

}  // namespace glidemark::platform::testing
