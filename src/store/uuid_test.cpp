/*
 * Tests UUID formatting and generation. format_uuid_v4 is checked on fixed inputs against exact
 * strings, and new_uuid is checked for the version-4 text shape and for not repeating.
 */
#include "store/uuid.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace glidemark::store {
namespace {

TEST(UuidTest, FormatSetsVersionAndVariantBits) {
  struct Case {
    const char* name;
    std::array<std::uint8_t, 16> bytes;
    const char* expected;
  };
  // All ones shows that the version and variant bits are cleared, all zero that they are set, and
  // counting that every other byte keeps its position in the groups.
  const Case cases[] = {
      {"all zero", {}, "00000000-0000-4000-8000-000000000000"},
      {"all ones",
       {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
        0xff},
       "ffffffff-ffff-4fff-bfff-ffffffffffff"},
      {"counting",
       {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee,
        0xff},
       "00112233-4455-4677-8899-aabbccddeeff"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(format_uuid_v4(c.bytes), c.expected);
  }
}

TEST(UuidTest, NewIdsAreRandomVersionFour) {
  const std::string first = new_uuid();
  EXPECT_THAT(first, ::testing::MatchesRegex(
                         "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
  // Two calls in a row must differ. A generator that returned a fixed value would fail here.
  EXPECT_NE(new_uuid(), first);
}

}  // namespace
}  // namespace glidemark::store
