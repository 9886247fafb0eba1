// Property lists: trees of strings, numbers, booleans, data, dates, arrays and
// dictionaries, read and written in the XML and binary forms (through libplist).
#pragma once

#include "platform/cf/CFBase.h"

#include <cstdint>
#include <span>
#include <string>

using CFPropertyListFormat = CFIndex;
enum : CFPropertyListFormat {
    kCFPropertyListOpenStepFormat = 1,
    kCFPropertyListXMLFormat_v1_0 = 100,
    kCFPropertyListBinaryFormat_v1_0 = 200,
};
using CFPropertyListMutabilityOptions = CFOptionFlags;
enum : CFPropertyListMutabilityOptions {
    kCFPropertyListImmutable = 0,
    kCFPropertyListMutableContainers = 1,
    kCFPropertyListMutableContainersAndLeaves = 2,
};

// Whether the tree holds only property-list types (dictionary keys are strings).
Boolean CFPropertyListIsValid(CFPropertyListRef plist, CFPropertyListFormat format);
// The serialised form, or null (with *error set when error is not null) for a tree
// that is not a property list or a format other than XML and binary.
CFDataRef CFPropertyListCreateData(CFAllocatorRef alloc, CFPropertyListRef plist, CFPropertyListFormat format,
    CFOptionFlags options, CFErrorRef* error);
// Reads XML or binary; null (and *error) for a damaged list.
CFPropertyListRef CFPropertyListCreateWithData(CFAllocatorRef alloc, CFDataRef data, CFOptionFlags options,
    CFPropertyListFormat* format, CFErrorRef* error);
CFPropertyListRef CFPropertyListCreateDeepCopy(CFAllocatorRef alloc, CFPropertyListRef plist, CFOptionFlags options);

CFIndex CFErrorGetCode(CFErrorRef err);
CFStringRef CFErrorCopyDescription(CFErrorRef err);

namespace lv {
// The one parser entry point: a property list from bytes, or null. `format` (when not
// null) receives the form that was found.
CFPropertyListRef read_property_list(std::span<const std::uint8_t> bytes, CFPropertyListFormat* format = nullptr);
// Serialises a tree; false for a tree that is not a property list.
bool write_property_list(CFPropertyListRef plist, CFPropertyListFormat format, std::string& out);
}
