// Property lists through libplist. The conversion walks our tree into a libplist tree
// (and back); libplist does the XML and binary forms.
#include "platform/cf/CFPropertyList.h"
#include "platform/cf/CFArray.h"
#include "platform/cf/CFData.h"
#include "platform/cf/CFDate.h"
#include "platform/cf/CFDictionary.h"
#include "platform/cf/CFNumber.h"
#include "platform/cf/CFObject_p.h"
#include "platform/cf/CFString.h"

#include "platform/core/MacRoman.h"

#include <plist/plist.h>

#include <cmath>
#include <cstring>
#include <memory>

using namespace lv;

namespace {

struct PlistDeleter {
    void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

constexpr int kMaxDepth = 512;

plist_t to_plist(CFTypeRef ref, int depth);

plist_t dictionary_to_plist(const __CFDictionary* d, int depth)
{
    plist_t node = plist_new_dict();
    for (auto& e : d->entries) {
        auto* key = cf_cast<__CFString>(e.key, CFKind::String);
        plist_t value = key ? to_plist(e.value, depth + 1) : nullptr;
        if (!value) {
            plist_free(node);
            return nullptr;
        }
        plist_dict_set_item(node, utf16_to_utf8(key->chars).c_str(), value);
    }
    return node;
}

plist_t to_plist(CFTypeRef ref, int depth)
{
    auto* o = cf_object(ref);
    if (!o || depth > kMaxDepth)
        return nullptr;
    switch (o->kind()) {
    case CFKind::String:
        return plist_new_string(utf16_to_utf8(static_cast<const __CFString*>(o)->chars).c_str());
    case CFKind::Boolean:
        return plist_new_bool(static_cast<const __CFBoolean*>(o)->value);
    case CFKind::Number: {
        auto* n = static_cast<const __CFNumber*>(o);
        // libplist keeps integers unsigned; negative values go through the bit pattern.
        return n->isFloat ? plist_new_real(n->real) : plist_new_uint(uint64_t(n->integer));
    }
    case CFKind::Data: {
        auto& bytes = static_cast<const __CFData*>(o)->bytes;
        return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    case CFKind::Date: {
        double t = static_cast<const __CFDate*>(o)->absolute;
        double sec = std::floor(t);
        return plist_new_date(int32_t(sec), int32_t(std::lround((t - sec) * 1e6)));
    }
    case CFKind::Array: {
        plist_t node = plist_new_array();
        for (auto v : static_cast<const __CFArray*>(o)->values) {
            plist_t item = to_plist(v, depth + 1);
            if (!item) {
                plist_free(node);
                return nullptr;
            }
            plist_array_append_item(node, item);
        }
        return node;
    }
    case CFKind::Dictionary:
        return dictionary_to_plist(static_cast<const __CFDictionary*>(o), depth);
    default:
        return nullptr;
    }
}

CFTypeRef from_plist(plist_t node, int depth, bool mutableLeaves)
{
    if (!node || depth > kMaxDepth)
        return nullptr;
    switch (plist_get_node_type(node)) {
    case PLIST_STRING:
    case PLIST_KEY: {
        char* text = nullptr;
        plist_get_string_val(node, &text);
        CFTypeRef s = text ? cfstring_create_utf8(text) : nullptr;
        free(text);
        return s;
    }
    case PLIST_BOOLEAN: {
        uint8_t v = 0;
        plist_get_bool_val(node, &v);
        return v ? kCFBooleanTrue : kCFBooleanFalse;
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        auto i = int64_t(v);
        return CFNumberCreate(nullptr, kCFNumberSInt64Type, &i);
    }
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return CFNumberCreate(nullptr, kCFNumberFloat64Type, &v);
    }
    case PLIST_DATA: {
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        CFTypeRef d = mutableLeaves ? CFDataCreateMutable(nullptr, 0) : CFDataCreate(nullptr, nullptr, 0);
        CFDataAppendBytes(const_cast<__CFData*>(static_cast<const __CFData*>(d)), reinterpret_cast<const UInt8*>(bytes),
            CFIndex(length));
        free(bytes);
        return d;
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        return CFDateCreate(nullptr, double(sec) + double(usec) / 1e6);
    }
    case PLIST_ARRAY: {
        auto* a = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
        uint32_t n = plist_array_get_size(node);
        for (uint32_t i = 0; i < n; ++i) {
            CFTypeRef item = from_plist(plist_array_get_item(node, i), depth + 1, mutableLeaves);
            if (!item) {
                CFRelease(a);
                return nullptr;
            }
            CFArrayAppendValue(a, item);
            CFRelease(item);
        }
        return a;
    }
    case PLIST_DICT: {
        auto* d = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            if (!value) {
                free(key);
                break;
            }
            CFTypeRef k = key ? cfstring_create_utf8(key) : nullptr;
            free(key);
            CFTypeRef v = from_plist(value, depth + 1, mutableLeaves);
            if (!k || !v) {
                CFRelease(k);
                CFRelease(v);
                CFRelease(d);
                free(it);
                return nullptr;
            }
            CFDictionarySetValue(d, k, v);
            CFRelease(k);
            CFRelease(v);
        }
        free(it);
        return d;
    }
    default:
        return nullptr;
    }
}

CFErrorRef make_error(CFIndex code, const char* message)
{
    auto* e = new __CFError;
    e->domain = "NSCocoaErrorDomain";
    e->code = code;
    e->message = message;
    return e;
}

bool looks_binary(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 8 && std::memcmp(bytes.data(), "bplist00", 8) == 0;
}

}

namespace lv {

CFPropertyListRef read_property_list(std::span<const std::uint8_t> bytes, CFPropertyListFormat* format)
{
    if (bytes.empty() || bytes.size() > UINT32_MAX)
        return nullptr;
    bool binary = looks_binary(bytes);
    plist_t root = nullptr;
    if (binary) {
        plist_from_bin(reinterpret_cast<const char*>(bytes.data()), uint32_t(bytes.size()), &root);
    } else {
        // libplist's XML reader wants the text to end inside its buffer.
        std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (text.find("<plist") == std::string::npos)
            return nullptr;
        plist_from_xml(text.c_str(), uint32_t(text.size()), &root);
    }
    PlistPtr owner(root);
    CFPropertyListRef result = from_plist(root, 0, false);
    if (result && format)
        *format = binary ? kCFPropertyListBinaryFormat_v1_0 : kCFPropertyListXMLFormat_v1_0;
    return result;
}

bool write_property_list(CFPropertyListRef plist, CFPropertyListFormat format, std::string& out)
{
    if (format != kCFPropertyListXMLFormat_v1_0 && format != kCFPropertyListBinaryFormat_v1_0)
        return false;
    PlistPtr root(to_plist(plist, 0));
    if (!root)
        return false;
    char* buffer = nullptr;
    uint32_t length = 0;
    if (format == kCFPropertyListXMLFormat_v1_0) {
        plist_to_xml(static_cast<plist_t>(root.get()), &buffer, &length);
        out.assign(buffer ? buffer : "", buffer ? length : 0);
        plist_to_xml_free(buffer);
    } else {
        plist_to_bin(static_cast<plist_t>(root.get()), &buffer, &length);
        out.assign(buffer ? buffer : "", buffer ? length : 0);
        plist_to_bin_free(buffer);
    }
    return !out.empty();
}

}

Boolean CFPropertyListIsValid(CFPropertyListRef plist, CFPropertyListFormat)
{
    PlistPtr root(to_plist(plist, 0));
    return root != nullptr;
}

CFDataRef CFPropertyListCreateData(CFAllocatorRef, CFPropertyListRef plist, CFPropertyListFormat format, CFOptionFlags,
    CFErrorRef* error)
{
    std::string bytes;
    if (!write_property_list(plist, format, bytes)) {
        if (error)
            *error = make_error(3851, "The data is not a property list in a supported format.");
        return nullptr;
    }
    return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), CFIndex(bytes.size()));
}

CFPropertyListRef CFPropertyListCreateWithData(CFAllocatorRef, CFDataRef data, CFOptionFlags options,
    CFPropertyListFormat* format, CFErrorRef* error)
{
    std::span<const std::uint8_t> bytes(CFDataGetBytePtr(data), size_t(CFDataGetLength(data)));
    CFPropertyListRef result = bytes.empty() ? nullptr : read_property_list(bytes, format);
    if (!result && error)
        *error = make_error(3840, "The property list is damaged or not a property list.");
    (void)options; // our containers are always mutable underneath
    return result;
}

CFPropertyListRef CFPropertyListCreateDeepCopy(CFAllocatorRef, CFPropertyListRef plist, CFOptionFlags options)
{
    PlistPtr root(to_plist(plist, 0));
    return root ? from_plist(static_cast<plist_t>(root.get()), 0, options == kCFPropertyListMutableContainersAndLeaves)
                : nullptr;
}

CFIndex CFErrorGetCode(CFErrorRef err)
{
    auto* e = cf_cast<__CFError>(err, CFKind::Error);
    return e ? e->code : 0;
}

CFStringRef CFErrorCopyDescription(CFErrorRef err)
{
    auto* e = cf_cast<__CFError>(err, CFKind::Error);
    return e ? cfstring_create_utf8(e->message) : nullptr;
}
