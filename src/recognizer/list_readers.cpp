#include "recognizer/list_readers.h"

#include <cstdint>
#include <set>
#include <string>
#include <type_traits>
#include <utility>

namespace glidemark::recognizer {
namespace {

// The containers open around the parser's position, outermost first. The lists of the form
// come first; a point's own object or array may follow; past that, everything is the value of
// an unknown key, which is only checked for repeated keys and then dropped.
enum class Frame : std::uint8_t { kList, kPointObject, kPointArray, kSkippedObject, kSkippedArray };

// What the next value is read as.
enum class Slot : std::uint8_t {
  kList,             // a list of the form: the whole text, or an element of an outer list
  kElement,          // an element of the innermost list: a point or a break
  kCoordinate,       // x or y of a point
  kThirdCoordinate,  // anything after two numbers in a point array
  kIgnored,          // the value of an unknown key, or something inside it
};

// Which key of a point object the next value belongs to.
enum class PointKey : std::uint8_t { kX, kY, kOther };

// A SAX handler (the JSON library's sax_parse interface) that builds kNesting levels of
// lists (1 or 2) of Element, which is Point or std::uint64_t (a break). It stops at the first
// fault, keeping its text.
template <typename Element, std::size_t kNesting>
class ListReader {
 public:
  static constexpr bool kPoints = std::is_same_v<Element, Point>;
  using List = std::vector<Element>;
  using Lists = std::conditional_t<kNesting == 1, List, std::vector<List>>;

  bool null() { return scalar("null"); }
  bool boolean(bool) { return scalar("a boolean"); }
  bool string(std::string&) { return scalar("a string"); }
  bool binary(Json::binary_t&) { return scalar("binary data"); }  // not produced by JSON text
  bool number_integer(Json::number_integer_t value) { return number(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return number(value); }
  bool number_float(Json::number_float_t value, const std::string&) { return number(value); }

  bool start_array(std::size_t) {
    switch (slot()) {
      case Slot::kList:
        frames_.push_back(Frame::kList);
        return true;
      case Slot::kElement:
        if constexpr (kPoints) {
          frames_.push_back(Frame::kPointArray);
          coordinates_ = 0;
          return true;
        }
        return fail("a break is an array");
      case Slot::kIgnored:
        frames_.push_back(Frame::kSkippedArray);
        return true;
      case Slot::kCoordinate:
      case Slot::kThirdCoordinate:
        break;
    }
    return fail("a coordinate is an array");
  }

  bool end_array() {
    const Frame closed = frames_.back();
    frames_.pop_back();
    if (closed == Frame::kPointArray) {
      if (coordinates_ != 2) return fail("a point array has fewer than two numbers");
      finish_point();
    } else if (closed == Frame::kList && !frames_.empty()) {
      lists_.push_back(std::exchange(list_, {}));
    }
    return true;
  }

  bool start_object(std::size_t) {
    switch (slot()) {
      case Slot::kList:
        return fail("a list is an object");
      case Slot::kElement:
        if constexpr (kPoints) {
          frames_.push_back(Frame::kPointObject);
          seen_x_ = seen_y_ = false;
          other_keys_.emplace_back();
          return true;
        }
        return fail("a break is an object");
      case Slot::kIgnored:
        frames_.push_back(Frame::kSkippedObject);
        other_keys_.emplace_back();
        return true;
      case Slot::kCoordinate:
      case Slot::kThirdCoordinate:
        break;
    }
    return fail("a coordinate is an object");
  }

  bool key(std::string& name) {
    if (frames_.back() == Frame::kPointObject && (name == "x" || name == "y")) {
      const bool is_x = name == "x";
      bool& seen = is_x ? seen_x_ : seen_y_;
      if (seen) return duplicate(name);
      seen = true;
      pending_ = is_x ? PointKey::kX : PointKey::kY;
      return true;
    }
    pending_ = PointKey::kOther;
    if (!other_keys_.back().insert(name).second) return duplicate(name);
    return true;
  }

  bool end_object() {
    const Frame closed = frames_.back();
    frames_.pop_back();
    other_keys_.pop_back();
    if (closed == Frame::kPointObject) {
      if (!seen_x_) return fail("missing field `x`");
      if (!seen_y_) return fail("missing field `y`");
      finish_point();
    }
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const Json::exception& error) {
    return fail(error.what());
  }

  // What was read, once the parse has succeeded.
  Lists take() {
    if constexpr (kNesting == 1) {
      return std::move(list_);
    } else {
      return std::move(lists_);
    }
  }
  std::string& error() { return error_; }

 private:
  Slot slot() const {
    const Frame innermost = frames_.empty() ? Frame::kList : frames_.back();
    switch (innermost) {
      case Frame::kList:
        return frames_.size() < kNesting ? Slot::kList : Slot::kElement;
      case Frame::kPointObject:
        return pending_ == PointKey::kOther ? Slot::kIgnored : Slot::kCoordinate;
      case Frame::kPointArray:
        return coordinates_ < 2 ? Slot::kCoordinate : Slot::kThirdCoordinate;
      case Frame::kSkippedObject:
      case Frame::kSkippedArray:
        break;
    }
    return Slot::kIgnored;
  }

  // Null, a boolean, a string: only the value of an unknown key may be one.
  bool scalar(const char* kind) {
    if (slot() == Slot::kIgnored) return true;
    return fail(std::string("unexpected ") + kind);
  }

  template <typename Number>
  bool number(Number value) {
    switch (slot()) {
      case Slot::kIgnored:
        return true;
      case Slot::kCoordinate: {
        const bool is_x =
            frames_.back() == Frame::kPointArray ? coordinates_++ == 0 : pending_ == PointKey::kX;
        // The conversion the library's own get<double>() makes of an integer.
        (is_x ? point_.x : point_.y) = static_cast<double>(value);
        return true;
      }
      case Slot::kThirdCoordinate:
        return fail("a point array has more than two numbers");
      case Slot::kElement:
        if constexpr (!kPoints && std::is_integral_v<Number>) {
          if constexpr (std::is_signed_v<Number>) {
            // The parser gives a signed integer only for text with a minus sign; "-0" is 0.
            if (value < 0) return fail("a break is negative");
          }
          list_.push_back(static_cast<std::uint64_t>(value));
          return true;
        }
        return fail(kPoints ? "a point is a number" : "a break has a fraction or an exponent");
      case Slot::kList:
        break;
    }
    return fail("a list is a number");
  }

  // Point frames are only ever opened when the elements are points.
  void finish_point() {
    if constexpr (kPoints) list_.push_back(point_);
  }

  bool duplicate(const std::string& name) { return fail("duplicate field `" + name + "`"); }

  bool fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  std::vector<Frame> frames_;
  // The keys other than "x" and "y" seen in each open object, innermost last. Objects other
  // than points are rare here, so a set each is cheap enough; an empty set allocates nothing.
  std::vector<std::set<std::string, std::less<>>> other_keys_;
  // The point being read.
  Point point_;
  bool seen_x_ = false;
  bool seen_y_ = false;
  PointKey pending_ = PointKey::kOther;
  int coordinates_ = 0;
  // The innermost list being read, and the finished inner lists when lists are nested.
  List list_;
  std::vector<List> lists_;
  std::string error_;
};

template <typename Element, std::size_t kNesting>
Result<typename ListReader<Element, kNesting>::Lists> read_lists(std::string_view text) {
  if (auto refused = refuse_byte_order_mark(text); !refused) {
    return std::unexpected(std::move(refused.error()));
  }
  ListReader<Element, kNesting> reader;
  if (!Json::sax_parse(text.begin(), text.end(), &reader)) {
    return std::unexpected(std::move(reader.error()));
  }
  return reader.take();
}

}  // namespace

Result<PointList> read_points(std::string_view text) { return read_lists<Point, 1>(text); }

Result<std::vector<PointList>> read_variants(std::string_view text) {
  return read_lists<Point, 2>(text);
}

Result<BreakList> read_breaks(std::string_view text) { return read_lists<std::uint64_t, 1>(text); }

}  // namespace glidemark::recognizer
