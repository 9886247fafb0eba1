/*
 * Reads an attributed string out of a typed stream archive in two passes. Parser walks the bytes
 * once and builds a flat table of classes and objects, in which objects refer to each other by
 * index; Reader then starts at the root object and turns the classes it knows into text, fonts,
 * colours and other attributes. The stream numbers its strings, and its classes and objects
 * together, in the order of first appearance, so the parser has to read everything in strict
 * order, whether Reader knows it or not. Damage found on the way is thrown as Failure and becomes
 * nullopt at the entry function.
 */
#include "platform/appkit/ArchivedText.h"

#include "platform/core/MacRoman.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace lv {

namespace {

// Tag bytes of the stream; any other byte is a small integer literal, and a reference
// number is an integer counted from kReferenceBase.
constexpr unsigned char kTagInt2 = 0x81;
constexpr unsigned char kTagInt4 = 0x82;
constexpr unsigned char kTagReal = 0x83;
constexpr unsigned char kTagNew = 0x84;
constexpr unsigned char kTagNil = 0x85;
constexpr unsigned char kTagEnd = 0x86;
// 0x92 read as a signed byte is -110, so bytes from here up are plain numbers; used as references,
// 0x92 is entry 0 and 0x93 is entry 1.
constexpr unsigned char kFirstLiteralAfterTags = 0x92;
constexpr std::int64_t kReferenceBase = -110;

constexpr int kMaxNesting = 48;         // objects within objects, types within types
constexpr int kMaxClassChain = 32;
constexpr std::size_t kMaxTableEntries = 1 << 16;
constexpr std::size_t kMaxTypeLength = 512;
constexpr std::size_t kMaxValues = 1 << 20;

// One decoded member. kind says which field holds the value; an object is held as a table index
// because the table moves in memory while it grows.
struct Value {
    enum Kind { Nil, Int, Real, Bytes, ByteArray, Object, Class } kind = Nil;
    std::int64_t i = 0;
    double d = 0;
    std::string bytes;
    std::size_t object = 0; // table index for Object and Class
};

// A class (its name first, then its superclasses' names) or an object of one.
struct Entry {
    bool isClass = false;
    std::vector<std::string> chain;
    std::vector<Value> values;

    // Compares with the superclasses too, so NSMutableAttributedString is accepted as
    // NSAttributedString when the archive lists that among its superclasses.
    bool is(std::string_view name) const
    {
        for (const std::string& n : chain)
            if (n == name)
                return true;
        return false;
    }
};

struct Failure {
    std::string why;
};

class Parser {
public:
    explicit Parser(std::string_view bytes)
        : m_in(bytes)
    {
    }

    // The root object's table index.
    std::size_t parse()
    {
        const unsigned char version = byte();
        if (version != 3 && version != 4)
            fail("not an archive: unknown stream version");
        const std::int64_t signatureLength = integer(byte());
        if (signatureLength != 11 || raw(11) != "streamtyped")
            fail("not an archive: no \"streamtyped\" signature");
        (void)integer(byte()); // the writing system's version: nothing depends on it
        std::vector<Value> top;
        // The whole stream is read although only the first value is used, so damage after the root
        // also rejects the archive.
        while (m_at < m_in.size())
            group(top, 0);
        if (top.empty() || top.front().kind != Value::Object)
            fail("the archive holds no object");
        return top.front().object;
    }

    const std::vector<Entry>& table() const { return m_table; }

private:
    [[noreturn]] static void fail(std::string why) { throw Failure { std::move(why) }; }

    unsigned char byte()
    {
        if (m_at >= m_in.size())
            fail("the archive is truncated");
        return static_cast<unsigned char>(m_in[m_at++]);
    }

    unsigned char peek()
    {
        if (m_at >= m_in.size())
            fail("the archive is truncated");
        return static_cast<unsigned char>(m_in[m_at]);
    }

    std::string_view raw(std::size_t n)
    {
        // Compared with what is left rather than as m_at + n, which could overflow for a huge n.
        if (n > m_in.size() - m_at)
            fail("the archive is truncated");
        const std::string_view s = m_in.substr(m_at, n);
        m_at += n;
        return s;
    }

    std::int64_t little(std::size_t n)
    {
        const std::string_view s = raw(n);
        std::uint64_t v = 0;
        for (std::size_t k = 0; k < n; ++k)
            v |= std::uint64_t(static_cast<unsigned char>(s[k])) << (8 * k);
        // Without this, the bytes FF FF would give 65535 instead of -1. The n < 8 test also avoids
        // a shift by 64, which is undefined.
        if (n < 8 && (v >> (8 * n - 1)) & 1)
            v |= ~std::uint64_t(0) << (8 * n); // sign extension
        return std::int64_t(v);
    }

    // The byte already read decides the size: 0x81 takes two more bytes, 0x82 takes four, and a
    // byte outside the tag range is the number itself. So 05 is 5, 95 is -107, and 81 00 01 is
    // 256.
    std::int64_t integer(unsigned char tag)
    {
        if (tag == kTagInt2)
            return little(2);
        if (tag == kTagInt4)
            return little(4);
        if (tag >= kTagReal && tag < kFirstLiteralAfterTags)
            fail("an integer holds a tag byte");
        return static_cast<signed char>(tag);
    }

    // A float or double may be written as an integer, so 12.0 can arrive as the single byte 0C;
    // only after the real tag do size bytes follow.
    double real(unsigned char tag, std::size_t size)
    {
        if (tag != kTagReal)
            return double(integer(tag));
        const std::string_view s = raw(size);
        if (size == 4) {
            float f;
            std::memcpy(&f, s.data(), 4);
            return f;
        }
        double d;
        std::memcpy(&d, s.data(), 8);
        return d;
    }

    // Turns a stored number into an index: 0x94 is -108, and -108 + 110 gives 2. count is the size
    // of the table meant, so only entries already read can be named.
    std::size_t reference(unsigned char tag, std::size_t count)
    {
        const std::int64_t n = integer(tag) - kReferenceBase;
        if (n < 0 || std::uint64_t(n) >= count)
            fail("a reference to nothing read before");
        return std::size_t(n);
    }

    std::size_t length()
    {
        const std::int64_t n = integer(byte());
        if (n < 0 || std::uint64_t(n) > m_in.size() - m_at)
            fail("a length runs past the end of the archive");
        return std::size_t(n);
    }

    // A string that is written once and referred to afterwards; nullopt for nil.
    std::optional<std::string> shared_string()
    {
        const unsigned char tag = byte();
        if (tag == kTagNil)
            return std::nullopt;
        if (tag == kTagNew) {
            std::string s(raw(length()));
            if (m_strings.size() >= kMaxTableEntries)
                fail("too many strings");
            // Each newly written string gets the next number, even when it repeats an earlier
            // text; leaving one out would shift all later references.
            m_strings.push_back(s);
            return s;
        }
        return m_strings[reference(tag, m_strings.size())];
    }

    void push_entry(Entry e)
    {
        if (m_table.size() >= kMaxTableEntries)
            fail("too many objects");
        m_table.push_back(std::move(e));
    }

    // A class with its superclasses; nullopt for nil.
    std::optional<std::size_t> class_entry(int chain)
    {
        if (chain > kMaxClassChain)
            fail("a class chain is too long");
        const unsigned char tag = byte();
        if (tag == kTagNil)
            return std::nullopt;
        if (tag != kTagNew) {
            const std::size_t n = reference(tag, m_table.size());
            if (!m_table[n].isClass)
                fail("a class reference names an object");
            return n;
        }
        std::optional<std::string> name = shared_string();
        if (!name || name->empty())
            fail("a class without a name");
        (void)integer(byte()); // class version
        // The class takes its number before its superclass is read. If NSMutableString, NSString
        // and NSObject are all new, their entries are n, n + 1 and n + 2, and the chain of n ends
        // up with all three names.
        const std::size_t index = m_table.size();
        push_entry(Entry { true, { *name }, {} });
        if (std::optional<std::size_t> super = class_entry(chain + 1)) {
            // A copy, because a malformed class may name itself as its superclass, and a vector
            // must not be inserted into itself. The entry is reached by index since the recursion
            // may have moved the table.
            std::vector<std::string> names = m_table[*super].chain;
            m_table[index].chain.insert(m_table[index].chain.end(), names.begin(), names.end());
        }
        return index;
    }

    Value object(int depth)
    {
        if (depth > kMaxNesting)
            fail("objects are nested too deeply");
        const unsigned char tag = byte();
        if (tag == kTagNil)
            return {};
        if (tag != kTagNew) {
            const std::size_t n = reference(tag, m_table.size());
            if (m_table[n].isClass)
                fail("an object reference names a class");
            return { Value::Object, 0, 0, {}, n };
        }
        const std::optional<std::size_t> cls = class_entry(0);
        if (!cls)
            fail("an object without a class");
        // The object is numbered after its class but before its members, so a member may refer
        // back to the object that holds it.
        const std::size_t index = m_table.size();
        push_entry(Entry { false, m_table[*cls].chain, {} });
        // Collected apart and moved in at the end: reading members can grow m_table, which would
        // leave a reference into it dangling.
        std::vector<Value> values;
        while (peek() != kTagEnd)
            group(values, depth + 1);
        ++m_at;
        m_table[index].values = std::move(values);
        return { Value::Object, 0, 0, {}, index };
    }

    // Where the type starting at `p` ends.
    static std::size_t type_end(const std::string& t, std::size_t p, int depth)
    {
        if (depth > kMaxNesting || p >= t.size())
            fail("a malformed type");
        switch (t[p]) {
        // For [12c] the digits end at index 3, the element type at 4 and the whole array at 5,
        // which is returned.
        case '[': {
            std::size_t q = p + 1;
            while (q < t.size() && t[q] >= '0' && t[q] <= '9')
                ++q;
            if (q == p + 1)
                fail("an array type without a count");
            q = type_end(t, q, depth + 1);
            if (q >= t.size() || t[q] != ']')
                fail("a malformed array type");
            return q + 1;
        }
        case '{': {
            std::size_t q = t.find('=', p);
            if (q == std::string::npos)
                fail("a malformed structure type");
            ++q;
            if (q < t.size() && t[q] == '}')
                fail("an empty structure");
            while (q < t.size() && t[q] != '}')
                q = type_end(t, q, depth + 1);
            if (q >= t.size())
                fail("a malformed structure type");
            return q + 1;
        }
        case 'c': case 'C': case 'B': case 's': case 'S': case 'i': case 'I': case 'l': case 'L':
        case 'q': case 'Q': case 'f': case 'd': case '@': case '#': case '*': case ':': case '%': case '+':
            return p + 1;
        default:
            fail("an unknown type");
        }
    }

    void add(std::vector<Value>& out, Value v)
    {
        if (++m_valueCount > kMaxValues)
            fail("too many values");
        out.push_back(std::move(v));
    }

    // Reads the value(s) of the type at `p` into `out`.
    void typed(const std::string& t, std::size_t p, std::vector<Value>& out, int depth)
    {
        if (depth > kMaxNesting)
            fail("values are nested too deeply");
        // Positions in t are used without bounds checks here because group has run type_end over
        // the same type first.
        switch (t[p]) {
        case 'c': case 'C': case 'B':
            // These are single raw bytes, not encoded integers: a byte 85 is data here, where
            // integer would refuse it as a tag.
            add(out, { Value::Int, t[p] == 'c' ? std::int64_t(static_cast<signed char>(byte())) : std::int64_t(byte()) });
            return;
        case 's': case 'S': case 'i': case 'I': case 'l': case 'L': case 'q': case 'Q':
            add(out, { Value::Int, integer(byte()) });
            return;
        case 'f':
        case 'd': {
            const double d = real(byte(), t[p] == 'f' ? 4 : 8);
            // The kind stays Real even when the stream wrote the number as an integer, so Reader
            // can tell sizes and colour parts from counts.
            add(out, { Value::Real, 0, d });
            return;
        }
        case '@':
            // Each object directly inside another adds two to the depth, one for its member group
            // and one here, so the limit of 48 allows 24 objects one within the other.
            add(out, object(depth + 1));
            return;
        case '#': {
            const std::optional<std::size_t> cls = class_entry(0);
            add(out, cls ? Value { Value::Class, 0, 0, {}, *cls } : Value {});
            return;
        }
        case '*': case ':': case '%': {
            std::optional<std::string> s = shared_string();
            add(out, s ? Value { Value::Bytes, 0, 0, std::move(*s) } : Value {});
            return;
        }
        case '+':
            // These bytes are written in place and get no number in the string table.
            add(out, { Value::Bytes, 0, 0, std::string(raw(length())) });
            return;
        case '[': {
            std::size_t q = p + 1;
            std::uint64_t count = 0;
            while (t[q] >= '0' && t[q] <= '9') {
                count = count * 10 + std::uint64_t(t[q++] - '0');
                if (count > m_in.size())
                    fail("an array longer than the archive");
            }
            // Byte arrays become one value holding their bytes; other arrays and structures are
            // flattened, their elements following each other in out.
            if (t[q] == 'c' || t[q] == 'C') {
                add(out, { Value::ByteArray, 0, 0, std::string(raw(std::size_t(count))) });
                return;
            }
            // Every element takes at least one byte, so the count is bounded by what is left.
            if (count > m_in.size() - m_at)
                fail("an array longer than the archive");
            for (std::uint64_t k = 0; k < count; ++k)
                typed(t, q, out, depth + 1);
            return;
        }
        case '{': {
            std::size_t q = t.find('=', p) + 1;
            while (t[q] != '}') {
                typed(t, q, out, depth + 1);
                q = type_end(t, q, depth + 1);
            }
            return;
        }
        default:
            fail("an unknown type");
        }
    }

    // One type string and the values it announces.
    void group(std::vector<Value>& out, int depth)
    {
        // A private copy: reading the values can add strings and move the table this one came
        // from.
        std::optional<std::string> type = shared_string();
        if (!type || type->empty() || type->size() > kMaxTypeLength)
            fail("a malformed type");
        // One string may hold several types: iI announces two integers, read one after the other.
        for (std::size_t p = 0; p < type->size();) {
            const std::size_t end = type_end(*type, p, 0);
            typed(*type, p, out, depth);
            p = end;
        }
    }

    std::string_view m_in;
    std::size_t m_at = 0;
    std::size_t m_valueCount = 0;
    std::vector<std::string> m_strings;
    std::vector<Entry> m_table;
};

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool valid_utf8(std::string_view s)
{
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = at(i);
        std::size_t n;
        unsigned char low = 0x80, high = 0xBF; // bounds of the second byte
        if (c < 0x80)
            n = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            n = 1;
        else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            if (c == 0xE0)
                low = 0xA0;
            // ED followed by A0 or more would give the surrogates from U+D800.
            if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            if (c == 0xF0)
                low = 0x90;
            // F4 8F BF BF is U+10FFFF, the last code point.
            if (c == 0xF4)
                high = 0x8F;
        } else
            return false;
        if (n > s.size() - i - 1)
            return false;
        if (n && (at(i + 1) < low || at(i + 1) > high))
            return false;
        for (std::size_t k = 2; k <= n; ++k)
            if ((at(i + k) >> 6) != 2)
                return false;
        i += n + 1;
    }
    return true;
}

// Reads what the archive holds, understanding only the classes named here.
class Reader {
public:
    explicit Reader(const std::vector<Entry>& table)
        : m_table(table)
    {
    }

    NSAttributedString attributed_string(std::size_t root)
    {
        const Entry& e = m_table[root];
        if (!e.is("NSAttributedString"))
            fail("the archive holds no attributed string");
        if (e.values.empty())
            fail("an attributed string without its string");
        std::optional<std::u16string> text = string_of(e.values[0]);
        if (!text)
            fail("an attributed string without its string");
        NSAttributedString result(*text);
        std::vector<TextAttributes> dictionaries;
        // Run lengths count UTF-16 units. The check in the loop keeps at from exceeding total, so
        // total - at cannot wrap.
        const std::uint64_t total = text->size();
        std::uint64_t at = 0;
        // Each run is an index and a length, followed by a dictionary the first time that index
        // appears. For a text of 5 units, the values 1 3 A 2 1 B 1 1 give A to units 0 to 2, B to
        // unit 3 and A again to unit 4.
        for (std::size_t k = 1; k < e.values.size();) {
            if (k + 1 >= e.values.size() || e.values[k].kind != Value::Int || e.values[k + 1].kind != Value::Int)
                fail("a malformed run of attributes");
            const std::int64_t index = e.values[k].i;
            const std::int64_t length = e.values[k + 1].i;
            k += 2;
            if (length < 0 || std::uint64_t(length) > total - at)
                fail("attribute runs past the end of the string");
            // Indexes count from 1 and new ones must come in order: after two dictionaries only 3
            // may introduce another.
            if (index == std::int64_t(dictionaries.size()) + 1) {
                if (k >= e.values.size())
                    fail("a run without its attributes");
                dictionaries.push_back(attributes_of(e.values[k++]));
            } else if (index < 1 || index > std::int64_t(dictionaries.size())) {
                fail("a run names attributes not read before");
            }
            // An empty run may still have brought in a dictionary that later runs use.
            if (length > 0)
                result.setAttributes(dictionaries[std::size_t(index - 1)], { UInt32(at), UInt32(length) });
            at += std::uint64_t(length);
        }
        // No runs at all is allowed and gives plain text; otherwise the lengths must add up
        // exactly.
        if (!dictionaries.empty() && at != total)
            fail("the attribute runs do not cover the string");
        return result;
    }

private:
    [[noreturn]] static void fail(std::string why) { throw Failure { std::move(why) }; }

    const Entry* object_of(const Value& v) const
    {
        return v.kind == Value::Object ? &m_table[v.object] : nullptr;
    }

    std::optional<std::u16string> string_of(const Value& v) const
    {
        const Entry* e = object_of(v);
        if (!e || !e->is("NSString"))
            return std::nullopt;
        for (const Value& part : e->values) {
            if (part.kind == Value::Bytes) {
                // UTF-16 has at most one unit per UTF-8 byte, so this bound also keeps run
                // positions within UInt32.
                if (!valid_utf8(part.bytes) || part.bytes.size() > 0x3FFFFFFF)
                    fail("a string that is not UTF-8");
                return utf8_to_utf16(part.bytes);
            }
        }
        return std::u16string();
    }

    static std::optional<double> first_real(const Entry& e)
    {
        for (const Value& v : e.values)
            if (v.kind == Value::Real && std::isfinite(v.d))
                return v.d;
        return std::nullopt;
    }

    // Takes the first usable name, held either as bytes or as a string object, and the first
    // finite real as the size. A missing name, or a size that is not above 0 and at most 10000,
    // only leaves the attribute unset.
    std::optional<NSFont> font_of(const Entry& e) const
    {
        std::string name;
        for (const Value& v : e.values) {
            if (v.kind == Value::Bytes && !v.bytes.empty() && valid_utf8(v.bytes)) {
                name = v.bytes;
                break;
            }
            if (std::optional<std::u16string> s = string_of(v)) {
                name = utf16_to_utf8(*s);
                break;
            }
        }
        const std::optional<double> size = first_real(e);
        if (name.empty() || !size || *size <= 0 || *size > 10000)
            return std::nullopt;
        return NSFont::named(name, *size);
    }

    // The number of reals selects the form: one is grey, two grey with alpha, three RGB, four or
    // more RGB with alpha. So 0.5 and 0.25 give a mid grey at a quarter opacity.
    static std::optional<NSColor> color_of(const Entry& e)
    {
        std::vector<double> c;
        for (const Value& v : e.values) {
            if (v.kind != Value::Real)
                continue;
            if (!std::isfinite(v.d))
                return std::nullopt;
            c.push_back(std::clamp(v.d, 0.0, 1.0));
        }
        if (c.size() >= 3)
            return NSColor { c[0], c[1], c[2], c.size() >= 4 ? c[3] : 1.0 };
        if (!c.empty())
            return NSColor { c[0], c[0], c[0], c.size() == 2 ? c[1] : 1.0 };
        return std::nullopt;
    }

    static std::optional<NSParagraphStyle> paragraph_style_of(const Entry& e)
    {
        for (const Value& v : e.values) {
            if (v.kind == Value::Int) {
                if (v.i < NSLeftTextAlignment || v.i > NSNaturalTextAlignment)
                    return std::nullopt;
                NSParagraphStyle style;
                style.alignment = SInt32(v.i);
                return style;
            }
        }
        return std::nullopt;
    }

    static std::optional<double> number_of(const Entry& e)
    {
        if (!e.is("NSNumber") && !e.is("NSValue"))
            return std::nullopt;
        // A later number replaces an earlier one, so the last usable one wins.
        std::optional<double> n;
        for (const Value& v : e.values) {
            if (v.kind == Value::Int)
                n = double(v.i);
            else if (v.kind == Value::Real && std::isfinite(v.d))
                n = v.d;
        }
        return n;
    }

    TextAttributes attributes_of(const Value& v) const
    {
        const Entry* dict = object_of(v);
        if (!dict || !dict->is("NSDictionary") || dict->values.empty() || dict->values[0].kind != Value::Int)
            fail("a run whose attributes are not a dictionary");
        const std::int64_t count = dict->values[0].i;
        // After the count come keys and values in turn: a count of 2 needs 5 values, with the
        // second pair at 3 and 4.
        if (count < 0 || std::uint64_t(count) * 2 + 1 != dict->values.size())
            fail("a dictionary whose count does not match its entries");
        TextAttributes a;
        for (std::int64_t k = 0; k < count; ++k) {
            std::optional<std::u16string> key = string_of(dict->values[std::size_t(1 + 2 * k)]);
            if (!key)
                fail("a dictionary key that is not a string");
            const Entry* value = object_of(dict->values[std::size_t(2 + 2 * k)]);
            if (!value)
                continue;
            const std::string name = utf16_to_utf8(*key);
            // A font, colour or paragraph style of the wrong class, like an unknown name starting
            // with NS, falls through to the last test and is dropped.
            if (name == "NSFont" && value->is("NSFont"))
                a.font = font_of(*value);
            else if (name == "NSColor" && value->is("NSColor"))
                a.foregroundColor = color_of(*value);
            else if (name == "NSParagraphStyle" && value->is("NSParagraphStyle"))
                a.paragraphStyle = paragraph_style_of(*value);
            else if (name == "NSKern")
                a.kern = number_of(*value);
            else if (name == "NSBaselineOffset")
                a.baselineOffset = number_of(*value);
            else if (name == "NSExpansion")
                a.expansion = number_of(*value);
            else if (!name.starts_with("NS"))
                program_attribute(a, name, *value);
        }
        return a;
    }

    // The program's own attribute objects hold their record as one byte array.
    static void program_attribute(TextAttributes& a, const std::string& name, const Entry& value)
    {
        const Value* bytes = nullptr;
        // Exactly one byte array is accepted, with integers allowed beside it; a second array or
        // another kind of value leaves the attribute out.
        for (const Value& v : value.values) {
            if (v.kind == Value::ByteArray) {
                if (bytes)
                    return;
                bytes = &v;
            } else if (v.kind != Value::Int) {
                return;
            }
        }
        if (bytes)
            a.program[name] = bytes->bytes;
    }

    // Borrowed from the parser, which must outlive the reader.
    const std::vector<Entry>& m_table;
};

}

std::optional<NSAttributedString> attributed_string_from_archive(std::string_view bytes, std::string* error)
{
    try {
        Parser parser(bytes);
        const std::size_t root = parser.parse();
        return Reader(parser.table()).attributed_string(root);
    } catch (const Failure& f) {
        // error may be null, and it is written only on failure.
        if (error)
            *error = f.why;
        return std::nullopt;
    }
}

}
