/*
 * Implements the small Core Foundation layer with one heap-allocated record type shared by arrays,
 * strings and dictionaries. Each create function checks its arguments, copies the pointers or text
 * into a new record and casts it to the public reference type. CFRelease casts the reference back
 * and deletes the record. Elements are stored as raw pointers, so a container never frees what it
 * holds.
 */
#include "platform/core_foundation.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Every object of the layer is one of these; the public reference types are distinct opaque
// pointers to it, so the compiler still keeps arrays, strings and dictionaries apart.
struct CFObject {
  // Only true_object sets this, so kCFBooleanTrue survives any number of releases.
  bool permanent = false;  // a constant that release leaves alone
  // An array's elements, or a dictionary's values at the same positions as its keys.
  std::vector<const void*> values;
  std::vector<const void*> keys;
  std::string text;
};

CFObject true_object{.permanent = true, .values = {}, .keys = {}, .text = {}};

template <typename Ref>
Ref as_ref(CFObject* object) {
  return reinterpret_cast<Ref>(object);
}

const CFObject* as_object(const void* ref) { return static_cast<const CFObject*>(ref); }

}  // namespace

extern "C" {

const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks{0};
const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks{0};
const CFBooleanRef kCFBooleanTrue = as_ref<CFBooleanRef>(&true_object);

CFArrayRef CFArrayCreate(CFAllocatorRef, const void** values, CFIndex count,
                         const CFArrayCallBacks*) {
  // A null `values` with count 0 still gives an empty array, because assign over an empty range
  // reads nothing.
  if (count < 0 || (count > 0 && values == nullptr)) return nullptr;
  auto* object = new CFObject;
  object->values.assign(values, values + count);
  return as_ref<CFArrayRef>(object);
}

CFIndex CFArrayGetCount(CFArrayRef array) {
  if (array == nullptr) return 0;
  return static_cast<CFIndex>(as_object(array)->values.size());
}

const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index) {
  // Going through CFArrayGetCount makes a null array count as empty, so every index on it returns
  // null without a dereference.
  if (index < 0 || index >= CFArrayGetCount(array)) return nullptr;
  return as_object(array)->values[static_cast<std::size_t>(index)];
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* text, CFStringEncoding encoding) {
  if (text == nullptr || encoding != kCFStringEncodingUTF8) return nullptr;
  auto* object = new CFObject;
  object->text = text;
  return as_ref<CFStringRef>(object);
}

CFDictionaryRef CFDictionaryCreate(CFAllocatorRef, const void** keys, const void** values,
                                   CFIndex count, const CFDictionaryKeyCallBacks*,
                                   const CFDictionaryValueCallBacks*) {
  if (count < 0 || (count > 0 && (keys == nullptr || values == nullptr))) return nullptr;
  auto* object = new CFObject;
  object->keys.assign(keys, keys + count);
  // Keys and values are copied in step, so entry i of each forms one pair; duplicate keys are kept
  // as given.
  object->values.assign(values, values + count);
  return as_ref<CFDictionaryRef>(object);
}

void CFRelease(CFTypeRef ref) {
  const CFObject* object = as_object(ref);
  // Any other reference is deleted as a CFObject, so it must come from the create functions above.
  if (object == nullptr || object->permanent) return;
  delete object;
}

}  // extern "C"
