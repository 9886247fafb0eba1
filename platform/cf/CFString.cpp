/*
 * Implements Core Foundation strings over one representation, a std::u16string of UTF-16 code
 * units, so every length, index and range below counts code units. Incoming bytes go through
 * decode_bytes and outgoing bytes through encode_chars, while formatting works in UTF-8 and
 * converts once at the end. The public functions check their handles and ranges first, and answer
 * bad input with null, false, zero or an untouched string. Apart from the constant string table
 * and a cached C locale, the functions share no state.
 */
#include "platform/cf/CFString.h"
#include "platform/cf/CFObject_p.h"
#include "platform/core/MacRoman.h"
#include "platform/core/PascalStrings.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <map>
#include <memory>
#include <mutex>

// The cast is unchecked, so the caller must already know that other is a string. Comparison is by
// exact code units, without Unicode normalisation.
bool __CFString::equals(const CFObject& other) const
{
    return chars == static_cast<const __CFString&>(other).chars;
}

// Built from the same field that equals compares, so equal strings hash alike. Editing a mutable
// string changes its hash.
size_t __CFString::hash() const { return std::hash<std::u16string>()(chars); }

std::string __CFString::describe() const { return lv::utf16_to_utf8(chars); }

namespace lv {

namespace {

// The callers test this result for null before touching chars, which is how a null handle gets
// turned away.
const __CFString* as_string(CFStringRef s) { return cf_cast<__CFString>(s, CFKind::String); }
// Mutable and immutable strings are the same object type; only the handle type tells them apart,
// so this checks nothing more than as_string does.
__CFString* as_mutable(CFMutableStringRef s) { return const_cast<__CFString*>(as_string(s)); }

// Simple one-to-one lower-casing for ASCII, Latin-1 and two letters beyond them. The result is
// always one unit, so caseless matching never changes lengths or offsets.
char16_t fold_case(char16_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c;
    // In this block the lower-case letter sits 32 above the capital, for example 0xC9 to 0xE9.
    // 0xD7 is the multiplication sign and has no case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return char16_t(c + 32);
    if (c == 0x0152)
        return 0x0153;
    // The capital Y with diaeresis lies outside Latin-1 although its lower-case form, 0xFF, is
    // inside it, so the +32 rule cannot reach it.
    if (c == 0x0178)
        return 0x00FF;
    return c;
}

// Strict UTF-8: well-formed sequences, no surrogates or overlong forms.
bool valid_utf8(std::string_view s)
{
    for (size_t i = 0; i < s.size();) {
        UInt8 c = UInt8(s[i]);
        // The lead byte's high bits give the number of continuation bytes: 110 means one, 1110
        // two, 11110 three. A stray continuation byte or any other pattern gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // The second test rejects a sequence cut off by the end of the input, so the loop below
        // can index without further checks.
        if (extra < 0 || s.size() - i <= size_t(extra))
            return false;
        // The mask keeps only the payload bits of the lead byte. For E2 82 AC, extra is 2 and the
        // mask 0x0F, leaving 2; the continuation bytes then make 0x82 and finally 0x20AC.
        char32_t ch = extra ? (c & (0x3F >> extra)) : c;
        for (int k = 1; k <= extra; ++k) {
            UInt8 cc = UInt8(s[i + size_t(k)]);
            if ((cc & 0xC0) != 0x80)
                return false;
            ch = (ch << 6) | (cc & 0x3F);
        }
        // Smallest code point that needs each sequence length. C0 80 decodes to 0, below 0x80, and
        // is refused as overlong.
        static constexpr char32_t kMin[4] = { 0, 0x80, 0x800, 0x10000 };
        if (ch < kMin[extra] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
            return false;
        i += size_t(extra) + 1;
    }
    return true;
}

bool units_equal(char16_t a, char16_t b, bool caseless) { return a == b || (caseless && fold_case(a) == fold_case(b)); }

// Locale-independent number formatting for the format functions.
locale_t c_locale()
{
    // Created once on first use and kept for the life of the process, as both formatting and
    // number parsing borrow it.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", nullptr);
    return loc;
}

// Splits the format into literal bytes and conversions, rebuilds each conversion as a small format
// string and hands it to snprintf with one value. The types read by va_arg must follow the length
// modifiers exactly, since one wrong read shifts every later argument.
std::u16string format_string_impl(std::string_view format, va_list args)
{
    // uselocale affects the calling thread only. The previous locale has to be put back before
    // returning, so any new exit from this function must do that too.
    locale_t old = uselocale(c_locale());
    std::string out;
    for (size_t i = 0; i < format.size();) {
        char c = format[i];
        // Bytes of multi-byte UTF-8 characters are all 0x80 or above, so none can be mistaken for
        // a percent sign and they pass through intact.
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        size_t start = i++;
        while (i < format.size() && std::strchr("-+ #0'", format[i]))
            ++i;
        bool starWidth = false, starPrecision = false;
        if (i < format.size() && format[i] == '*') {
            starWidth = true;
            ++i;
        }
        while (i < format.size() && std::isdigit(UInt8(format[i])))
            ++i;
        if (i < format.size() && format[i] == '.') {
            ++i;
            if (i < format.size() && format[i] == '*') {
                starPrecision = true;
                ++i;
            }
            while (i < format.size() && std::isdigit(UInt8(format[i])))
                ++i;
        }
        std::string length;
        while (i < format.size() && std::strchr("hlLqjzt", format[i]))
            length += format[i++];
        // A conversion cut off by the end of the format is dropped, and the text before it is
        // kept.
        if (i >= format.size())
            break;
        char conv = format[i++];
        // The whole specification from the percent sign on, for example "%-8.3f", copied because
        // snprintf needs a terminated string.
        std::string conversion(format.substr(start, i - start));
        // q is not standard C, so it becomes ll: "%qd" turns into "%lld". Setting length as well
        // makes the switch below read a long long.
        if (length == "q")
            conversion.replace(conversion.size() - 2, 1, "ll"), length = "ll";
        // Star arguments come before the value in the argument list, width first, so they must be
        // taken before any case reads its value. "%*.*f" consumes int, int, double.
        int width = starWidth ? va_arg(args, int) : 0;
        int precision = starPrecision ? va_arg(args, int) : 0;
        auto emit = [&](auto value) {
            char buffer[512];
            int n;
            if (starWidth && starPrecision)
                n = std::snprintf(buffer, sizeof buffer, conversion.c_str(), width, precision, value);
            else if (starWidth)
                n = std::snprintf(buffer, sizeof buffer, conversion.c_str(), width, value);
            else if (starPrecision)
                n = std::snprintf(buffer, sizeof buffer, conversion.c_str(), precision, value);
            else
                n = std::snprintf(buffer, sizeof buffer, conversion.c_str(), value);
            // snprintf returns the length it wanted to write, which may exceed the buffer. The cap
            // keeps the append within the 511 bytes that were stored; a negative result adds
            // nothing.
            if (n > 0)
                out.append(buffer, std::min<size_t>(size_t(n), sizeof buffer - 1));
        };
        switch (conv) {
        case '%':
            out += '%';
            break;
        case '@':
            // The object's description is appended directly, so flags, width and precision have no
            // effect on it.
            out += cf_describe(va_arg(args, CFTypeRef));
            break;
        case 'd':
        case 'i':
        case 'c':
            // Arguments narrower than int are promoted when passed through an ellipsis, so h and
            // hh fall into the int branch; the conversion text still makes snprintf narrow the
            // value.
            if (length == "ll" || length == "j")
                emit(va_arg(args, long long));
            else if (length == "l" || length == "z" || length == "t")
                emit(va_arg(args, long));
            else
                emit(va_arg(args, int));
            break;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            if (length == "ll" || length == "j")
                emit(va_arg(args, unsigned long long));
            else if (length == "l" || length == "z" || length == "t")
                emit(va_arg(args, unsigned long));
            else
                emit(va_arg(args, unsigned int));
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            if (length == "L")
                emit(va_arg(args, long double));
            else
                emit(va_arg(args, double));
            break;
        case 'p':
            emit(va_arg(args, void*));
            break;
        case 's': {
            const char* s = va_arg(args, const char*);
            std::string_view bytes = s ? std::string_view(s) : std::string_view("(null)");
            // out must stay UTF-8 for the final conversion, so bytes that are not well-formed
            // UTF-8 are taken as Mac Roman and converted here.
            std::string text = valid_utf8(bytes) ? std::string(bytes) : mac_roman_to_utf8(bytes);
            conversion.back() = 's';
            emit(text.c_str());
            break;
        }
        default:
            // An unknown conversion is copied as written and takes no value argument.
            out += conversion;
            break;
        }
    }
    uselocale(old);
    return utf8_to_utf16(out);
}

}

std::u16string format_string_v(std::string_view format, va_list args) { return format_string_impl(format, args); }

// A false result can leave part of the text in out, as when ASCII input meets a high byte halfway,
// so callers must discard it.
bool decode_bytes(std::string_view bytes, CFStringEncoding encoding, std::u16string& out)
{
    out.clear();
    switch (encoding) {
    case kCFStringEncodingMacRoman:
        out = mac_roman_to_utf16(bytes);
        return true;
    case kCFStringEncodingASCII:
        for (char c : bytes) {
            if (UInt8(c) >= 0x80)
                return false;
            out += char16_t(c);
        }
        return true;
    case kCFStringEncodingISOLatin1:
    case kCFStringEncodingWindowsLatin1:
        for (char c : bytes)
            out += char16_t(UInt8(c));
        return true;
    case kCFStringEncodingUTF8:
        if (!valid_utf8(bytes))
            return false;
        out = utf8_to_utf16(bytes);
        return true;
    case kCFStringEncodingUnicode:
        // Two bytes make one unit, so an odd count cannot be whole. The units are copied in the
        // machine's own byte order, and a byte order mark stays in the result.
        if (bytes.size() % 2)
            return false;
        out.resize(bytes.size() / 2);
        std::memcpy(out.data(), bytes.data(), bytes.size());
        return true;
    default:
        return false;
    }
}

// Succeeds only when every character can be represented. As with decoding, out is not meaningful
// after false.
bool encode_chars(std::u16string_view chars, CFStringEncoding encoding, std::string& out)
{
    out.clear();
    switch (encoding) {
    case kCFStringEncodingMacRoman:
    {
        bool lossless = true;
        // Characters missing from Mac Roman become question marks in out, but the lossless flag
        // turns that into a failure for the caller.
        out = utf16_to_mac_roman(chars, '?', &lossless);
        return lossless;
    }
    case kCFStringEncodingASCII:
    case kCFStringEncodingISOLatin1:
    case kCFStringEncodingWindowsLatin1: {
        // Both halves of a surrogate pair are above either limit, so characters outside the basic
        // plane fail here too.
        char16_t limit = encoding == kCFStringEncodingASCII ? 0x80 : 0x100;
        for (char16_t u : chars) {
            if (u >= limit)
                return false;
            out += char(u);
        }
        return true;
    }
    case kCFStringEncodingUTF8:
        out = utf16_to_utf8(chars);
        return true;
    case kCFStringEncodingUnicode:
        out.assign(reinterpret_cast<const char*>(chars.data()), chars.size() * 2);
        return true;
    default:
        return false;
    }
}

// Returns a copy, empty for a null handle. Comparison, prefix tests and replacement rely on this
// to treat null as an empty string.
std::u16string cfstring_utf16(CFStringRef s)
{
    auto* o = as_string(s);
    return o ? o->chars : std::u16string();
}

std::string cfstring_utf8(CFStringRef s) { return utf16_to_utf8(cfstring_utf16(s)); }

// Every new string object comes from here, mutable or not, and owns its own copy of the
// characters.
CFMutableStringRef cfstring_create(std::u16string_view chars)
{
    auto* s = new __CFString;
    s->chars = chars;
    return s;
}

CFMutableStringRef cfstring_create_utf8(std::string_view utf8)
{
    return cfstring_create(utf8_to_utf16(utf8));
}

}

using namespace lv;

CFTypeID CFStringGetTypeID() { return CFTypeID(CFKind::String); }

CFStringEncoding CFStringGetSystemEncoding() { return kCFStringEncodingMacRoman; }

// Equal literals return the same object, because the table is keyed by the UTF-8 text. The lock
// covers both lookup and creation, so no thread can see the null placeholder before it is filled
// in.
CFStringRef lv_constant_string(const char* utf8)
{
    // Never destroyed: constant strings outlive every other object.
    static std::mutex mutex;
    static auto& table = *new std::map<std::string, CFStringRef>;
    std::lock_guard lock(mutex);
    auto [it, inserted] = table.try_emplace(utf8, nullptr);
    if (inserted) {
        auto* s = cfstring_create_utf8(utf8);
        // Set before the pointer is stored and the lock released, so the string is already marked
        // when any caller receives it.
        s->m_immortal = true;
        it->second = s;
    }
    return it->second;
}

CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const UInt8* bytes, CFIndex numBytes, CFStringEncoding encoding,
    Boolean)
{
    if (numBytes < 0 || (!bytes && numBytes))
        return nullptr;
    std::u16string chars;
    if (!decode_bytes(std::string_view(reinterpret_cast<const char*>(bytes), size_t(numBytes)), encoding, chars))
        return nullptr;
    // A leading byte order mark is dropped for UTF-16 whatever the ignored Boolean says. On a
    // little-endian machine FF FE 41 00 gives just "A".
    if (encoding == kCFStringEncodingUnicode && !chars.empty() && chars[0] == 0xFEFF)
        chars.erase(0, 1);
    return cfstring_create(chars);
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char* cStr, CFStringEncoding encoding)
{
    if (!cStr)
        return nullptr;
    return CFStringCreateWithBytes(alloc, reinterpret_cast<const UInt8*>(cStr), CFIndex(std::strlen(cStr)), encoding, false);
}

CFStringRef CFStringCreateWithPascalString(CFAllocatorRef alloc, ConstStr255Param pStr, CFStringEncoding encoding)
{
    if (!pStr)
        return nullptr;
    // The first byte is the length, 0 to 255, so the text may contain zero bytes, unlike the C
    // string form.
    return CFStringCreateWithBytes(alloc, pStr + 1, pStr[0], encoding, false);
}

CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, const UniChar* chars, CFIndex numChars)
{
    if (numChars < 0 || (!chars && numChars))
        return nullptr;
    return cfstring_create(std::u16string_view(reinterpret_cast<const char16_t*>(chars), size_t(numChars)));
}

CFStringRef CFStringCreateCopy(CFAllocatorRef, CFStringRef s)
{
    // A real copy is needed because the source may be a mutable string that changes later.
    return as_string(s) ? cfstring_create(as_string(s)->chars) : nullptr;
}

CFStringRef CFStringCreateWithSubstring(CFAllocatorRef, CFStringRef s, CFRange range)
{
    auto* o = as_string(s);
    // The range may end exactly at the end of the string, so an empty range at that position gives
    // an empty string rather than null.
    if (!o || range.location < 0 || range.length < 0 || size_t(range.location + range.length) > o->chars.size())
        return nullptr;
    return cfstring_create(std::u16string_view(o->chars).substr(size_t(range.location), size_t(range.length)));
}

// The capacity argument is ignored; the string grows as needed.
CFMutableStringRef CFStringCreateMutable(CFAllocatorRef, CFIndex) { return cfstring_create(u""); }

CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef, CFIndex, CFStringRef s)
{
    auto* o = as_string(s);
    return o ? cfstring_create(o->chars) : nullptr;
}

CFStringRef CFStringCreateWithFormat(CFAllocatorRef, CFDictionaryRef, CFStringRef format, ...)
{
    if (!as_string(format))
        return nullptr;
    va_list args;
    va_start(args, format);
    auto text = format_string_impl(cfstring_utf8(format), args);
    va_end(args);
    return cfstring_create(text);
}

void CFStringAppendFormat(CFMutableStringRef s, CFDictionaryRef, CFStringRef format, ...)
{
    if (!as_mutable(s) || !as_string(format))
        return;
    va_list args;
    va_start(args, format);
    as_mutable(s)->chars += format_string_impl(cfstring_utf8(format), args);
    va_end(args);
}

CFIndex CFStringGetLength(CFStringRef s) { return as_string(s) ? CFIndex(as_string(s)->chars.size()) : 0; }

UniChar CFStringGetCharacterAtIndex(CFStringRef s, CFIndex idx)
{
    auto* o = as_string(s);
    if (!o || idx < 0 || size_t(idx) >= o->chars.size())
        return 0;
    return o->chars[size_t(idx)];
}

void CFStringGetCharacters(CFStringRef s, CFRange range, UniChar* buffer)
{
    auto* o = as_string(s);
    if (!o || !buffer || range.location < 0 || range.length < 0 || size_t(range.location + range.length) > o->chars.size())
        return;
    std::copy_n(o->chars.begin() + range.location, range.length, buffer);
}

Boolean CFStringGetCString(CFStringRef s, char* buffer, CFIndex bufferSize, CFStringEncoding encoding)
{
    if (!buffer || bufferSize <= 0)
        return false;
    // Cleared before anything can fail, so a caller that ignores the result still finds an empty
    // string.
    buffer[0] = 0;
    auto* o = as_string(s);
    std::string bytes;
    // The >= leaves room for the terminator: "Hello" is five bytes and needs a bufferSize of at
    // least 6.
    if (!o || !encode_chars(o->chars, encoding, bytes) || CFIndex(bytes.size()) >= bufferSize)
        return false;
    std::memcpy(buffer, bytes.c_str(), bytes.size() + 1);
    return true;
}

Boolean CFStringGetPascalString(CFStringRef s, StringPtr buffer, CFIndex bufferSize, CFStringEncoding encoding)
{
    if (!buffer || bufferSize <= 0)
        return false;
    buffer[0] = 0;
    auto* o = as_string(s);
    std::string bytes;
    // One buffer byte goes to the length, hence >= again, and 255 is the most a length byte can
    // express.
    if (!o || !encode_chars(o->chars, encoding, bytes) || CFIndex(bytes.size()) >= bufferSize || bytes.size() > 255)
        return false;
    buffer[0] = UInt8(bytes.size());
    std::memcpy(buffer + 1, bytes.data(), bytes.size());
    return true;
}

// The text is held as UTF-16, so there is no byte string to point at. Callers have to copy with
// CFStringGetCString instead.
const char* CFStringGetCStringPtr(CFStringRef, CFStringEncoding) { return nullptr; }

// An upper bound without room for a terminator. Three bytes per unit is enough for UTF-8, since a
// surrogate pair is two units but only four bytes.
CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding)
{
    switch (encoding) {
    case kCFStringEncodingUTF8:
        return length * 3;
    case kCFStringEncodingUnicode:
        return length * 2;
    default:
        return length;
    }
}

SInt32 CFStringGetIntValue(CFStringRef s)
{
    long v = std::strtol(cfstring_utf8(s).c_str(), nullptr, 10);
    // Out-of-range numbers stick at the nearest limit instead of wrapping. Text that does not
    // start with a number gives 0.
    return SInt32(std::clamp<long>(v, INT32_MIN, INT32_MAX));
}

double CFStringGetDoubleValue(CFStringRef s)
{
    // strtod takes its decimal separator from the locale; the C locale makes "1.5" parse the same
    // for every user.
    locale_t old = uselocale(c_locale());
    double v = std::strtod(cfstring_utf8(s).c_str(), nullptr);
    uselocale(old);
    return v;
}

// Orders by code unit value, not by language rules. "Zebra" sorts before "apple" because 0x5A is
// below 0x61, but after it when caseless, as z is then compared with a.
CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFStringCompareFlags options)
{
    auto x = cfstring_utf16(a);
    auto y = cfstring_utf16(b);
    bool caseless = options & kCFCompareCaseInsensitive;
    for (size_t i = 0; i < x.size() && i < y.size(); ++i) {
        char16_t p = caseless ? fold_case(x[i]) : x[i];
        char16_t q = caseless ? fold_case(y[i]) : y[i];
        if (p != q)
            return p < q ? kCFCompareLessThan : kCFCompareGreaterThan;
    }
    if (x.size() == y.size())
        return kCFCompareEqualTo;
    return x.size() < y.size() ? kCFCompareLessThan : kCFCompareGreaterThan;
}

// An empty needle never matches, and result is written only on success.
Boolean CFStringFindWithOptions(CFStringRef s, CFStringRef toFind, CFRange range, CFStringCompareFlags options,
    CFRange* result)
{
    auto* hay = as_string(s);
    auto* needle = as_string(toFind);
    if (!hay || !needle || needle->chars.empty() || range.location < 0 || range.length < 0
        || size_t(range.location + range.length) > hay->chars.size())
        return false;
    bool caseless = options & kCFCompareCaseInsensitive;
    bool backwards = options & kCFCompareBackwards;
    bool anchored = options & kCFCompareAnchored;
    CFIndex n = CFIndex(needle->chars.size());
    CFIndex first = range.location;
    // Last position where the needle still fits in the range. It falls below first when the needle
    // is longer, and the loop then never runs.
    CFIndex last = range.location + range.length - n;
    auto matches = [&](CFIndex at) {
        for (CFIndex k = 0; k < n; ++k)
            if (!units_equal(hay->chars[size_t(at + k)], needle->chars[size_t(k)], caseless))
                return false;
        return true;
    };
    for (CFIndex step = 0; first + step <= last; ++step) {
        // Both directions visit the same positions, only in opposite order. Looking for "ab" in
        // "abcab" gives first 0 and last 3, so a backward search tries 3 first and matches there.
        CFIndex at = backwards ? last - step : first + step;
        if (matches(at)) {
            if (result)
                *result = CFRangeMake(at, n);
            return true;
        }
        // Anchored allows just the first candidate: the start of the range, or its end when
        // searching backwards.
        if (anchored)
            break;
    }
    return false;
}

CFRange CFStringFind(CFStringRef s, CFStringRef toFind, CFStringCompareFlags options)
{
    CFRange found;
    if (CFStringFindWithOptions(s, toFind, CFRangeMake(0, CFStringGetLength(s)), options, &found))
        return found;
    return CFRangeMake(kCFNotFound, 0);
}

Boolean CFStringHasPrefix(CFStringRef s, CFStringRef prefix)
{
    auto x = cfstring_utf16(s), p = cfstring_utf16(prefix);
    // An empty or null prefix matches every string, unlike CFStringFind, which reports an empty
    // needle as not found. The suffix test behaves the same way.
    return x.size() >= p.size() && x.compare(0, p.size(), p) == 0;
}

Boolean CFStringHasSuffix(CFStringRef s, CFStringRef suffix)
{
    auto x = cfstring_utf16(s), p = cfstring_utf16(suffix);
    return x.size() >= p.size() && x.compare(x.size() - p.size(), p.size(), p) == 0;
}

void CFStringAppend(CFMutableStringRef s, CFStringRef appended)
{
    if (as_mutable(s) && as_string(appended))
        as_mutable(s)->chars += as_string(appended)->chars;
}

void CFStringAppendCString(CFMutableStringRef s, const char* cStr, CFStringEncoding encoding)
{
    std::u16string chars;
    // Decoding goes into a scratch string, so bytes that do not fit the encoding leave s
    // unchanged.
    if (as_mutable(s) && cStr && decode_bytes(cStr, encoding, chars))
        as_mutable(s)->chars += chars;
}

void CFStringAppendPascalString(CFMutableStringRef s, ConstStr255Param pStr, CFStringEncoding encoding)
{
    std::u16string chars;
    if (as_mutable(s) && pStr && decode_bytes(pstring_view(pStr), encoding, chars))
        as_mutable(s)->chars += chars;
}

void CFStringAppendCharacters(CFMutableStringRef s, const UniChar* chars, CFIndex numChars)
{
    if (as_mutable(s) && chars && numChars > 0)
        as_mutable(s)->chars.append(reinterpret_cast<const char16_t*>(chars), size_t(numChars));
}

void CFStringInsert(CFMutableStringRef s, CFIndex idx, CFStringRef inserted)
{
    auto* o = as_mutable(s);
    // An index equal to the length is allowed and appends.
    if (o && as_string(inserted) && idx >= 0 && size_t(idx) <= o->chars.size())
        o->chars.insert(size_t(idx), as_string(inserted)->chars);
}

void CFStringReplace(CFMutableStringRef s, CFRange range, CFStringRef replacement)
{
    auto* o = as_mutable(s);
    if (!o || range.location < 0 || range.length < 0 || size_t(range.location + range.length) > o->chars.size())
        return;
    // A null replacement reads as empty text, so the range is simply deleted.
    o->chars.replace(size_t(range.location), size_t(range.length), cfstring_utf16(replacement));
}

void CFStringDelete(CFMutableStringRef s, CFRange range)
{
    auto* o = as_mutable(s);
    if (!o || range.location < 0 || range.length < 0 || size_t(range.location + range.length) > o->chars.size())
        return;
    o->chars.erase(size_t(range.location), size_t(range.length));
}

void CFStringReplaceAll(CFMutableStringRef s, CFStringRef replacement)
{
    if (as_mutable(s))
        as_mutable(s)->chars = cfstring_utf16(replacement);
}

// Replaces matches from left to right and returns how many. Inserted text is never searched again,
// so replacing "a" with "aa" ends.
CFIndex CFStringFindAndReplace(CFMutableStringRef s, CFStringRef find, CFStringRef replace, CFRange range,
    CFStringCompareFlags options)
{
    auto* o = as_mutable(s);
    CFIndex n = CFStringGetLength(find);
    if (!o || n == 0)
        return 0;
    auto with = cfstring_utf16(replace);
    CFIndex count = 0;
    CFIndex pos = range.location;
    CFIndex end = range.location + range.length;
    CFRange found;
    // Backwards is masked out because pos must only move forward. Anchored stays in force, so then
    // only matches that follow one another directly from the start of the range are replaced.
    while (pos < end
        && CFStringFindWithOptions(s, find, CFRangeMake(pos, end - pos), options & ~kCFCompareBackwards, &found)) {
        o->chars.replace(size_t(found.location), size_t(n), with);
        pos = found.location + CFIndex(with.size());
        // The range end moves with the change in length. Replacing "a" with "bb" in "aaa" takes
        // pos through 2, 4, 6 and end through 4, 5, 6, so the loop stops after three replacements.
        end += CFIndex(with.size()) - n;
        ++count;
    }
    return count;
}
