/*
 * Creates, reads, shortens, cleans and converts UTF-16 strings, returning new strings and leaving
 * the input alone. Work that is defined on bytes, such as URL escapes, numeric HTML entities and
 * mount points, passes through UTF-8 and back. Several functions form pairs that must change
 * together: expanding and collapsing the bundle path, encoding and decoding URL escapes, and
 * escaping and unescaping HTML. Lengths count UTF-16 units, so a character outside the basic plane
 * counts as two.
 */
#include "foundation/strings/StringAdditions.h"
#include "foundation/strings/HexDigits.h"
#include "platform/cf/NSLog.h"
#include "platform/core/MacRoman.h"
#include "platform/core/Time.h"
#include "platform/files/Bundle.h"
#include "platform/fonts/FontRegistry.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace {

std::u16string ascii(std::string_view s) { return lv::utf8_to_utf16(s); }

bool strict_utf8(std::string_view bytes, std::u16string& out)
{
    return lv::decode_bytes(bytes, kCFStringEncodingUTF8, out);
}

}

std::u16string randomStringOfLength(size_t n)
{
    static const char* alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    srandom(unsigned(TickCount()));
    std::u16string out;
    out.reserve(n);
    // The 36 matches the alphabet's 10 digits and 26 letters; change them together.
    for (size_t i = 0; i < n; ++i)
        out += char16_t(alphabet[random() % 36]);
    return out;
}

std::optional<std::u16string> stringWithContentsOfUTF8File(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt; // no such file: nil without a log
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::u16string text;
    // ASCII is tried only when strict UTF-8 fails. The error is logged when both fail, so a caller
    // that gets no value can't tell a missing file from an unreadable one except by the log.
    if (strict_utf8(bytes, text) || lv::decode_bytes(bytes, kCFStringEncodingASCII, text))
        return text;
    lv::log_line("Error reading " + path + ":\nThe file isn't in the correct format; it is not UTF-8 text.");
    return std::nullopt;
}

std::optional<std::u16string> stringWithBytesEncoding(std::string_view bytes, CFStringEncoding encoding)
{
    std::u16string text;
    if (!lv::decode_bytes(bytes, encoding, text))
        return std::nullopt;
    return text;
}

std::u16string ellipsis() { return u"\u2026"; }

std::u16string stringByAppendingEllipsis(std::u16string_view s) { return std::u16string(s) + ellipsis(); }

std::u16string stringWithEllipsisByTruncatingToLength(std::u16string_view s, size_t n)
{
    if (s.size() <= n)
        return std::u16string(s);
    // Needed before the subtraction below, where n - 1 would wrap to a huge length.
    if (n == 0)
        return {};
    // The ellipsis counts toward n: "abcdefgh" cut to 5 gives four letters and the ellipsis.
    return std::u16string(s.substr(0, n - 1)) + ellipsis();
}

// Returns the text as it is when it fits or when no font is found. Otherwise it keeps the longest
// beginning that fits together with an ellipsis.
std::u16string stringByTruncatingTailToWidth(std::u16string_view s, float width)
{
    // The small system font: 11 points.
    constexpr double kSmallSystemSize = 11;
    auto font = lv::font_for_number(0);
    // Clamped to the 16-bit range before the conversion, since converting a float too large for an
    // int is undefined. The fraction is dropped, so 50.9 allows 50.
    int w = int(std::clamp(width, -32768.0f, 32767.0f));
    if (!font || lv::text_width(*font, s, kSmallSystemSize) <= w)
        return std::u16string(s);
    size_t lo = 0, hi = s.size();
    while (lo < hi) {
        // Rounds up so that the search always advances: with lo 3 and hi 4, rounding down would
        // test 3 again and again. A length of 0 is never measured, so a width too small for the
        // ellipsis still gives the ellipsis alone.
        size_t mid = (lo + hi + 1) / 2;
        if (lv::text_width(*font, stringByAppendingEllipsis(s.substr(0, mid)), kSmallSystemSize) <= w)
            lo = mid;
        else
            hi = mid - 1;
    }
    return stringByAppendingEllipsis(s.substr(0, lo));
}

std::u16string stringByTranslatingByOffset(std::u16string_view s, int offset)
{
    std::u16string out(s);
    // The sum wraps at 16 bits, so translating by the negated offset restores the text.
    for (auto& c : out)
        c = char16_t(c + offset);
    return out;
}

std::u16string stringByReplacing(std::u16string_view s, std::u16string_view a, std::u16string_view b)
{
    // An empty search text would match at every position without moving on, and the loop below
    // would not end.
    if (a.empty())
        return std::u16string(s);
    std::u16string out;
    size_t pos = 0;
    // Searching goes on after the match in the source, so inserted text is never searched:
    // replacing "aa" by "b" in "aaa" gives "ba".
    for (size_t hit; (hit = s.find(a, pos)) != std::u16string_view::npos; pos = hit + a.size()) {
        out += s.substr(pos, hit - pos);
        out += b;
    }
    out += s.substr(pos);
    return out;
}

std::u16string stringByRemovingCharactersInSet(std::u16string_view s, const std::set<char16_t>& set, CFStringCompareFlags options)
{
    // The other option flags have no effect here.
    bool caseless = options & kCFCompareCaseInsensitive;
    auto fold = [](char16_t c) { return (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c; };
    std::u16string out;
    for (char16_t c : s) {
        bool found = set.count(c) || (caseless && (set.count(fold(c)) || set.count(char16_t(fold(c) - 32))));
        if (!found)
            out += c;
    }
    return out;
}

UInt32 intValueFromHex(std::u16string_view s)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n'))
        ++i;
    // The prefix is skipped only when both of its characters are present; a lone "0" is read as a
    // digit.
    if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X'))
        i += 2;
    UInt64 value = 0;
    // Saturates instead of wrapping: "1F" gives 31, while "123456789" gives 0xFFFFFFFF. The
    // product is formed in 64 bits, so it can't overflow before the minimum is taken. The first
    // character that is no digit ends the number.
    for (; i < s.size() && lv::hex_digit_value(s[i]) >= 0; ++i)
        value = std::min<UInt64>(0xFFFFFFFFu, value * 16 + UInt64(lv::hex_digit_value(s[i])));
    return UInt32(value);
}

// ---- Bundle paths -------------------------------------------------------------------

namespace {
constexpr std::u16string_view kBundleToken = u"$$BundlePath$$";

std::u16string bundle_path()
{
    std::string dir = lv::bundle_directory();
    // A leading tilde is replaced by the home directory, or stays when HOME is not set.
    if (!dir.empty() && dir[0] == '~')
        if (const char* home = std::getenv("HOME"))
            dir = home + dir.substr(1);
    // Trailing slashes go because the text after the token brings its own: the token followed by
    // "/a" must not give a double slash. A lone "/" is kept.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return lv::utf8_to_utf16(dir);
}
}

std::u16string stringByExpandingBundlePath(std::u16string_view s)
{
    // The token counts only at the very start; elsewhere in the text it is left alone.
    if (s.substr(0, kBundleToken.size()) == kBundleToken)
        return bundle_path() + std::u16string(s.substr(kBundleToken.size()));
    return std::u16string(s);
}

std::u16string stringByCollapsingBundlePath(std::u16string_view s)
{
    std::u16string bundle = bundle_path();
    // An empty bundle path is a prefix of every string, so without the first test the token would
    // be put before any text.
    if (!bundle.empty() && s.substr(0, bundle.size()) == bundle)
        return std::u16string(kBundleToken) + std::u16string(s.substr(bundle.size()));
    return std::u16string(s);
}

// ---- File names ----------------------------------------------------------------------

namespace {
constexpr size_t kMaxFilename = 255;

bool is_control(char16_t c) { return c < 0x20 || c == 0x7F; }
}

std::u16string safeFilenameString(std::u16string_view s)
{
    if (s.size() > kMaxFilename) {
        lv::log_line("-safeFilenameString called on a string longer than 255 characters (it will be truncated): @\""
            + lv::utf16_to_utf8(s) + "\"");
        // Cutting comes first; the replacements below swap one character for one, so the length
        // stays within the limit.
        s = s.substr(0, kMaxFilename);
    }
    std::u16string out(s);
    // Slashes (and control characters, which no file name should hold) become hyphens.
    for (auto& c : out)
        if (c == '/' || is_control(c))
            c = '-';
    // A leading dot would hide the file or name "." or ".."; a leading hyphen reads as an
    // option to any program given the name.
    if (!out.empty() && (out[0] == '-' || out[0] == '.'))
        out[0] = '_';
    return out;
}

bool isSafeFilename(std::u16string_view s)
{
    // Only the exact names "." and ".." are refused for their dots; a hidden name such as
    // ".profile" passes.
    if (s.empty() || s.size() > kMaxFilename || s == u"." || s == u".." || s[0] == '-')
        return false;
    return std::none_of(s.begin(), s.end(), [](char16_t c) { return c == '/' || c == '\\' || is_control(c); });
}

// ---- URLs -------------------------------------------------------------------------------

std::u16string stringByEncodingURLEscapes(std::u16string_view s)
{
    // Bytes 33-126 stay, except the plus and percent signs; the space becomes a plus sign
    // (the pair the decoder reverses); everything else is a percent escape in lower-case
    // hex. The percent sign is escaped too, so that decoding gives the text back.
    static const char* hex = "0123456789abcdef";
    std::string out;
    // Works on UTF-8 bytes, so one character can give several escapes: U+00E9 becomes "%c3%a9".
    for (char c : lv::utf16_to_utf8(s)) {
        // Unsigned, so that bytes from 0x80 up give a table index of 0 to 15 and not a negative
        // one.
        UInt8 b = UInt8(c);
        if (b == ' ')
            out += '+';
        else if (b > 32 && b < 127 && b != '+' && b != '%')
            out += char(b);
        else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    // The output holds ASCII characters only, so it converts one byte to one unit.
    return ascii(out);
}

std::u16string stringByDecodingURLEscapes(std::u16string_view s)
{
    std::string bytes = lv::utf16_to_utf8(s), out;
    for (size_t i = 0; i < bytes.size();) {
        char c = bytes[i];
        if (c == '%') {
            // A digit that is invalid or past the end counts as 0, and the position still moves by
            // three. So "%41" gives "A", and a closing "%4" gives 0x40. The bounds tests keep the
            // reads inside the text.
            int hi = i + 1 < bytes.size() ? lv::hex_digit_value(char16_t(UInt8(bytes[i + 1]))) : -1;
            int lo = i + 2 < bytes.size() ? lv::hex_digit_value(char16_t(UInt8(bytes[i + 2]))) : -1;
            out += char((std::max(hi, 0) << 4) | std::max(lo, 0));
            i += 3;
            continue;
        }
        // Plus and space trade places, so a literal space in the input comes out as a plus sign.
        out += c == '+' ? ' ' : c == ' ' ? '+' : c;
        ++i;
    }
    // Read as ASCII: bytes from 0x80 up keep their values as Latin-1 units.
    std::u16string text;
    for (char c : out)
        text += char16_t(UInt8(c));
    return text;
}

// ---- HTML --------------------------------------------------------------------------------

std::u16string stringByEscapingForHTML(std::u16string_view s)
{
    std::u16string out;
    out.reserve(s.size());
    for (char16_t c : s) {
        switch (c) {
        case '&': out += u"&amp;"; break;
        case '<': out += u"&lt;"; break;
        case '>': out += u"&gt;"; break;
        case '"': out += u"&quot;"; break;
        // The apostrophe too: text may land inside a single-quoted attribute.
        case '\'': out += u"&#39;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// Copies the text up to each ampersand, takes everything to the next semicolon as an entity, and
// appends what it stands for. Output is never scanned again, so "&amp;lt;" gives "&lt;" and not
// "<".
std::u16string stringByUnescapingFromHTML(std::u16string_view s)
{
    // The non-breaking space comes back as an ordinary space, 32. Keys are in lower case because
    // the lookup lowers the entity name first.
    static const std::map<std::u16string, char16_t> named
        = { { u"quot", 34 }, { u"amp", 38 }, { u"lt", 60 }, { u"gt", 62 }, { u"nbsp", 32 } };
    std::u16string out;
    size_t pos = 0;
    while (pos < s.size()) {
        size_t amp = s.find('&', pos);
        if (amp == std::u16string_view::npos) {
            out += s.substr(pos);
            break;
        }
        out += s.substr(pos, amp - pos);
        size_t semi = s.find(';', amp + 1);
        if (semi == std::u16string_view::npos) {
            // A stray ampersand: keep it and the rest of the text.
            out += s.substr(amp);
            break;
        }
        std::u16string entity(s.substr(amp + 1, semi - amp - 1));
        // Moved past the semicolon before decoding, so every way out of the branches below
        // continues behind the entity.
        pos = semi + 1;
        if (!entity.empty() && entity[0] == '#') {
            bool hexForm = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X');
            std::string digits = lv::utf16_to_utf8(entity.substr(hexForm ? 2 : 1));
            char* end = nullptr;
            // strtoul sets errno on overflow but does not clear it, so an old error would
            // otherwise reject a good number.
            errno = 0;
            unsigned long n = digits.empty() ? 0 : std::strtoul(digits.c_str(), &end, hexForm ? 16 : 10);
            // *end catches leftover characters, as in "12x", and the last test holds the number to
            // the Unicode range.
            if (digits.empty() || !end || *end || errno || n > 0x10FFFF)
                continue; // an unreadable number appends nothing
            if (n <= 0xFFFF) {
                out += char16_t(n);
            } else {
                // Splits the number into a surrogate pair: 0x1F600 gives 0xD83D and 0xDE00. The
                // low half can use n directly, because taking away 0x10000 doesn't change the
                // lowest ten bits.
                out += char16_t(0xD800 + ((n - 0x10000) >> 10));
                out += char16_t(0xDC00 + (n & 0x3FF));
            }
            continue;
        }
        std::u16string key = entity;
        for (auto& c : key)
            if (c >= 'A' && c <= 'Z')
                c = char16_t(c + 32);
        // A name that is not in the table appends nothing, so the whole entity disappears.
        if (auto it = named.find(key); it != named.end())
            out += it->second;
    }
    return out;
}

std::optional<std::u16string> stringByEscapingForShell(std::u16string_view s)
{
    std::u16string out;
    for (char16_t c : s) {
        switch (c) {
        case 7: out += u"\\a"; break;
        case 9: out += u"\\t"; break;
        case 10: out += u"\\n"; break;
        case 12: out += u"\\f"; break;
        case 13: out += u"\\r"; break;
        case ' ': out += u"\\ "; break;
        // These keep their own character after the backslash, while the control characters above
        // are written as a letter: a tab becomes a backslash and "t".
        case '!': case '"': case '$': case '&': case '\'': case '\\': case '`': case '|':
            out += '\\';
            out += c;
            break;
        default: out += c; break;
        }
    }
    return out;
}

// ---- Volumes and characters --------------------------------------------------------------

std::u16string volumePath(std::u16string_view path)
{
    // The longest local mount point that holds the path; "/" is the start-up volume.
    std::ifstream mounts("/proc/self/mounts");
    std::string device, point, type, rest;
    std::string p = lv::utf16_to_utf8(path), best = "/";
    static const std::set<std::string> remote = { "nfs", "nfs4", "cifs", "smbfs", "sshfs", "fuse.sshfs", "9p" };
    // getline takes the remaining fields of the entry, so the next read starts at a new line.
    while (mounts >> device >> point >> type && std::getline(mounts, rest)) {
        // A path on a skipped remote mount falls back to the longest local mount around it, or to
        // "/".
        if (point == "/" || remote.count(type))
            continue;
        // The slash test stops "/mnt/usb" from claiming "/mnt/usb2/a". The path must be longer
        // than the mount point, so a mount point given as the path itself resolves to the volume
        // that holds it. The last test lets "/mnt/usb" win over "/mnt" whatever their order in the
        // list.
        if (p.size() > point.size() && p.compare(0, point.size(), point) == 0 && p[point.size()] == '/'
            && point.size() > best.size())
            best = point;
    }
    return ascii(best);
}

// 0xFFFF is not a character in Unicode, so it can mark a missing one; nextToLastCharacter and
// lastLongCharacter answer the same way.
char16_t lastCharacter(std::u16string_view s) { return s.empty() ? 0xFFFF : s.back(); }

char16_t nextToLastCharacter(std::u16string_view s) { return s.size() < 2 ? 0xFFFF : s[s.size() - 2]; }

char32_t lastLongCharacter(std::u16string_view s)
{
    if (s.size() >= 2) {
        char16_t hi = s[s.size() - 2], lo = s.back();
        // Joins the last two units only when they are a high and a low surrogate in that order:
        // 0xD83D and 0xDE00 give 0x1F600. A lone surrogate is returned unchanged by the fallback.
        if (hi >= 0xD800 && hi <= 0xDBFF && lo >= 0xDC00 && lo <= 0xDFFF)
            return (char32_t(hi - 0xD800) << 10) + (lo - 0xDC00) + 0x10000;
    }
    return lastCharacter(s);
}

std::u16string compactedString(std::u16string_view s)
{
    std::u16string out;
    for (char16_t c : s) {
        if (c == ' ')
            continue;
        // Capitals in ASCII and Latin-1 lie 32 below their small letters. 0xD7 is left out because
        // it is the multiplication sign, and adding 32 would turn it into the division sign.
        // Letters beyond Latin-1 keep their case.
        if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
            c = char16_t(c + 32);
        out += c;
    }
    return out;
}
