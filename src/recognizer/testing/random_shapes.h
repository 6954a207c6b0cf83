// Generated drawings and bindings for the differential test and the benchmarks: smooth random
// curves in the unit square, sampled with a little jitter, so that many drawings and many
// gestures of one run differ while every run with the same seed is the same. Header-only.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "recognizer/records.h"

namespace glidemark::recognizer::testing {

// A sum of three harmonics per axis over a part of a turn.
struct Curve {
  double amplitude[2][3];
  double phase[2][3];
  double span;
};

inline Curve random_curve(std::mt19937& rng) {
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

// `count` points of `c` (at least 2), each moved by normal noise of deviation `jitter` (none
// when it is 0).
inline PointList sample(const Curve& c, std::size_t count, double jitter, std::mt19937& rng) {
  std::normal_distribution<double> noise(0.0, jitter > 0.0 ? jitter : 1.0);
  const auto moved = [&](double v) { return jitter > 0.0 ? v + noise(rng) : v; };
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
    const double x = moved(xy[0]);
    points[i] = Point{x, moved(xy[1])};
  }
  return points;
}

// `count` enabled bindings, each a random curve of 64 points with `variants` jittered
// drawings of it as learned variants; every other one rotation-invariant.
inline std::vector<Binding> random_bindings(std::size_t count, std::size_t variants,
                                            std::mt19937& rng) {
  std::vector<Binding> bindings(count);
  for (std::size_t i = 0; i < count; ++i) {
    const Curve curve = random_curve(rng);
    Binding& b = bindings[i];
    b.id = "binding-" + std::to_string(i);
    b.name = "Gesture " + std::to_string(i);
    b.points = sample(curve, 64, 0.0, rng);
    for (std::size_t v = 0; v < variants; ++v) b.variants.push_back(sample(curve, 64, 0.004, rng));
    b.action = ShellAction{"true"};
    b.threshold = 0.72;
    b.rotation_invariant = i % 2 == 0;
    b.use_count = static_cast<std::int64_t>(rng() % 50);
  }
  return bindings;
}

}  // namespace glidemark::recognizer::testing
