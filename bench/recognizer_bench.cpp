// Cost of the recogniser's hot path: normalising one drawing, and recognising one drawing
// against many enabled bindings (each with its saved shape and four learned variants, all
// normalised again on every call, as the recogniser never caches templates).
//
// Target: one drawing against 100 bindings in under 2 ms on one core, and a cost linear in the
// number of templates (the reported complexity).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "recognizer/normalize.h"
#include "recognizer/records.h"
#include "recognizer/score.h"

namespace glidemark::recognizer {
namespace {

constexpr std::size_t kVariantsPerBinding = 4;
constexpr std::size_t kTemplatesPerBinding = 1 + kVariantsPerBinding;

// A smooth random curve in the unit square: a sum of three harmonics per axis, sampled at
// `count` points, with a little jitter so that variants of one curve differ.
struct Curve {
  double amplitude[2][3];
  double phase[2][3];
  double span;
};

Curve random_curve(std::mt19937& rng) {
  std::uniform_real_distribution<double> amplitude(0.05, 0.2);
  std::uniform_real_distribution<double> phase(0.0, 2 * std::numbers::pi);
  std::uniform_real_distribution<double> span(1.0, 2 * std::numbers::pi);
  Curve c{};
  for (int axis = 0; axis < 2; ++axis) {
    for (int k = 0; k < 3; ++k) {
      c.amplitude[axis][k] = amplitude(rng) / (k + 1);
      c.phase[axis][k] = phase(rng);
    }
  }
  c.span = span(rng);
  return c;
}

PointList sample(const Curve& c, std::size_t count, double jitter, std::mt19937& rng) {
  std::normal_distribution<double> noise(0.0, jitter);
  PointList points(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double u = c.span * static_cast<double>(i) / static_cast<double>(count - 1);
    double xy[2];
    for (int axis = 0; axis < 2; ++axis) {
      xy[axis] = 0.5;
      for (int k = 0; k < 3; ++k) {
        xy[axis] += c.amplitude[axis][k] * std::cos((k + 1) * u + c.phase[axis][k]);
      }
    }
    points[i] = Point{xy[0] + noise(rng), xy[1] + noise(rng)};
  }
  return points;
}

std::vector<Binding> random_bindings(std::size_t count, std::mt19937& rng) {
  std::vector<Binding> bindings(count);
  for (std::size_t i = 0; i < count; ++i) {
    const Curve curve = random_curve(rng);
    Binding& b = bindings[i];
    b.id = "binding-" + std::to_string(i);
    b.name = "Gesture " + std::to_string(i);
    b.points = sample(curve, 64, 0.0, rng);
    for (std::size_t v = 0; v < kVariantsPerBinding; ++v) {
      b.variants.push_back(sample(curve, 64, 0.004, rng));
    }
    b.action = ShellAction{"true"};
    b.threshold = 0.72;
    b.rotation_invariant = i % 2 == 0;
    b.use_count = static_cast<std::int64_t>(rng() % 50);
  }
  return bindings;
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

void BM_RecognizeStroke(benchmark::State& state) {
  std::mt19937 rng(7);
  const std::vector<Binding> bindings =
      random_bindings(static_cast<std::size_t>(state.range(0)), rng);
  const PointList drawing = sample(random_curve(rng), 200, 0.002, rng);
  for (auto _ : state) {
    benchmark::DoNotOptimize(recognize_stroke(bindings, drawing));
  }
  state.SetComplexityN(state.range(0) * static_cast<std::int64_t>(kTemplatesPerBinding));
  state.counters["templates"] =
      static_cast<double>(state.range(0) * static_cast<std::int64_t>(kTemplatesPerBinding));
}
BENCHMARK(BM_RecognizeStroke)
    ->ArgName("bindings")
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace glidemark::recognizer

BENCHMARK_MAIN();
