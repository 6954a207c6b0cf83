// What one pass of the capture loop decided, queued in order and dispatched at the pass's end:
// a drawing began, a point was added, the fingers came back for a further stroke, a drawing
// ended (with its points and breaks), or a drawing or an arm was cancelled. Plain values.
#pragma once

#include <variant>
#include <vector>

#include "recognizer/records.h"

namespace glidemark::capture {

struct CaptureEvent {
  struct Begin {
    friend bool operator==(const Begin&, const Begin&) = default;
  };
  struct Point {
    recognizer::Point point;
    friend bool operator==(const Point&, const Point&) = default;
  };
  struct Lift {
    friend bool operator==(const Lift&, const Lift&) = default;
  };
  struct End {
    recognizer::Stroke stroke;
    friend bool operator==(const End&, const End&) = default;
  };
  struct Cancel {
    friend bool operator==(const Cancel&, const Cancel&) = default;
  };

  std::variant<Begin, Point, Lift, End, Cancel> value;

  friend bool operator==(const CaptureEvent&, const CaptureEvent&) = default;
};

using EventQueue = std::vector<CaptureEvent>;

}  // namespace glidemark::capture
