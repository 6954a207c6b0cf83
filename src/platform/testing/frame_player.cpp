#include "platform/testing/frame_player.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/thread_name.h"

namespace glidemark::platform::testing {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Opens the frames file for reading. A FIFO is opened for writing as well: its reader then
// never sees an end and never closes it, so a writer's lines cannot be lost between one writer
// and the next, and opening it does not wait for a writer.
File open_frames(const std::string& path) {
  struct stat info {};
  const bool fifo = stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
  const int fd = ::open(path.c_str(), (fifo ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return nullptr;
  File file(fdopen(fd, "r"));
  if (!file) ::close(fd);
  return file;
}

// Plays the lines as they come. Each wait runs from the moment the frame before it was due, or
// from now when that has passed: a late frame never stretches the gap to the next one, which
// could end a drawing the test meant to go on.
void play(std::FILE* in, const FrameDelivery& deliver, const ConnectDelivery& connect) {
  auto due = std::chrono::steady_clock::now();
  char* line = nullptr;
  std::size_t capacity = 0;
  while (getline(&line, &capacity, in) >= 0) {
    const std::string_view text = std::string_view(line).substr(0, std::strcspn(line, "\r\n"));
    if (connect && (text == "connect" || text == "disconnect")) {
      connect(text == "connect");
      continue;
    }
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
  std::free(line);
}

}  // namespace

void start_frame_player(FrameDelivery deliver, ConnectDelivery connect) {
  static std::once_flag started;
  std::call_once(started, [&] {
    const char* named = std::getenv(kPlayedFramesVariable);
    if (named == nullptr || *named == '\0') return;
    File in = open_frames(named);
    if (!in) {
      std::fprintf(stderr, "[glidemark] frame player: cannot open %s: %s\n", named,
                   std::strerror(errno));
      return;
    }
    std::thread([in = std::move(in), deliver = std::move(deliver), connect = std::move(connect)] {
      set_current_thread_name("glidemark-frames");
      play(in.get(), deliver, connect);
    }).detach();
  });
}

}  // namespace glidemark::platform::testing
