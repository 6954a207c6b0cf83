// Cost of the recogniser's hot path: normalising one drawing, and recognising one drawing
// against many enabled bindings, each with its saved shape and four learned variants: with
// the templates built on each call (`recognize_stroke`) and prepared beforehand
// (`recognize_prepared`, as the capture loop uses them).
//
// BM_AgainstTextbook runs, on the same drawings and in turn within each iteration, our
// recogniser (templates prepared), its first plain form (testing/reference_recognizer.h,
// templates built on each call) and the textbook one-stroke recogniser
// (textbook_recognizer.h) with its templates prepared once and prepared on each call, and
// reports the median time of each and the ratios "textbook / ours" and "first form / ours".
// Targets: at least 2 against the textbook recogniser preparing on each call, above 1 against
// it prepared once.
//
// BM_KeptMemory reports, per binding, the heap the store's kept list holds: the decoded
// binding (binding_bytes), what its templates add (templates_bytes), and both (kept_bytes).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "recognizer/normalize.h"
#include "recognizer/records.h"
#include "recognizer/score.h"
#include "recognizer/testing/random_shapes.h"
#include "recognizer/testing/reference_recognizer.h"
#include "textbook_recognizer.h"

namespace glidemark::recognizer {
namespace {

using testing::random_bindings;
using testing::random_curve;
using testing::sample;

constexpr std::size_t kVariantsPerBinding = 4;
constexpr std::int64_t kTemplatesPerBinding = 1 + kVariantsPerBinding;

PreparedBindings prepared(const std::vector<Binding>& bindings) {
  PreparedBindings out;
  for (const Binding& b : bindings) {
    out.push_back(std::make_shared<const PreparedBinding>(prepare_binding(b)));
  }
  return out;
}

// Every point list of the bindings, as the textbook recogniser's templates.
std::vector<PointList> point_lists(const std::vector<Binding>& bindings) {
  std::vector<PointList> out;
  for (const Binding& b : bindings) {
    out.push_back(b.points);
    out.insert(out.end(), b.variants.begin(), b.variants.end());
  }
  return out;
}

std::vector<PointList> drawings(std::mt19937& rng) {
  std::vector<PointList> out;
  for (int i = 0; i < 16; ++i) out.push_back(sample(random_curve(rng), 200, 0.002, rng));
  return out;
}

void set_templates(benchmark::State& state) {
  state.SetComplexityN(state.range(0) * kTemplatesPerBinding);
  state.counters["templates"] = static_cast<double>(state.range(0) * kTemplatesPerBinding);
}

void BM_NormalizeStroke(benchmark::State& state) {
  std::mt19937 rng(42);
  const PointList drawing = sample(random_curve(rng), 200, 0.002, rng);
  const bool rotation_invariant = state.range(0) != 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(normalize_stroke(drawing, rotation_invariant));
  }
}
BENCHMARK(BM_NormalizeStroke)->ArgName("rotation_invariant")->Arg(0)->Arg(1);

// One drawing against the first argument's number of bindings, recognised with templates
// prepared beforehand (`kPrepared`) or built on each call.
template <bool kPrepared>
void BM_Recognize(benchmark::State& state) {
  std::mt19937 rng(7);
  const auto bindings =
      random_bindings(static_cast<std::size_t>(state.range(0)), kVariantsPerBinding, rng);
  const PreparedBindings kept = kPrepared ? prepared(bindings) : PreparedBindings{};
  const PointList drawing = sample(random_curve(rng), 200, 0.002, rng);
  for (auto _ : state) {
    benchmark::DoNotOptimize(kPrepared ? recognize_prepared(kept, drawing)
                                       : recognize_stroke(bindings, drawing));
  }
  set_templates(state);
}
// 10, 100 and 1000 bindings, with the cost per template reported.
void list_sizes(benchmark::internal::Benchmark* b) {
  b->ArgName("bindings")->Arg(10)->Arg(100)->Arg(1000);
  b->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
}
BENCHMARK(BM_Recognize<false>)->Name("BM_RecognizeStroke")->Apply(list_sizes);
BENCHMARK(BM_Recognize<true>)->Name("BM_RecognizePrepared")->Apply(list_sizes);

double median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

void BM_AgainstTextbook(benchmark::State& state) {
  std::mt19937 rng(11);
  const auto bindings =
      random_bindings(static_cast<std::size_t>(state.range(0)), kVariantsPerBinding, rng);
  const PreparedBindings ours = prepared(bindings);
  const std::vector<PointList> lists = point_lists(bindings);
  const bench::TextbookRecognizer textbook(lists);
  const std::vector<PointList> drawn = drawings(rng);

  const std::function<void(const PointList&)> contenders[] = {
      [&](const PointList& d) { benchmark::DoNotOptimize(recognize_prepared(ours, d)); },
      [&](const PointList& d) {
        benchmark::DoNotOptimize(testing::reference_recognize_stroke(bindings, d));
      },
      [&](const PointList& d) { benchmark::DoNotOptimize(textbook.recognize(d)); },
      [&](const PointList& d) { benchmark::DoNotOptimize(bench::recognize_unprepared(lists, d)); },
  };
  constexpr std::size_t kContenders = std::size(contenders);
  std::vector<double> seconds[kContenders];
  std::size_t round = 0;
  for (auto _ : state) {
    const PointList& d = drawn[round % drawn.size()];
    // A different one goes first in each round, so none always runs on a cold cache.
    for (std::size_t j = 0; j < kContenders; ++j) {
      const std::size_t c = (round + j) % kContenders;
      const auto start = std::chrono::steady_clock::now();
      contenders[c](d);
      seconds[c].push_back(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    ++round;
  }
  const double us[] = {median(seconds[0]) * 1e6, median(seconds[1]) * 1e6, median(seconds[2]) * 1e6,
                       median(seconds[3]) * 1e6};
  state.counters["ours_us"] = us[0];
  state.counters["first_form_us"] = us[1];
  state.counters["textbook_prepared_us"] = us[2];
  state.counters["textbook_each_call_us"] = us[3];
  state.counters["x_first_form"] = us[1] / us[0];
  state.counters["x_textbook_prepared"] = us[2] / us[0];
  state.counters["x_textbook_each_call"] = us[3] / us[0];
  set_templates(state);
}
BENCHMARK(BM_AgainstTextbook)
    ->ArgName("bindings")
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(48)  // each of the 16 drawings three times, whatever --benchmark_min_time says
    ->Unit(benchmark::kMillisecond);

// Heap bytes in use.
double heap_in_use() { return static_cast<double>(mallinfo2().uordblks); }

// The memory the kept list costs per binding, measured as heap growth: the decoded binding
// (record, point lists, learned variants) and what preparing adds to it (its templates, the
// shared entry and its slot in the list). Sizes only: one iteration.
void BM_KeptMemory(benchmark::State& state) {
  std::mt19937 rng(5);
  const auto n = static_cast<std::size_t>(state.range(0));
  const auto bindings = random_bindings(n, kVariantsPerBinding, rng);
  double decoded = 0;
  double preparing = 0;
  for (auto _ : state) {
    const double start = heap_in_use();
    std::vector<Binding> copies = bindings;
    const double copied = heap_in_use();
    PreparedBindings kept;
    kept.reserve(n);
    for (Binding& b : copies) {
      kept.push_back(std::make_shared<const PreparedBinding>(prepare_binding(std::move(b))));
    }
    decoded = copied - start;
    preparing = heap_in_use() - copied;
    benchmark::DoNotOptimize(kept.data());
  }
  state.counters["binding_bytes"] = decoded / static_cast<double>(n);
  state.counters["templates_bytes"] = preparing / static_cast<double>(n);
  state.counters["kept_bytes"] = (decoded + preparing) / static_cast<double>(n);
  set_templates(state);
}
BENCHMARK(BM_KeptMemory)->ArgName("bindings")->Arg(100)->Arg(1000)->Iterations(1);

}  // namespace
}  // namespace glidemark::recognizer

BENCHMARK_MAIN();
