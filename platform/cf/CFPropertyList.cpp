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

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

using namespace lv;

namespace {

// plist_t is a plain void pointer, so unique_ptr needs to be told how to free it. plist_free takes
// the whole tree with it: only a root may be owned this way, never a node borrowed from a
// container.
struct PlistDeleter {
    void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// Shared by the two checks on input and by the recursive converters, whose use of the thread's
// stack it bounds. The converters accept depths 0 to 512 and the binary scan at most 512 open
// objects, so nesting that passes the scan also converts.
constexpr int kMaxDepth = 512;
// The most values a list read from outside may expand to. Binary lists may share one
// object from many places, and the reader copies it into each: a few hundred bytes
// could otherwise stand for billions of values.
constexpr std::uint64_t kMaxExpandedValues = 250000;

// Reads a big-endian unsigned integer of `width` (1..8) bytes.
std::uint64_t read_be(const std::uint8_t* p, unsigned width)
{
    // Does no bounds check: callers make sure that width bytes are there. The bytes 01 02 with
    // width 2 give 1, then (1 << 8) | 2 = 258.
    std::uint64_t v = 0;
    for (unsigned i = 0; i < width; ++i)
        v = (v << 8) | p[i];
    return v;
}

// Our own bounded walk over a binary list, before libplist sees it: libplist's reader
// recurses without a depth limit, copies shared objects without a size limit, and
// asserts on strings that hold a NUL. The walk checks the trailer, the offset table,
// every object's extent and references, refuses cycles and non-string keys, and bounds
// the nesting depth and the number of values the tree expands to. It keeps its own
// stack, so a deep file cannot exhaust the thread's.
class BinaryListScan {
public:
    explicit BinaryListScan(std::span<const std::uint8_t> bytes)
        : bytes_(bytes)
    {
    }

    bool acceptable()
    {
        constexpr std::size_t kHeader = 8, kTrailer = 32;
        if (bytes_.size() < kHeader + kTrailer + 1)
            return false;
        // The trailer is the last 32 bytes: the widths of an offset and of a reference at 6 and 7,
        // then three 8-byte numbers, namely the object count, the index of the top object and the
        // position of the offset table.
        const std::uint8_t* t = bytes_.data() + bytes_.size() - kTrailer;
        offsetSize_ = t[6];
        refSize_ = t[7];
        std::uint64_t count = read_be(t + 8, 8), top = read_be(t + 16, 8), table = read_be(t + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8)
            return false;
        objectsEnd_ = bytes_.size() - kTrailer;
        // The table position is compared with objectsEnd_ before the unsigned subtraction, which
        // would otherwise wrap. Dividing instead of multiplying keeps a huge count from
        // overflowing: 10 bytes of table with 2-byte offsets hold at most 5 objects. This also
        // ties the size of the vectors in walk() to the size of the file.
        if (count == 0 || top >= count || table < kHeader + 1 || table > objectsEnd_
            || count > (objectsEnd_ - table) / offsetSize_)
            return false;
        // A 1-byte reference can name only 256 objects. Width 8 is left out because shifting a
        // 64-bit value by 64 is undefined.
        if (refSize_ < 8 && count > (std::uint64_t(1) << (8 * refSize_)))
            return false;
        // From here on the limit is the start of the offset table, not of the trailer, so no
        // object may reach into the table.
        objectsEnd_ = table;
        table_ = bytes_.data() + table;
        count_ = count;
        return walk(top);
    }

private:
    struct Object {
        std::uint8_t type = 0;        // marker's high nibble
        std::uint64_t refs = 0;       // references that follow
        // Set only for arrays and dictionaries. A dictionary lists all its key references first,
        // then all its values.
        const std::uint8_t* first = nullptr;
    };

    // The extent of object `index`; false for anything damaged.
    bool describe(std::uint64_t index, Object& o) const
    {
        // The index must be below count_, which callers check first; acceptable() has already made
        // sure that the table holds that many offsets.
        std::uint64_t at = read_be(table_ + index * offsetSize_, offsetSize_);
        if (at < 8 || at >= objectsEnd_)
            return false;
        const std::uint8_t* p = bytes_.data() + at;
        std::uint64_t room = objectsEnd_ - at - 1;
        std::uint8_t marker = *p++;
        o.type = marker >> 4;
        std::uint64_t n = marker & 0x0F;
        // A low nibble of 15 means that the real length follows as an integer object. For 5F 10 14
        // the second byte gives width 1 and the third n = 20. Both p and room move past the
        // length, so later tests measure only what is left for the payload.
        auto counted = [&]() {
            if (n != 0x0F)
                return true;
            if (room < 1 || (*p >> 4) != 0x1 || (*p & 0x0F) > 3)
                return false;
            unsigned width = 1u << (*p & 0x0F);
            if (room - 1 < width)
                return false;
            n = read_be(p + 1, width);
            p += 1 + width;
            room -= 1 + width;
            return true;
        };
        std::uint64_t payload = 0;
        switch (o.type) {
        case 0x0:
            // Null, false, true and fill consist of the marker alone, so there is no payload to
            // measure.
            return n == 0x0 || n == 0x8 || n == 0x9 || n == 0xF;
        case 0x1:
            if (n > 4)
                return false;
            payload = std::uint64_t(1) << n;
            break;
        case 0x2:
            if (n != 2 && n != 3)
                return false;
            payload = std::uint64_t(1) << n;
            break;
        case 0x3:
            if (n != 3)
                return false;
            payload = 8;
            break;
        case 0x4:
        case 0x5:
            if (!counted())
                return false;
            payload = n;
            break;
        case 0x6:
            // Here n counts 16-bit units. Testing it against room / 2 first keeps n * 2 from
            // wrapping.
            if (!counted() || n > room / 2)
                return false;
            payload = n * 2;
            break;
        case 0x8:
            // A UID takes n + 1 bytes. It passes this scan, but from_plist has no case for it and
            // refuses the list.
            payload = n + 1;
            break;
        case 0xA:
        case 0xD:
            if (!counted())
                return false;
            // The doubling can wrap for a huge n (2^63 gives 0), so the test against room / 2 has
            // to come before refs is used for anything.
            o.refs = o.type == 0xD ? n * 2 : n;
            if (o.type == 0xD && n > room / 2)
                return false;
            if (o.refs > room / refSize_)
                return false;
            o.first = p;
            return true;
        default:
            return false; // sets and unknown markers are not property lists we read
        }
        if (payload > room)
            return false;
        if (o.type == 0x5 && std::memchr(p, 0, payload))
            return false;
        if (o.type == 0x6)
            for (std::uint64_t i = 0; i < n; ++i)
                if (p[2 * i] == 0 && p[2 * i + 1] == 0)
                    return false;
        return true;
    }

    std::uint64_t reference(const Object& o, std::uint64_t i) const { return read_be(o.first + i * refSize_, refSize_); }

    bool is_string(std::uint64_t index) const
    {
        Object o;
        return describe(index, o) && (o.type == 0x5 || o.type == 0x6);
    }

    // Depth-first over the references with an explicit stack; each object's expanded
    // size is worked out once, after its children.
    bool walk(std::uint64_t top)
    {
        enum : std::uint8_t { kUnseen, kOpen, kDone };
        // An object that is done is not walked again however many places refer to it, so the work
        // grows with the references in the file and not with the expanded tree.
        std::vector<std::uint8_t> state(count_, kUnseen);
        std::vector<std::uint64_t> expanded(count_, 0);
        struct Frame {
            std::uint64_t index;
            Object object;
            std::uint64_t next;
        };
        std::vector<Frame> stack;
        // True means the child is acceptable, not that it was pushed: a finished object needs no
        // new frame. The stack's size is the current nesting depth, so the limit is tested here.
        auto open = [&](std::uint64_t index) {
            if (state[index] == kOpen)
                return false; // a cycle
            if (state[index] == kDone)
                return true;
            Frame f { index, {}, 0 };
            if (!describe(index, f.object) || stack.size() >= std::size_t(kMaxDepth))
                return false;
            state[index] = kOpen;
            stack.push_back(f);
            return true;
        };
        if (!open(top))
            return false;
        while (!stack.empty()) {
            // open() may grow the vector and leave this reference dangling. That is why next is
            // advanced before the call and the loop restarts right after it.
            Frame& f = stack.back();
            if (f.next < f.object.refs) {
                std::uint64_t child = reference(f.object, f.next);
                // With 3 pairs there are 6 references: 0 to 2 are keys and 3 to 5 are values.
                bool key = f.object.type == 0xD && f.next < f.object.refs / 2;
                ++f.next;
                if (child >= count_ || (key && !is_string(child)))
                    return false;
                if (!open(child))
                    return false;
                continue;
            }
            // Counts the object itself plus every child as often as it is referenced. An array of
            // 10 references to one array of 10 integers comes to 1 + 10 * 11 = 111. Testing after
            // each addition keeps the sum far from overflow, as no single child exceeds the limit.
            std::uint64_t total = 1;
            for (std::uint64_t i = 0; i < f.object.refs; ++i) {
                total += expanded[reference(f.object, i)];
                if (total > kMaxExpandedValues)
                    return false;
            }
            expanded[f.index] = total;
            state[f.index] = kDone;
            stack.pop_back();
        }
        return true;
    }

    std::span<const std::uint8_t> bytes_;
    const std::uint8_t* table_ = nullptr;
    std::uint64_t objectsEnd_ = 0, count_ = 0;
    unsigned offsetSize_ = 0, refSize_ = 0;
};

// The XML form cannot share objects, so its size bounds its values; what libplist
// cannot take is nesting deeper than we read and a NUL character, raw or as a
// character reference, which its string calls assert on (XML allows neither).
bool acceptable_xml(std::string_view text)
{
    if (text.find('\0') != std::string_view::npos)
        return false;
    int depth = 0;
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        std::string_view rest = text.substr(at + 1);
        bool closing = rest.starts_with('/');
        if (closing)
            rest.remove_prefix(1);
        bool container = rest.starts_with("array") || rest.starts_with("dict");
        if (!container)
            continue;
        // A self-closing element such as <array/> opens nothing, so it must not raise the depth:
        // no closing tag would lower it again.
        std::size_t end = rest.find('>');
        if (end != std::string_view::npos && end > 0 && rest[end - 1] == '/')
            continue;
        depth += closing ? -1 : 1;
        if (depth > kMaxDepth)
            return false;
    }
    for (std::size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 2)) {
        std::size_t i = at + 2;
        bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
        if (hex)
            ++i;
        bool digits = false, nonzero = false;
        // Decimal references stop at the first non-decimal character, hexadecimal ones accept
        // letters too. "&#0;" and "&#x00;" have digits but none other than zero and are refused;
        // "&#10;" passes because of its 1.
        for (; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++i) {
            if (!hex && !std::isdigit(static_cast<unsigned char>(text[i])))
                break;
            digits = true;
            nonzero = nonzero || text[i] != '0';
        }
        if (digits && !nonzero)
            return false;
    }
    return true;
}

// A string libplist hands back through its asserting getters must be free of NULs.
bool string_without_nul(plist_t node)
{
    // The length libplist reports is compared with the content because a C string copy would
    // simply end at the first NUL and hide the rest.
    uint64_t length = 0;
    const char* p = plist_get_string_ptr(node, &length);
    return p && !std::memchr(p, 0, length);
}

// Returns a new node that the caller owns, or null when anything in the tree cannot be written:
// one bad value fails the whole list instead of being dropped. Declared early because it and
// dictionary_to_plist call each other.
plist_t to_plist(CFTypeRef ref, int depth);

// libplist keeps strings as C strings: one holding a NUL would be cut short, so such a
// tree is not written at all.
bool has_nul(const __CFString* s) { return std::find(s->chars.begin(), s->chars.end(), 0) != s->chars.end(); }

plist_t dictionary_to_plist(const __CFDictionary* d, int depth)
{
    plist_t node = plist_new_dict();
    for (auto& e : d->entries) {
        auto* key = cf_cast<__CFString>(e.key, CFKind::String);
        plist_t value = key && !has_nul(key) ? to_plist(e.value, depth + 1) : nullptr;
        if (!value) {
            plist_free(node);
            return nullptr;
        }
        // The dictionary takes ownership of value here, so freeing node on a later failure also
        // frees everything added so far.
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
        if (has_nul(static_cast<const __CFString*>(o)))
            return nullptr;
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
        // Floor, not truncation, keeps the microseconds from going negative before the reference
        // date: -1.25 becomes -2 seconds and 750000 microseconds, which from_plist adds back to
        // -1.25.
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

// Builds new objects and only borrows node, so the libplist tree can be freed afterwards. The
// caller releases the result. Null from any child discards the containers built around it.
CFTypeRef from_plist(plist_t node, int depth, bool mutableLeaves)
{
    if (!node || depth > kMaxDepth)
        return nullptr;
    switch (plist_get_node_type(node)) {
    case PLIST_STRING:
    case PLIST_KEY: {
        if (plist_get_node_type(node) == PLIST_STRING && !string_without_nul(node))
            return nullptr;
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
        // Undoes the cast in to_plist: a stored 18446744073709551615 comes back as -1.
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
        // This is the only case that mutableLeaves changes; strings are created the same way
        // either way.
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
            // The array has retained the item, so the reference from the conversion is dropped
            // here.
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
            // A null value marks the end of the iteration. libplist allocates each key and the
            // iterator, so both must be freed on every way out of the loop.
            if (!value) {
                free(key);
                break;
            }
            CFTypeRef k = key ? cfstring_create_utf8(key) : nullptr;
            free(key);
            CFTypeRef v = from_plist(value, depth + 1, mutableLeaves);
            // Either of the two may be null here, and the releases below rely on CFRelease
            // accepting that.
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
    // The new error carries a count of 1, which passes to whoever supplied the error pointer.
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
    // libplist takes 32-bit lengths, so anything larger is refused before the casts below could
    // cut the size short.
    if (bytes.empty() || bytes.size() > UINT32_MAX)
        return nullptr;
    bool binary = looks_binary(bytes);
    plist_t root = nullptr;
    if (binary) {
        if (!BinaryListScan(bytes).acceptable())
            return nullptr;
        plist_from_bin(reinterpret_cast<const char*>(bytes.data()), uint32_t(bytes.size()), &root);
    } else {
        // libplist's XML reader wants the text to end inside its buffer.
        std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (text.find("<plist") == std::string::npos || !acceptable_xml(text))
            return nullptr;
        plist_from_xml(text.c_str(), uint32_t(text.size()), &root);
    }
    // A failed parse leaves root null, which from_plist turns into a null result, so the parser's
    // return value is not needed.
    PlistPtr owner(root);
    CFPropertyListRef result = from_plist(root, 0, false);
    // Written only on success; after a failure the caller's variable still has its old value.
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
        // The explicit length matters because the binary form contains zero bytes, at which a C
        // string would end.
        out.assign(buffer ? buffer : "", buffer ? length : 0);
        plist_to_bin_free(buffer);
    }
    return !out.empty();
}

}

Boolean CFPropertyListIsValid(CFPropertyListRef plist, CFPropertyListFormat)
{
    // Validity is tested by converting the whole tree and throwing the result away, so the cost
    // grows with the list. The format plays no part in the answer.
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
    // The copy goes through a libplist tree without being serialised. Numbers are created anew as
    // 64-bit integers or doubles whatever their type was, dates are rounded to microseconds, and a
    // tree that could not be written gives null.
    PlistPtr root(to_plist(plist, 0));
    return root ? from_plist(static_cast<plist_t>(root.get()), 0, options == kCFPropertyListMutableContainersAndLeaves)
                : nullptr;
}

CFIndex CFErrorGetCode(CFErrorRef err)
{
    // Null or an object that is not an error gives 0, the same as an error whose code is 0.
    auto* e = cf_cast<__CFError>(err, CFKind::Error);
    return e ? e->code : 0;
}

CFStringRef CFErrorCopyDescription(CFErrorRef err)
{
    auto* e = cf_cast<__CFError>(err, CFKind::Error);
    // Makes a new string at each call, which the caller must release.
    return e ? cfstring_create_utf8(e->message) : nullptr;
}
