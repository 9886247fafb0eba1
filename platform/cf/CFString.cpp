#include "platform/cf/CFString.h"

#include "platform/core/MacRoman.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

struct __CFString {
    long refCount = 1;
    bool constant = false;
    std::u16string chars;
};

namespace {

std::u16string utf16_from_utf8(const char* s, std::size_t n)
{
    std::u16string out;
    for (std::size_t i = 0; i < n;) {
        unsigned char c = UInt8(s[i]);
        char32_t cp;
        int extra;
        if (c < 0x80) { cp = c; extra = 0; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
        else { out.push_back(0xFFFD); ++i; continue; }
        bool bad = false;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= n || (UInt8(s[i + k]) & 0xC0) != 0x80) { bad = true; break; }
            cp = (cp << 6) | (UInt8(s[i + k]) & 0x3F);
        }
        if (bad) { out.push_back(0xFFFD); ++i; continue; }
        i += std::size_t(extra) + 1;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
    }
    return out;
}

std::string utf8_from_utf16(const std::u16string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        if (cp < 0x80) out.push_back(char(cp));
        else if (cp < 0x800) { out.push_back(char(0xC0 | (cp >> 6))); out.push_back(char(0x80 | (cp & 0x3F))); }
        else if (cp < 0x10000) { out.push_back(char(0xE0 | (cp >> 12))); out.push_back(char(0x80 | ((cp >> 6) & 0x3F))); out.push_back(char(0x80 | (cp & 0x3F))); }
        else { out.push_back(char(0xF0 | (cp >> 18))); out.push_back(char(0x80 | ((cp >> 12) & 0x3F))); out.push_back(char(0x80 | ((cp >> 6) & 0x3F))); out.push_back(char(0x80 | (cp & 0x3F))); }
    }
    return out;
}

std::u16string decode(const char* bytes, std::size_t n, CFStringEncoding encoding, bool* ok)
{
    *ok = true;
    std::u16string out;
    switch (encoding) {
    case kCFStringEncodingUTF8:
        return utf16_from_utf8(bytes, n);
    case kCFStringEncodingASCII:
        for (std::size_t i = 0; i < n; ++i) {
            if (UInt8(bytes[i]) >= 0x80) { *ok = false; return {}; }
            out.push_back(UInt8(bytes[i]));
        }
        return out;
    case kCFStringEncodingISOLatin1:
        for (std::size_t i = 0; i < n; ++i)
            out.push_back(UInt8(bytes[i]));
        return out;
    case kCFStringEncodingMacRoman:
        for (std::size_t i = 0; i < n; ++i)
            out.push_back(char16_t(lv::mac_roman_to_unicode(UInt8(bytes[i]))));
        return out;
    default:
        *ok = false;
        return {};
    }
}

// Encodes one character; -1 when it has no form in the encoding.
int encode_byte(UniChar u, CFStringEncoding encoding)
{
    switch (encoding) {
    case kCFStringEncodingASCII: return u < 0x80 ? int(u) : -1;
    case kCFStringEncodingISOLatin1: return u < 0x100 ? int(u) : -1;
    case kCFStringEncodingMacRoman: return lv::has_mac_roman(u) ? int(lv::unicode_to_mac_roman(u)) : -1;
    default: return -1;
    }
}

__CFString* make(std::u16string chars)
{
    auto* s = new (std::nothrow) __CFString;
    if (s)
        s->chars = std::move(chars);
    return s;
}

}

CFStringRef lv::cf_constant_string(const char* utf8)
{
    static std::mutex lock;
    static std::map<std::string, __CFString*> table;
    std::lock_guard guard(lock);
    auto& slot = table[utf8];
    if (!slot) {
        slot = make(utf16_from_utf8(utf8, std::strlen(utf8)));
        slot->constant = true;
    }
    return slot;
}

std::string lv::cf_string_utf8(CFStringRef s) { return s ? utf8_from_utf16(s->chars) : std::string(); }
std::u16string lv::cf_string_utf16(CFStringRef s) { return s ? s->chars : std::u16string(); }

CFTypeRef CFRetain(CFTypeRef cf)
{
    auto* s = const_cast<__CFString*>(static_cast<const __CFString*>(cf));
    if (s && !s->constant)
        ++s->refCount;
    return cf;
}

void CFRelease(CFTypeRef cf)
{
    auto* s = const_cast<__CFString*>(static_cast<const __CFString*>(cf));
    if (s && !s->constant && --s->refCount == 0)
        delete s;
}

CFIndex CFGetRetainCount(CFTypeRef cf)
{
    auto* s = static_cast<const __CFString*>(cf);
    return !s ? 0 : s->constant ? 0x7FFFFFFF : s->refCount;
}

Boolean CFEqual(CFTypeRef a, CFTypeRef b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    return static_cast<const __CFString*>(a)->chars == static_cast<const __CFString*>(b)->chars;
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* cStr, CFStringEncoding encoding)
{
    if (!cStr)
        return nullptr;
    bool ok;
    auto chars = decode(cStr, std::strlen(cStr), encoding, &ok);
    return ok ? make(std::move(chars)) : nullptr;
}

CFStringRef CFStringCreateWithPascalString(CFAllocatorRef, ConstStr255Param pStr, CFStringEncoding encoding)
{
    if (!pStr)
        return nullptr;
    bool ok;
    auto chars = decode(reinterpret_cast<const char*>(pStr + 1), pStr[0], encoding, &ok);
    return ok ? make(std::move(chars)) : nullptr;
}

CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, const UniChar* chars, CFIndex numChars)
{
    if (numChars < 0 || (!chars && numChars))
        return nullptr;
    return make(std::u16string(reinterpret_cast<const char16_t*>(chars), std::size_t(numChars)));
}

CFStringRef CFStringCreateCopy(CFAllocatorRef, CFStringRef s) { return s ? make(s->chars) : nullptr; }
CFIndex CFStringGetLength(CFStringRef s) { return s ? CFIndex(s->chars.size()) : 0; }

UniChar CFStringGetCharacterAtIndex(CFStringRef s, CFIndex idx)
{
    return (s && idx >= 0 && std::size_t(idx) < s->chars.size()) ? s->chars[std::size_t(idx)] : 0;
}

void CFStringGetCharacters(CFStringRef s, CFRange range, UniChar* buffer)
{
    for (CFIndex i = 0; i < range.length; ++i)
        buffer[i] = CFStringGetCharacterAtIndex(s, range.location + i);
}

CFIndex CFStringGetBytes(CFStringRef s, CFRange range, CFStringEncoding encoding, UInt8 lossByte, Boolean,
    UInt8* buffer, CFIndex maxBufLen, CFIndex* usedBufLen)
{
    CFIndex used = 0, converted = 0;
    if (s && encoding == kCFStringEncodingUTF8) {
        std::u16string part = s->chars.substr(std::size_t(range.location), std::size_t(range.length));
        std::string bytes = utf8_from_utf16(part);
        CFIndex n = buffer ? std::min<CFIndex>(maxBufLen, CFIndex(bytes.size())) : CFIndex(bytes.size());
        if (buffer)
            std::memcpy(buffer, bytes.data(), std::size_t(n));
        if (usedBufLen)
            *usedBufLen = n;
        return range.length;
    }
    for (CFIndex i = 0; s && i < range.length; ++i) {
        if (buffer && used >= maxBufLen)
            break;
        int b = encode_byte(CFStringGetCharacterAtIndex(s, range.location + i), encoding);
        if (b < 0) {
            if (!lossByte)
                break;
            b = lossByte;
        }
        if (buffer)
            buffer[used] = UInt8(b);
        ++used;
        ++converted;
    }
    if (usedBufLen)
        *usedBufLen = used;
    return converted;
}

Boolean CFStringGetPascalString(CFStringRef s, StringPtr buffer, CFIndex bufferSize, CFStringEncoding encoding)
{
    if (!s || !buffer || bufferSize < 1)
        return false;
    std::string bytes;
    if (encoding == kCFStringEncodingUTF8) {
        bytes = utf8_from_utf16(s->chars);
    } else {
        for (UniChar u : s->chars) {
            int b = encode_byte(u, encoding);
            if (b < 0)
                return false;
            bytes.push_back(char(b));
        }
    }
    if (CFIndex(bytes.size()) > std::min<CFIndex>(bufferSize - 1, 255))
        return false;
    buffer[0] = UInt8(bytes.size());
    std::memcpy(buffer + 1, bytes.data(), bytes.size());
    return true;
}

Boolean CFStringGetCString(CFStringRef s, char* buffer, CFIndex bufferSize, CFStringEncoding encoding)
{
    if (!s || !buffer || bufferSize < 1)
        return false;
    std::string bytes;
    if (encoding == kCFStringEncodingUTF8) {
        bytes = utf8_from_utf16(s->chars);
    } else {
        for (UniChar u : s->chars) {
            int b = encode_byte(u, encoding);
            if (b < 0)
                return false;
            bytes.push_back(char(b));
        }
    }
    if (CFIndex(bytes.size()) >= bufferSize)
        return false;
    std::memcpy(buffer, bytes.data(), bytes.size());
    buffer[bytes.size()] = '\0';
    return true;
}

CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, UInt32 options)
{
    auto fold = [&](UniChar c) -> UniChar {
        if ((options & kCFCompareCaseInsensitive) && c >= 'a' && c <= 'z')
            return UniChar(c - 'a' + 'A');
        return c;
    };
    std::u16string x = a ? a->chars : u"", y = b ? b->chars : u"";
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
        UniChar p = fold(x[i]), q = fold(y[i]);
        if (p != q)
            return p < q ? kCFCompareLessThan : kCFCompareGreaterThan;
    }
    if (x.size() == y.size())
        return kCFCompareEqualTo;
    return x.size() < y.size() ? kCFCompareLessThan : kCFCompareGreaterThan;
}
