// Numbers, booleans, data, dates and URLs.
#include "platform/cf/CFData.h"
#include "platform/cf/CFDate.h"
#include "platform/cf/CFNumber.h"
#include "platform/cf/CFObject_p.h"
#include "platform/cf/CFString.h"
#include "platform/cf/CFURL.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstring>
#include <limits>

using namespace lv;

// ---- Numbers ---------------------------------------------------------------------

namespace {

// Implements the number, boolean, data, date and URL objects behind their C calls. Most calls
// first pass the reference through cf_cast with the expected kind and fall back to a neutral
// result, such as null, 0 or false, when that gives no object. Numbers hold either a 64-bit
// integer or a double, and reading one out reports whether the value survived the conversion.
// Dates count seconds from the 2001 reference date and are shifted to Unix time for the C library.
// File URLs are built by make_file_url, which keeps a plain path and an encoded text in step.
bool is_float_type(CFNumberType t)
{
    return t == kCFNumberFloat32Type || t == kCFNumberFloat64Type || t == kCFNumberFloatType
        || t == kCFNumberDoubleType || t == kCFNumberCGFloatType;
}

// The size in bytes of the integer that a type stands for. 0 means the type is no integer type,
// and CFNumberCreate and CFNumberGetValue refuse it in their default cases.
int integer_width(CFNumberType t)
{
    switch (t) {
    case kCFNumberSInt8Type:
    case kCFNumberCharType:
        return 1;
    case kCFNumberSInt16Type:
    case kCFNumberShortType:
        return 2;
    case kCFNumberSInt32Type:
    case kCFNumberIntType:
        return 4;
    case kCFNumberSInt64Type:
    case kCFNumberLongType:
    case kCFNumberLongLongType:
    case kCFNumberCFIndexType:
    case kCFNumberNSIntegerType:
        return 8;
    default:
        return 0;
    }
}

// Writes the nearest value T can hold and tells whether it is the same number. Storing 300 as
// int8_t writes 127 and returns false, so the output is set even on failure. memcpy allows an
// output address that is not aligned for T.
template<typename T>
bool store_integer(int64_t v, void* out)
{
    T clamped = T(std::clamp<int64_t>(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    std::memcpy(out, &clamped, sizeof(T));
    return int64_t(clamped) == v;
}

const __CFNumber* as_number(CFNumberRef n) { return cf_cast<__CFNumber>(n, CFKind::Number); }

}

// The cast is unchecked, so other must already be known to be a number. Two integers are compared
// as integers because doubles can't tell all of them apart above 2^53; a mixed pair is compared as
// doubles, so 1 equals 1.0.
bool __CFNumber::equals(const CFObject& other) const
{
    auto& o = static_cast<const __CFNumber&>(other);
    if (!isFloat && !o.isFloat)
        return integer == o.integer;
    return as_double() == o.as_double();
}

// Equal numbers must hash alike, so the integer 3 and the double 3.0 both hash as the int64_t 3.
// The 9e18 bound keeps the cast within the int64_t range; larger values, fractions, infinities and
// NaN are hashed as doubles.
size_t __CFNumber::hash() const
{
    double d = as_double();
    return d == std::floor(d) && std::abs(d) < 9e18 ? std::hash<int64_t>()(int64_t(d)) : std::hash<double>()(d);
}

std::string __CFNumber::describe() const
{
    if (!isFloat)
        return std::to_string(integer);
    char buffer[64];
    // 17 significant digits are enough to read the same double back, at the price of long texts:
    // 0.1 prints as 0.10000000000000001.
    std::snprintf(buffer, sizeof buffer, "%.17g", real);
    return buffer;
}

CFTypeID CFNumberGetTypeID() { return CFTypeID(CFKind::Number); }

// Copies the value at valuePtr, whose size is given by type; the caller must point at a variable
// of just that width. Floats are widened to double and integers are sign-extended to 64 bits,
// while the requested type is kept for CFNumberGetType.
CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType type, const void* valuePtr)
{
    if (!valuePtr)
        return nullptr;
    auto* n = new __CFNumber;
    n->type = int(type);
    if (type == kCFNumberFloat32Type || type == kCFNumberFloatType) {
        float f;
        std::memcpy(&f, valuePtr, sizeof f);
        n->isFloat = true;
        n->real = f;
    } else if (is_float_type(type)) {
        n->isFloat = true;
        std::memcpy(&n->real, valuePtr, sizeof(double));
    } else {
        switch (integer_width(type)) {
        case 1: n->integer = *static_cast<const int8_t*>(valuePtr); break;
        case 2: { int16_t v; std::memcpy(&v, valuePtr, 2); n->integer = v; break; }
        case 4: { int32_t v; std::memcpy(&v, valuePtr, 4); n->integer = v; break; }
        case 8: { int64_t v; std::memcpy(&v, valuePtr, 8); n->integer = v; break; }
        // A type that is neither float nor integer ends here, after the object was allocated, so
        // it has to be freed.
        default:
            delete n;
            return nullptr;
        }
    }
    return n;
}

CFNumberType CFNumberGetType(CFNumberRef number) { return as_number(number) ? as_number(number)->type : 0; }

Boolean CFNumberIsFloatType(CFNumberRef number) { return as_number(number) && as_number(number)->isFloat; }

// Converts to the requested type and returns true only when nothing was lost. A false result may
// still have written the nearest value, so callers that accept rounding can use the output.
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* out)
{
    auto* n = as_number(number);
    if (!n || !out)
        return false;
    if (is_float_type(type)) {
        double d = n->as_double();
        if (type == kCFNumberFloat32Type || type == kCFNumberFloatType) {
            float f = float(d);
            std::memcpy(out, &f, sizeof f);
            // 0.5 survives as a float, 0.1 does not and gives false. NaN is unequal even to
            // itself, so it needs its own test to count as kept.
            return double(f) == d || std::isnan(d);
        }
        std::memcpy(out, &d, sizeof d);
        return n->isFloat || int64_t(d) == n->integer;
    }
    int64_t v = n->integer;
    bool exact = true;
    if (n->isFloat) {
        double d = n->real;
        if (std::isnan(d))
            d = 0;
        // The upper bound is the largest double below 2^63; 2^63 itself would not fit the cast on
        // the next line. Truncation goes towards zero, so 3.7 gives 3 and -3.7 gives -3.
        d = std::trunc(std::clamp(d, -9.2233720368547758e18, 9.2233720368547748e18));
        v = int64_t(d);
        // Compared with the untouched original, so a dropped fraction, a clamped value and a NaN
        // turned into 0 are all reported as inexact.
        exact = d == n->real;
    }
    // The store must stand to the left of &&: with exact first, an inexact value would skip the
    // write and leave the output unset.
    switch (integer_width(type)) {
    case 1: return store_integer<int8_t>(v, out) && exact;
    case 2: return store_integer<int16_t>(v, out) && exact;
    case 4: return store_integer<int32_t>(v, out) && exact;
    case 8: return store_integer<int64_t>(v, out) && exact;
    default: return false;
    }
}

CFComparisonResult CFNumberCompare(CFNumberRef a, CFNumberRef b, void*)
{
    auto* x = as_number(a);
    auto* y = as_number(b);
    // With no error result to return, a missing or wrong object compares as equal. So does a NaN
    // below, since neither < nor > holds for it.
    if (!x || !y)
        return kCFCompareEqualTo;
    if (!x->isFloat && !y->isFloat)
        return x->integer < y->integer ? kCFCompareLessThan : x->integer > y->integer ? kCFCompareGreaterThan : kCFCompareEqualTo;
    double p = x->as_double(), q = y->as_double();
    return p < q ? kCFCompareLessThan : p > q ? kCFCompareGreaterThan : kCFCompareEqualTo;
}

// ---- Booleans --------------------------------------------------------------------

namespace {
// The two boolean objects have static storage, unlike the objects made with new elsewhere here,
// and the public constants point at them.
__CFBoolean g_true(true);
__CFBoolean g_false(false);
}
const CFBooleanRef kCFBooleanTrue = &g_true;
const CFBooleanRef kCFBooleanFalse = &g_false;

CFTypeID CFBooleanGetTypeID() { return CFTypeID(CFKind::Boolean); }

Boolean CFBooleanGetValue(CFBooleanRef b)
{
    auto* o = cf_cast<__CFBoolean>(b, CFKind::Boolean);
    return o && o->value;
}

// ---- Data ------------------------------------------------------------------------

bool __CFData::equals(const CFObject& other) const { return bytes == static_cast<const __CFData&>(other).bytes; }

// Hashes the contents, in line with equals, so the hash of a mutable data object changes when its
// bytes are edited.
size_t __CFData::hash() const
{
    return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string __CFData::describe() const { return "<data: " + std::to_string(bytes.size()) + " bytes>"; }

namespace {
const __CFData* as_data(CFDataRef d) { return cf_cast<__CFData>(d, CFKind::Data); }
// Mutable and immutable data share one class and one kind, so only the reference type tells them
// apart, and the const_cast gives the editing calls access to the bytes.
__CFData* as_mutable_data(CFMutableDataRef d) { return const_cast<__CFData*>(as_data(d)); }
}

CFTypeID CFDataGetTypeID() { return CFTypeID(CFKind::Data); }

CFDataRef CFDataCreate(CFAllocatorRef, const UInt8* bytes, CFIndex length)
{
    // A null pointer is accepted with length 0 and gives an empty object; with any other length it
    // is refused.
    if (length < 0 || (!bytes && length))
        return nullptr;
    auto* d = new __CFData;
    d->bytes.assign(bytes, bytes + length);
    return d;
}

CFDataRef CFDataCreateCopy(CFAllocatorRef alloc, CFDataRef data)
{
    // Makes a real copy of the bytes, so later edits of a mutable source do not reach it.
    return as_data(data) ? CFDataCreate(alloc, CFDataGetBytePtr(data), CFDataGetLength(data)) : nullptr;
}

// The capacity argument is ignored: the object starts empty and grows as needed.
CFMutableDataRef CFDataCreateMutable(CFAllocatorRef, CFIndex) { return new __CFData; }

CFMutableDataRef CFDataCreateMutableCopy(CFAllocatorRef, CFIndex, CFDataRef data)
{
    if (!as_data(data))
        return nullptr;
    auto* d = new __CFData;
    d->bytes = as_data(data)->bytes;
    return d;
}

CFIndex CFDataGetLength(CFDataRef data) { return as_data(data) ? CFIndex(as_data(data)->bytes.size()) : 0; }

const UInt8* CFDataGetBytePtr(CFDataRef data) { return as_data(data) ? as_data(data)->bytes.data() : nullptr; }

// The pointer leads into the object's own storage, so it must be fetched again after
// CFDataSetLength or CFDataAppendBytes, which may move the bytes.
UInt8* CFDataGetMutableBytePtr(CFMutableDataRef data)
{
    return as_mutable_data(data) ? as_mutable_data(data)->bytes.data() : nullptr;
}

void CFDataGetBytes(CFDataRef data, CFRange range, UInt8* buffer)
{
    auto* d = as_data(data);
    // A range that runs past the end copies nothing, not a part: with 10 bytes, {8, 4} leaves the
    // buffer untouched.
    if (!d || !buffer || range.location < 0 || range.length < 0 || size_t(range.location + range.length) > d->bytes.size())
        return;
    std::memcpy(buffer, d->bytes.data() + range.location, size_t(range.length));
}

void CFDataSetLength(CFMutableDataRef data, CFIndex length)
{
    // Shrinking cuts bytes off the end; growing fills the new ones with zero.
    if (as_mutable_data(data) && length >= 0)
        as_mutable_data(data)->bytes.resize(size_t(length), 0);
}

void CFDataAppendBytes(CFMutableDataRef data, const UInt8* bytes, CFIndex length)
{
    if (as_mutable_data(data) && bytes && length > 0)
        as_mutable_data(data)->bytes.insert(as_mutable_data(data)->bytes.end(), bytes, bytes + length);
}

// ---- Dates -----------------------------------------------------------------------

bool __CFDate::equals(const CFObject& other) const { return absolute == static_cast<const __CFDate&>(other).absolute; }

std::string __CFDate::describe() const
{
    // floor matters before 1970, where the sum is negative: -0.5 must become -1, the last second
    // of 1969, while a plain cast would give 0.
    time_t t = time_t(std::floor(absolute + kCFAbsoluteTimeIntervalSince1970));
    struct tm parts;
    gmtime_r(&t, &parts);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return buffer;
}

CFAbsoluteTime CFAbsoluteTimeGetCurrent()
{
    using namespace std::chrono;
    double unix = duration<double>(system_clock::now().time_since_epoch()).count();
    return unix - kCFAbsoluteTimeIntervalSince1970;
}

CFTypeID CFDateGetTypeID() { return CFTypeID(CFKind::Date); }

CFDateRef CFDateCreate(CFAllocatorRef, CFAbsoluteTime at)
{
    auto* d = new __CFDate;
    d->absolute = at;
    return d;
}

CFAbsoluteTime CFDateGetAbsoluteTime(CFDateRef date)
{
    auto* d = cf_cast<__CFDate>(date, CFKind::Date);
    return d ? d->absolute : 0;
}

// A missing or wrong object counts as time 0, the reference date, because CFDateGetAbsoluteTime
// returns 0 for it.
CFComparisonResult CFDateCompare(CFDateRef a, CFDateRef b, void*)
{
    double p = CFDateGetAbsoluteTime(a), q = CFDateGetAbsoluteTime(b);
    return p < q ? kCFCompareLessThan : p > q ? kCFCompareGreaterThan : kCFCompareEqualTo;
}

CFTimeZoneRef CFTimeZoneCopySystem() { return new __CFTimeZone; }

CFGregorianDate CFAbsoluteTimeGetGregorianDate(CFAbsoluteTime at, CFTimeZoneRef tz)
{
    // Splits off the fraction, which struct tm can't hold, and adds it to the seconds at the end.
    // For -0.25 the whole part is -1 and the fraction 0.75, so the UTC result is 23:59:59.75 on
    // the last day of 2000.
    double whole = std::floor(at);
    time_t t = time_t(whole + kCFAbsoluteTimeIntervalSince1970);
    struct tm parts {};
    // The zone object is only tested for null: with one, the machine's local time is used; without
    // one, UTC.
    if (tz)
        localtime_r(&t, &parts);
    else
        gmtime_r(&t, &parts);
    // struct tm counts years from 1900 and months from 0, hence the two corrections.
    return { parts.tm_year + 1900, SInt8(parts.tm_mon + 1), SInt8(parts.tm_mday), SInt8(parts.tm_hour),
        SInt8(parts.tm_min), parts.tm_sec + (at - whole) };
}

// ---- URLs ------------------------------------------------------------------------

bool __CFURL::equals(const CFObject& other) const { return string == static_cast<const __CFURL&>(other).string; }

namespace {

const __CFURL* as_url(CFURLRef u) { return cf_cast<__CFURL>(u, CFKind::URL); }

// Works byte by byte, so a UTF-8 "é" (C3 A9) becomes "%C3%A9". The characters '%', '?' and '#' are
// escaped as well; left alone, they would read as an escape, a query or a fragment.
std::string percent_encode_path(std::string_view path)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (char c : path) {
        UInt8 b = UInt8(c);
        if (std::isalnum(b) || std::strchr("/-._~!$&'()*+,;=:@", c))
            out += c;
        else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

std::string percent_decode(std::string_view s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Both digits must exist and be hexadecimal, which also keeps stoi from throwing. Anything
        // else stays as it is: "%41" gives "A", but "50%" remains "50%".
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(UInt8(s[i + 1])) && std::isxdigit(UInt8(s[i + 2]))) {
            out += char(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

CFURLRef make_file_url(std::string path, bool isDirectory)
{
    if (path.empty())
        return nullptr;
    if (isDirectory && path.back() != '/')
        path += '/';
    auto* u = new __CFURL;
    u->isFile = true;
    u->isDirectory = isDirectory;
    u->path = path.size() > 1 && path.back() == '/' ? path.substr(0, path.size() - 1) : path;
    u->string = "file://" + percent_encode_path(path);
    return u;
}

}

CFTypeID CFURLGetTypeID() { return CFTypeID(CFKind::URL); }

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef filePath, CFURLPathStyle, Boolean isDirectory)
{
    return filePath ? make_file_url(cfstring_utf8(filePath), isDirectory) : nullptr;
}

CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef, const UInt8* buffer, CFIndex bufLen, Boolean isDirectory)
{
    if (!buffer || bufLen <= 0)
        return nullptr;
    // The length is given, so the buffer needs no terminating zero.
    return make_file_url(std::string(reinterpret_cast<const char*>(buffer), size_t(bufLen)), isDirectory);
}

CFURLRef CFURLCreateWithString(CFAllocatorRef, CFStringRef urlString, CFURLRef)
{
    std::string text = cfstring_utf8(urlString);
    auto colon = text.find(':');
    // The text before the first colon is the scheme; it must not be empty, and the loop below
    // checks its characters.
    if (colon == std::string::npos || colon == 0)
        return nullptr;
    for (size_t i = 0; i < colon; ++i)
        if (!std::isalnum(UInt8(text[i])) && !std::strchr("+-.", text[i]))
            return nullptr;
    if (text.rfind("file://", 0) == 0) {
        std::string path = percent_decode(text.substr(7));
        return make_file_url(path, !path.empty() && path.back() == '/');
    }
    auto* u = new __CFURL;
    u->string = text;
    return u;
}

CFURLRef CFURLCreateWithBytes(CFAllocatorRef alloc, const UInt8* bytes, CFIndex length, UInt32 encoding, CFURLRef baseURL)
{
    CFStringRef text = CFStringCreateWithBytes(alloc, bytes, length, encoding, false);
    if (!text)
        return nullptr;
    CFURLRef url = CFURLCreateWithString(alloc, text, baseURL);
    // The URL holds its own copy of the text, so the temporary string can go, whether or not a URL
    // was made.
    CFRelease(text);
    return url;
}

CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef, CFURLRef url, CFStringRef component, Boolean isDirectory)
{
    auto* u = as_url(url);
    if (!u || !u->isFile)
        return nullptr;
    // The root is the one stored path that ends in a slash; emptying it gives "/tmp" instead of
    // "//tmp".
    std::string base = u->path == "/" ? "" : u->path;
    return make_file_url(base + "/" + cfstring_utf8(component), isDirectory);
}

CFURLRef CFURLCreateCopyDeletingLastPathComponent(CFAllocatorRef, CFURLRef url)
{
    auto* u = as_url(url);
    if (!u || !u->isFile)
        return nullptr;
    auto slash = u->path.rfind('/');
    // "/a/b" gives "/a". For "/a" the only slash is at 0 and cutting there would leave an empty
    // path, which make_file_url refuses, so the root is returned; the root's parent is the root.
    return make_file_url(slash == 0 || slash == std::string::npos ? "/" : u->path.substr(0, slash), true);
}

Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean, UInt8* buffer, CFIndex maxBufLen)
{
    auto* u = as_url(url);
    // >= leaves room for the terminating zero: a path of 4 bytes needs a buffer of at least 5. The
    // copy below takes that zero from c_str.
    if (!u || !u->isFile || !buffer || CFIndex(u->path.size()) >= maxBufLen)
        return false;
    std::memcpy(buffer, u->path.c_str(), u->path.size() + 1);
    return true;
}

CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle)
{
    auto* u = as_url(url);
    return u && u->isFile ? cfstring_create_utf8(u->path) : nullptr;
}

CFStringRef CFURLCopyLastPathComponent(CFURLRef url)
{
    auto* u = as_url(url);
    if (!u)
        return nullptr;
    // A file URL gives its decoded name, even for a directory, as the stored path has no final
    // slash. Other URLs are cut as raw text, so one ending in a slash gives an empty string.
    std::string p = u->isFile ? u->path : u->string;
    auto slash = p.rfind('/');
    return cfstring_create_utf8(slash == std::string::npos || p == "/" ? p : p.substr(slash + 1));
}

CFStringRef CFURLCopyPathExtension(CFURLRef url)
{
    CFStringRef last = CFURLCopyLastPathComponent(url);
    std::string name = cfstring_utf8(last);
    CFRelease(last);
    auto dot = name.rfind('.');
    // Only the last dot counts: "a.tar.gz" gives "gz". A leading dot marks a hidden name, so
    // ".profile" has no extension and gives null, while "a." gives an empty string.
    return dot == std::string::npos || dot == 0 ? nullptr : cfstring_create_utf8(name.substr(dot + 1));
}

CFStringRef CFURLGetString(CFURLRef url)
{
    // Owned by the URL, as on the Mac.
    auto* u = as_url(url);
    if (!u)
        return nullptr;
    // Made on the first call and kept, so later calls return the same object and callers must not
    // release it.
    if (!u->cachedString)
        u->cachedString = cfstring_create_utf8(u->string);
    return u->cachedString;
}

// Answers from the flag set at creation, without looking at the disk.
Boolean CFURLHasDirectoryPath(CFURLRef url) { return as_url(url) && as_url(url)->isDirectory; }

namespace lv {
std::string cfurl_path(CFURLRef url)
{
    auto* u = as_url(url);
    return u && u->isFile ? u->path : std::string();
}
}
