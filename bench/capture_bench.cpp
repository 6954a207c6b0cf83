// Cost of the capture loop: one pass per frame while a finger draws, and the pass that ends a
// drawing (its stroke-end delay passed) up to "hud:result", against 100 or 1000 stored
// bindings with four learned variants each in a real SQLite file: loading them (the kept
// list, after a match the one row whose use the previous drawing counted), recognising,
// starting the action's thread after a match, and emitting. The median is reported as a counter
// (median_us), with the 90th percentile; the whole pass, with the use count's commit that follows
// the result, as pass_median_us.
//
// Targets: a pass while drawing well under 50 us; end of drawing to "hud:result" under 1 ms
// (median) with 100 bindings, under 5 ms with 1000.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <utility>

#include "capture/capture_loop.h"
#include "platform/detached_thread.h"
#include "platform/testing/forwarding_app_handle.h"
#include "platform/testing/recording_desktop_controls.h"
#include "platform/testing/recording_keyboard.h"
#include "store/bindings.h"
#include "store/learning.h"

namespace glidemark::capture {
namespace {

using std::chrono::milliseconds;

// A shell that drops every event and whose one window accepts every call, so the figures are
// the loop's own.
class NullWindow final : public platform::Window {
 public:
  std::expected<void, std::string> show() override { return {}; }
  std::expected<void, std::string> hide() override { return {}; }
  std::expected<void, std::string> focus() override { return {}; }
  std::expected<void, std::string> unminimize() override { return {}; }
  std::expected<void, std::string> set_ignore_cursor_events(bool) override { return {}; }
  std::expected<std::optional<platform::Monitor>, std::string> current_monitor() override {
    return platform::Monitor{0, 0, 1920, 1080};
  }
  std::expected<void, std::string> set_position(int, int) override { return {}; }
  std::expected<void, std::string> set_size(int, int) override { return {}; }
};

class NullAppHandle final : public platform::testing::ForwardingAppHandle {
 public:
  std::expected<void, std::string> emit(const std::string& event,
                                        const std::string& payload) override {
    benchmark::DoNotOptimize(payload.data());
    if (event == "hud:result") {
      result_at = std::chrono::steady_clock::now();
      ++results;
    }
    if (event == "hud:point") ++points;
    return {};
  }
  platform::Window* window(const std::string&) override { return &hud_; }

  // When the last "hud:result" was emitted.
  std::chrono::steady_clock::time_point result_at;
  benchmark::IterationCount results = 0;
  benchmark::IterationCount points = 0;

 private:
  NullWindow hud_;
};

class NullCursor final : public platform::Cursor {
 public:
  void hide() override {}
  void show() override {}
};

// A drawing of `count` points on a Lissajous figure chosen by `k`.
recognizer::PointList figure(int k, std::size_t count) {
  recognizer::PointList points;
  for (std::size_t i = 0; i < count; ++i) {
    const double u = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(count);
    points.push_back(
        {0.5 + 0.4 * std::sin((1 + k % 5) * u + k), 0.5 + 0.4 * std::sin((2 + k % 3) * u)});
  }
  return points;
}

// The pieces of a loop over a database in a fresh temporary directory.
struct Bench {
  Bench() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glidemark-bench-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    dir = pattern;
    auto opened = store::open_database(dir);
    if (!opened) std::abort();
    db = *opened;
    loop = std::make_unique<CaptureLoop>(
        CaptureServices{
            .app = app,
            .runtime = runtime,
            .db = db,
            .overlay = std::make_shared<HudOverlay>(app, std::make_shared<NullCursor>()),
            .recording = [] { return false; },
            .action_host = actions::ActionHost{.keyboard = keyboard, .desktop = desktop}},
        // Threads are started as the program starts them, but run nothing.
        CaptureEffects{.start_action =
                           [](const actions::RunnableAction&) {
                             auto [sender, receiver] = actions::make_action_channel();
                             platform::start_detached_thread(
                                 "glidemark-action", "failed to spawn action thread",
                                 [sender = std::move(sender)]() mutable {
                                   (void)std::move(sender).send("Sent a");
                                 });
                             return std::move(receiver);
                           },
                       .start_auto_hide =
                           [](bool, std::optional<actions::ActionReceiver>) {
                             platform::start_detached_thread(
                                 nullptr, "failed to spawn auto-hide thread", [] {});
                           }});
  }
  ~Bench() {
    loop.reset();
    db.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  // `count` bindings, each with four learned variants (its figure with more points).
  void add_bindings(int count) {
    for (int k = 0; k < count; ++k) {
      auto added = store::insert_binding(*db, {.name = "figure " + std::to_string(k),
                                               .points = figure(k, 64),
                                               .breaks = {},
                                               .action = recognizer::ShellAction{"true"},
                                               .threshold = 0.72,
                                               .rotation_invariant = true});
      if (!added) std::abort();
      store::update_learned_variants(*db, added->id, [k](auto) {
        return std::vector<recognizer::PointList>{figure(k, 60), figure(k, 70), figure(k, 80),
                                                  figure(k, 90)};
      });
    }
  }

  void frame(Frame f, Instant now) {
    const DeviceFrame received{.device = 1, .touches = std::move(f), .gone = false};
    loop->pass(&received, now);
  }

  std::filesystem::path dir;
  platform::testing::RecordingKeyboard keyboard;
  platform::testing::RecordingDesktopControls desktop;
  std::shared_ptr<NullAppHandle> app = std::make_shared<NullAppHandle>();
  std::shared_ptr<GestureRuntime> runtime = std::make_shared<GestureRuntime>(CaptureConfig{});
  std::shared_ptr<store::Database> db;
  std::unique_ptr<CaptureLoop> loop;
};

Frame finger_at(const recognizer::Point& p) { return {{.x = p.x, .y = p.y, .size = 1, .id = 1}}; }

// Every pass receives a frame whose finger moved far enough to add a point and emit it.
void BM_PassWhileDrawing(benchmark::State& state) {
  Bench bench;
  const recognizer::PointList path = figure(3, 400);
  bench.runtime->arm();
  Instant now = *bench.runtime->armed_at();
  std::size_t i = 0;
  for (auto _ : state) {
    bench.frame(finger_at(path[i % path.size()]), now);
    now += milliseconds(8);
    if (++i % path.size() == 0) {
      // Start a fresh drawing now and then, so the point list stays the size of a real one.
      state.PauseTiming();
      bench.runtime->set_paused(true);
      bench.frame({}, now);
      bench.runtime->set_paused(false);
      bench.runtime->arm();
      now = *bench.runtime->armed_at();  // arms stamp the real clock
      bench.frame({}, now);
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["points"] = static_cast<double>(bench.app->points);
}
BENCHMARK(BM_PassWhileDrawing);

double micros(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

// The pass at which a drawing's stroke-end delay has passed, up to "hud:result", with the
// first argument's number of bindings stored. Second argument 1: the drawing matches one of
// them (its use is counted in the file); 0: it matches none.
void BM_EndOfDrawingToResult(benchmark::State& state) {
  Bench bench;
  bench.add_bindings(static_cast<int>(state.range(0)));
  // The first load after start reads and prepares every binding; drawings after it find them
  // kept.
  if (!store::load_prepared_bindings(*bench.db)) std::abort();
  const bool matching = state.range(1) == 1;
  std::vector<double> to_result_us;
  std::vector<double> pass_us;
  const recognizer::PointList drawing =
      matching ? figure(42, 64)
               : recognizer::PointList{{0.1, 0.1}, {0.2, 0.9}, {0.3, 0.1}, {0.4, 0.9}, {0.5, 0.1},
                                       {0.6, 0.9}, {0.7, 0.1}, {0.8, 0.9}, {0.9, 0.1}};
  for (auto _ : state) {
    state.PauseTiming();
    bench.runtime->arm();
    Instant now = *bench.runtime->armed_at();  // arms stamp the real clock
    for (const recognizer::Point& p : drawing) {
      bench.frame(finger_at(p), now);
      now += milliseconds(8);
    }
    bench.frame({}, now);
    now += milliseconds(120);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    bench.loop->pass(nullptr, now);  // the drawing ends: recognition, "hud:result", the writes
    const auto end = std::chrono::steady_clock::now();
    to_result_us.push_back(micros(bench.app->result_at - start));
    pass_us.push_back(micros(end - start));
  }
  std::sort(to_result_us.begin(), to_result_us.end());
  std::sort(pass_us.begin(), pass_us.end());
  state.counters["median_us"] = to_result_us[to_result_us.size() / 2];
  state.counters["p90_us"] = to_result_us[to_result_us.size() * 9 / 10];
  state.counters["pass_median_us"] = pass_us[pass_us.size() / 2];
  if (bench.app->results != state.iterations()) state.SkipWithError("a drawing gave no result");
}
BENCHMARK(BM_EndOfDrawingToResult)
    ->ArgNames({"bindings", "matching"})
    ->ArgsProduct({{100, 1000}, {1, 0}})
    ->Iterations(300)  // enough drawings for steady medians, whatever --benchmark_min_time says
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glidemark::capture

BENCHMARK_MAIN();
