#include "recognizer/list_readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "recognizer/json_forms.h"

namespace glidemark::recognizer {
namespace {

// The list readers must accept exactly what the general path accepts: parse_json_text to a
// value, then the value reader. Each input is read both ways by all three list readers, and
// the two must agree on success and, on success, on every bit of every number.

using Bits = std::vector<std::uint64_t>;

Bits bits_of(const PointList& points) {
  Bits bits;
  for (const Point& point : points) {
    bits.push_back(std::bit_cast<std::uint64_t>(point.x));
    bits.push_back(std::bit_cast<std::uint64_t>(point.y));
  }
  return bits;
}

std::vector<Bits> bits_of(const std::vector<PointList>& variants) {
  std::vector<Bits> bits;
  for (const PointList& points : variants) bits.push_back(bits_of(points));
  return bits;
}

Bits bits_of(const BreakList& breaks) { return breaks; }

// How often each reader accepted and refused an input, so a table or a generator that
// exercises only one outcome shows up.
struct Outcomes {
  int accepted = 0;
  int refused = 0;
};

template <typename T>
void expect_same(const Result<T>& fast, const Result<Json>& parsed,
                 Result<T> (*read_value)(const Json&), Outcomes& outcomes) {
  const Result<T> general =
      parsed ? read_value(*parsed) : Result<T>(std::unexpected(parsed.error()));
  ASSERT_EQ(fast.has_value(), general.has_value())
      << (fast ? "general path refused: " + general.error()
               : "fast reader refused: " + fast.error());
  if (fast) {
    EXPECT_EQ(bits_of(*fast), bits_of(*general));
    ++outcomes.accepted;
  } else {
    EXPECT_FALSE(fast.error().empty());
    ++outcomes.refused;
  }
}

struct AllOutcomes {
  Outcomes points, variants, breaks;
};

void expect_readers_agree(const std::string& text, AllOutcomes& outcomes) {
  SCOPED_TRACE(::testing::Message() << "text: " << text);
  const Result<Json> parsed = parse_json_text(text);
  expect_same(read_points(text), parsed, read_points_value, outcomes.points);
  expect_same(read_variants(text), parsed, read_variants_value, outcomes.variants);
  expect_same(read_breaks(text), parsed, read_breaks_value, outcomes.breaks);
}

const char* const kEdgeInputs[] = {
    // Lists, empty and of the wrong kind; blanks around the value; text after it.
    "[]",
    " \t\r\n[]\n\t ",
    "[[]]",
    "[[],[]]",
    "{}",
    "null",
    "true",
    "false",
    "\"[]\"",
    "5",
    "2.5",
    "",
    "   ",
    "[",
    "]",
    "[]]",
    "[] x",
    "[][]",
    "[],",
    "[]\n,",
    "\xEF\xBB\xBF[]",
    "[]\xEF\xBB\xBF",
    "[/*c*/]",
    "[1,]",
    "[,1]",
    "[01]",
    "[+1]",
    "[.5]",
    "[NaN]",
    "[Infinity]",
    // Points in both forms; integers, extremes and numbers the library turns into floats.
    "[[0.25,0.5]]",
    R"([{"x":0.25,"y":0.5}])",
    R"([{"y":0.5,"x":0.25}])",
    R"([{"x":1,"y":-2}])",
    "[[18446744073709551615,-9223372036854775808]]",
    "[[18446744073709551616,-9223372036854775809]]",
    "[[1e308,5e-324]]",
    "[[1e400,0]]",
    "[[-1e-400,0]]",
    "[[-0,-0.0]]",
    "[[0.1E+2,1e-0]]",
    "[[0.30000000000000004,0.8999999999999999]]",
    "[[123456789012345678901234567890,0]]",
    // Point arrays of the wrong size or with other kinds.
    "[[0.1]]",
    "[[1,2,3]]",
    "[[1,2,null]]",
    "[[1,2,[]]]",
    "[[1,2,{}]]",
    "[[1,[2]]]",
    "[[{},2]]",
    "[[null,1]]",
    "[[true,1]]",
    "[[1,false]]",
    R"([["1",2]])",
    // Point objects: missing keys, wrong kinds, keys compared exactly, unknown keys skipped.
    R"([{"x":1}])",
    R"([{"y":1}])",
    "[{}]",
    R"([{"x":null,"y":1}])",
    R"([{"x":1,"y":"2"}])",
    R"([{"x":[1],"y":1}])",
    R"([{"x":1,"y":{}}])",
    R"([{"x":true,"y":1}])",
    R"([{"x":1,"y":2,"z":null}])",
    R"([{"z":"s","x":1,"q":false,"y":2,"w":[]}])",
    R"([{"x":1,"y":2,"z":{"a":[1,{"b":true,"c":[[[]]]}],"c":"s"}}])",
    R"([{"X":1,"y":2}])",
    R"([{"\u0078":1,"\u0079":2}])",
    R"([{"x ":1,"y":2}])",
    R"([{"":1,"x":1,"y":2}])",
    R"([{"x\u0000":1,"x":1,"y":2}])",
    "[5]",
    "[2.5]",
    "[null]",
    R"(["a"])",
    "[true]",
    // Repeated keys: at the point, inside unknown values at several depths, and escaped.
    R"([{"x":1,"x":2,"y":3}])",
    R"([{"x":1,"y":2,"y":3}])",
    R"([{"x":1,"y":2,"z":1,"z":2}])",
    R"([{"z":1,"x":1,"y":2,"z":[]}])",
    R"([{"x":1,"y":2,"z":{"a":1,"a":2}}])",
    R"([{"x":1,"y":2,"z":[{"a":{"b":1,"c":{},"b":2}}]}])",
    R"([{"x":1,"y":2,"\u0078":3}])",
    R"([{"x":1,"y":2,"z":{"x":1,"x":1}}])",
    R"([{"x":1,"x":2)",
    R"([{"x":1,"y":2,"a":{"k":1,"k":)",
    // The same key in different objects is no repeat.
    R"([{"x":1,"y":2},{"x":3,"y":4}])",
    R"([{"z":1,"x":1,"y":2},{"z":1,"x":3,"y":4}])",
    R"([{"x":1,"y":2,"z":{"x":1,"z":{"z":1}},"w":{"x":2}}])",
    R"([{"x":1,"y":2,"a":{"k":1},"b":{"k":1},"c":[{"k":1},{"k":2}]}])",
    R"([[{"z":1,"x":1,"y":2}],[{"z":1,"x":1,"y":2}]])",
    // Variants.
    R"([[[0,1]],[{"x":1,"y":2}]])",
    "[[],5]",
    R"([{"a":[]}])",
    R"([[{"x":1}]])",
    "[[[1,2]],[[3]]]",
    "[[[[1,2]]]]",
    "[[[1,2]],null]",
    R"([[[1,2]],"s"])",
    "[[[1,2]]]x",
    // Breaks.
    "[0,1,2]",
    "[3,-1]",
    "[-0]",
    "[-1]",
    "[2.5]",
    "[1e2]",
    "[1.0]",
    "[0e0]",
    "[[1]]",
    "[18446744073709551615]",
    "[18446744073709551616]",
    "[9223372036854775808]",
    "[-9223372036854775808]",
    R"([0,"1"])",
    // Text that is not valid UTF-8, and text that is.
    "[{\"x\":1,\"y\":2,\"\xff\":1}]",
    "[{\"x\":1,\"y\":2,\"k\":\"\xc3\"}]",
    "[{\"x\":1,\"y\":2,\"\xc3\xa9\":\"\xf0\x9f\x98\x80\"}]",
    R"([{"x":1,"y":2,"k":"\ud83d\ude00"}])",
    R"([{"x":1,"y":2,"k":"\ud83d"}])",
};

TEST(ListReaders, EdgeInputsReadAsThroughTheParsedValue) {
  AllOutcomes outcomes;
  for (const char* text : kEdgeInputs) expect_readers_agree(text, outcomes);
  // An unknown key's value nested far deeper than any real column, with a repeat at the bottom.
  const std::string deep = std::string(5000, '[') + R"({"k":1})" + std::string(5000, ']');
  expect_readers_agree(R"([{"x":1,"y":2,"z":)" + deep + "}]", outcomes);
  expect_readers_agree(R"([{"x":1,"y":2,"z":)" + deep.substr(0, 5000) + R"({"k":1,"k":2})" +
                           deep.substr(5007) + "}]",
                       outcomes);
  // A typo in the table that turned every case into a failure would go unnoticed otherwise.
  for (const Outcomes* o : {&outcomes.points, &outcomes.variants, &outcomes.breaks}) {
    EXPECT_GT(o->accepted, 3);
    EXPECT_GT(o->refused, 3);
  }
}

// Random JSON texts shaped like the three list forms, with mistakes mixed in at every level:
// other kinds where a list, a point or a number belongs, unknown keys holding any JSON,
// repeated keys, odd numbers and random blanks.
class ListTextGenerator {
 public:
  explicit ListTextGenerator(std::uint64_t seed) : random_(seed) {}

  std::string next() {
    out_.clear();
    blanks();
    switch (pick(3)) {
      case 0:
        list([this] { point(); });
        break;
      case 1:
        list([this] { list([this] { point(); }); });
        break;
      default:
        list([this] { number(); });
        break;
    }
    blanks();
    if (chance(40)) any_value(0);  // text after the value
    return out_;
  }

  // Changes a few bytes: removes, repeats or replaces one, or inserts a JSON-ish character.
  std::string mutate(std::string text) {
    static constexpr std::string_view kBytes = "[]{},:\"0123456789-+.eExyz \ntrufalsn\\";
    const int edits = 1 + pick(3);
    for (int i = 0; i < edits && !text.empty(); ++i) {
      const std::size_t at = static_cast<std::size_t>(pick(static_cast<int>(text.size())));
      switch (pick(4)) {
        case 0:
          text.erase(at, 1);
          break;
        case 1:
          text.insert(at, 1, text[at]);
          break;
        case 2:
          text[at] = kBytes[static_cast<std::size_t>(pick(static_cast<int>(kBytes.size())))];
          break;
        default:
          text.insert(at, 1,
                      kBytes[static_cast<std::size_t>(pick(static_cast<int>(kBytes.size())))]);
          break;
      }
    }
    return text;
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool chance(int one_in) { return pick(one_in) == 0; }

  void blanks() {
    static constexpr std::string_view kBlanks = " \t\r\n";
    while (chance(4)) out_ += kBlanks[static_cast<std::size_t>(pick(4))];
  }

  template <typename Element>
  void list(Element element) {
    if (chance(60)) return any_value(2);  // some other kind where a list belongs
    out_ += '[';
    const int count = pick(6);
    for (int i = 0; i < count; ++i) {
      if (i > 0) out_ += ',';
      blanks();
      element();
      blanks();
    }
    out_ += ']';
  }

  void point() {
    switch (pick(40)) {
      case 0:
        return any_value(2);
      case 1:
        return number();
      default:
        break;
    }
    if (chance(3)) {
      // The array form, sometimes of the wrong size.
      const int count = chance(10) ? pick(4) : 2;
      out_ += '[';
      for (int i = 0; i < count; ++i) {
        if (i > 0) out_ += ',';
        coordinate();
      }
      out_ += ']';
      return;
    }
    // The object form: "x" and "y" (rarely one missing or given twice) and unknown keys, in
    // random order.
    std::vector<std::string> keys;
    if (!chance(30)) keys.push_back("x");
    if (!chance(30)) keys.push_back("y");
    if (chance(30)) keys.push_back(chance(2) ? "x" : "y");
    const int others = chance(3) ? pick(3) : 0;
    for (int i = 0; i < others; ++i) keys.push_back(unknown_key());
    std::shuffle(keys.begin(), keys.end(), random_);
    out_ += '{';
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (i > 0) out_ += ',';
      out_ += '"' + keys[i] + "\":";
      blanks();
      if (keys[i] == "x" || keys[i] == "y") {
        coordinate();
      } else {
        any_value(0);
      }
    }
    out_ += '}';
  }

  std::string unknown_key() {
    static const char* const kKeys[] = {"z", "k", "X", "", "\\u0078", "t"};
    return kKeys[pick(6)];
  }

  void coordinate() {
    if (chance(40)) return any_value(2);
    number();
  }

  void number() {
    char buffer[32];
    switch (pick(8)) {
      case 0:
        out_ += std::to_string(pick(2000) - 1000);
        return;
      case 1: {
        const auto big = std::uniform_int_distribution<std::uint64_t>()(random_);
        out_ += std::to_string(big);
        if (chance(4)) out_ += "0";  // beyond 64 bits: the library reads a float
        return;
      }
      case 2: {
        static const char* const kOdd[] = {"-0",
                                           "-0.0",
                                           "0e0",
                                           "1E+2",
                                           "1e400",
                                           "-1e-400",
                                           "5e-324",
                                           "1.0",
                                           "18446744073709551616",
                                           "-9223372036854775809"};
        out_ += kOdd[pick(10)];
        return;
      }
      case 3: {
        // Any finite double, in the shortest form or with all 17 digits.
        double value;
        do {
          value = std::bit_cast<double>(std::uniform_int_distribution<std::uint64_t>()(random_));
        } while (!std::isfinite(value));
        const auto end = chance(2) ? std::to_chars(buffer, buffer + sizeof buffer, value).ptr
                                   : std::to_chars(buffer, buffer + sizeof buffer, value,
                                                   std::chars_format::scientific, 16)
                                         .ptr;
        out_.append(buffer, end);
        return;
      }
      default: {
        const double value = std::uniform_real_distribution<double>(0.0, 1.0)(random_);
        out_.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
        return;
      }
    }
  }

  // Any JSON value, nested at most a few levels; objects may repeat a key.
  void any_value(int depth) {
    switch (depth > 3 ? pick(4) : pick(6)) {
      case 0:
        out_ += "null";
        return;
      case 1:
        out_ += chance(2) ? "true" : "false";
        return;
      case 2:
        out_ += chance(2) ? "\"s\"" : "\"[1,2]\"";
        return;
      case 3:
        return number();
      case 4: {
        out_ += '[';
        const int count = pick(3);
        for (int i = 0; i < count; ++i) {
          if (i > 0) out_ += ',';
          any_value(depth + 1);
        }
        out_ += ']';
        return;
      }
      default: {
        out_ += '{';
        const int count = pick(3);
        for (int i = 0; i < count; ++i) {
          if (i > 0) out_ += ',';
          out_ += '"' + std::string(chance(3) ? "k" : unknown_key()) + "\":";
          any_value(depth + 1);
        }
        out_ += '}';
        return;
      }
    }
  }

  std::mt19937_64 random_;
  std::string out_;
};

TEST(ListReaders, RandomInputsReadAsThroughTheParsedValue) {
  ListTextGenerator generator(20240611);
  AllOutcomes outcomes;
  for (int i = 0; i < 3000; ++i) {
    const std::string text = generator.next();
    expect_readers_agree(text, outcomes);
    expect_readers_agree(generator.mutate(text), outcomes);
    if (::testing::Test::HasFatalFailure()) return;
  }
  // The generator must reach both outcomes often for every reader, or the test proves little.
  for (const Outcomes* o : {&outcomes.points, &outcomes.variants, &outcomes.breaks}) {
    EXPECT_GT(o->accepted, 300);
    EXPECT_GT(o->refused, 300);
  }
}

}  // namespace
}  // namespace glidemark::recognizer
