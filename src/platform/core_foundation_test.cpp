/*
 * Tests the Core Foundation layer through its public functions alone. It checks element order and
 * bounds for arrays, UTF-8-only strings, and dictionary creation with and without the type
 * callbacks. It also covers the null and constant cases of CFRelease.
 */
#include "platform/core_foundation.h"

#include <gtest/gtest.h>

namespace {

TEST(CoreFoundationArray, HoldsItsValuesInOrder) {
  int a = 1;
  int c = 3;
  // The null in the middle shows that stored pointers are kept exactly as given, null included.
  const void* values[] = {&a, nullptr, &c};
  CFArrayRef array = CFArrayCreate(nullptr, values, 3, nullptr);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(CFArrayGetCount(array), 3);
  EXPECT_EQ(CFArrayGetValueAtIndex(array, 0), &a);
  EXPECT_EQ(CFArrayGetValueAtIndex(array, 1), nullptr);
  EXPECT_EQ(CFArrayGetValueAtIndex(array, 2), &c);
  // Index 3 equals the count and -1 lies below zero; both fall outside 0 to count - 1 and give
  // null.
  EXPECT_EQ(CFArrayGetValueAtIndex(array, 3), nullptr);
  EXPECT_EQ(CFArrayGetValueAtIndex(array, -1), nullptr);
  CFRelease(array);

  EXPECT_EQ(CFArrayGetCount(nullptr), 0);
  EXPECT_EQ(CFArrayCreate(nullptr, values, -1, nullptr), nullptr);
  // Count 2 with no values is refused, while count 0 with no values, just below, still makes an
  // empty array.
  EXPECT_EQ(CFArrayCreate(nullptr, nullptr, 2, nullptr), nullptr);
  CFArrayRef empty = CFArrayCreate(nullptr, nullptr, 0, nullptr);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(CFArrayGetCount(empty), 0);
  CFRelease(empty);
}

TEST(CoreFoundationString, IsMadeFromUtf8TextOnly) {
  CFStringRef text =
      CFStringCreateWithCString(nullptr, "AXTrustedCheckOptionPrompt", kCFStringEncodingUTF8);
  EXPECT_NE(text, nullptr);
  CFRelease(text);
  EXPECT_EQ(CFStringCreateWithCString(nullptr, nullptr, kCFStringEncodingUTF8), nullptr);
  EXPECT_EQ(CFStringCreateWithCString(nullptr, "text", 0x0600 /* ASCII */), nullptr);
}

TEST(CoreFoundationDictionary, TakesPairsAndLeavesConstantsAlone) {
  CFStringRef key = CFStringCreateWithCString(nullptr, "key", kCFStringEncodingUTF8);
  const void* keys[] = {key};
  const void* values[] = {kCFBooleanTrue};
  CFDictionaryRef dictionary = CFDictionaryCreate(
      nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  EXPECT_NE(dictionary, nullptr);
  CFRelease(dictionary);
  CFRelease(key);
  CFRelease(kCFBooleanTrue);  // a constant: nothing happens, and it stays usable
  CFRelease(nullptr);

  // Null callbacks are accepted just like the type callbacks, since the layer ignores them either
  // way.
  dictionary = CFDictionaryCreate(nullptr, keys, values, 1, nullptr, nullptr);
  EXPECT_NE(dictionary, nullptr);
  CFRelease(dictionary);
  // A null key list with a positive count, and a negative count, each give null instead of a
  // dictionary.
  EXPECT_EQ(CFDictionaryCreate(nullptr, nullptr, values, 1, nullptr, nullptr), nullptr);
  EXPECT_EQ(CFDictionaryCreate(nullptr, keys, values, -1, nullptr, nullptr), nullptr);
}

}  // namespace
