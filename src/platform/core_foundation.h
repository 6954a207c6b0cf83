// The few Core Foundation calls the program makes, in a minimal implementation of our own:
// immutable arrays (the multitouch device list), strings and dictionaries (the Accessibility
// prompt option) and their release. The names and signatures are those of the host's C API, so
// call sites read the same; only what the program uses exists.
//
// Differences from the host, which no caller here relies on:
// - containers never retain or release their elements, whatever callbacks are passed: whoever
//   puts an element in keeps it alive for as long as the container is used;
// - strings are UTF-8 only; any other encoding gives null;
// - `CFRelease` of null does nothing, and releasing a constant (`kCFBooleanTrue`) does nothing.
//
// Every object is immutable once created, so any thread may read it; releasing an object while
// another thread uses it is the caller's error, as on the host.
#pragma once

#include <cstdint>

extern "C" {

using CFIndex = long;
using CFTypeRef = const void*;
using CFStringEncoding = std::uint32_t;

struct CFAllocatorOpaque;
struct CFArrayOpaque;
struct CFStringOpaque;
struct CFDictionaryOpaque;
struct CFBooleanOpaque;

// Allocators are accepted for the host's signatures; null (the default allocator) is the only one.
using CFAllocatorRef = const CFAllocatorOpaque*;
using CFArrayRef = const CFArrayOpaque*;
using CFStringRef = const CFStringOpaque*;
using CFDictionaryRef = const CFDictionaryOpaque*;
using CFBooleanRef = const CFBooleanOpaque*;

// Element callbacks, accepted for the host's signatures and otherwise ignored (see above).
struct CFArrayCallBacks {
  CFIndex version;
};
struct CFDictionaryKeyCallBacks {
  CFIndex version;
};
struct CFDictionaryValueCallBacks {
  CFIndex version;
};

inline constexpr CFStringEncoding kCFStringEncodingUTF8 = 0x08000100;

extern const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks;
extern const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks;
extern const CFBooleanRef kCFBooleanTrue;

// An array holding the `count` pointers of `values`, in order. Null when `count` is negative,
// or positive with `values` null.
CFArrayRef CFArrayCreate(CFAllocatorRef allocator, const void** values, CFIndex count,
                         const CFArrayCallBacks* callbacks);

// The number of elements; 0 for a null array.
CFIndex CFArrayGetCount(CFArrayRef array);

// The element at `index`, which must lie in 0 to count - 1; null outside that range.
const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index);

// A string holding a copy of the NUL-terminated `text`. Null when `text` is null or the
// encoding is not UTF-8.
CFStringRef CFStringCreateWithCString(CFAllocatorRef allocator, const char* text,
                                      CFStringEncoding encoding);

// A dictionary of the `count` key and value pairs. Null when `count` is negative, or positive
// with `keys` or `values` null.
CFDictionaryRef CFDictionaryCreate(CFAllocatorRef allocator, const void** keys, const void** values,
                                   CFIndex count, const CFDictionaryKeyCallBacks* key_callbacks,
                                   const CFDictionaryValueCallBacks* value_callbacks);

// Frees an object made by one of the functions above.
void CFRelease(CFTypeRef object);

}  // extern "C"
