/*
 * Turns attributed text into RTF or a flat RTFD container, and back. Writing builds the body
 * first, gathering the fonts and colours it uses, then puts the header before it. Reading goes
 * through Reader: parse() walks the bytes, control() splits off control words, word_() changes the
 * current State, and text_char() gathers a run that flush() appends to the result. Groups save and
 * restore State on a stack, while the tables, pending attributes and first error belong to the
 * Reader, so one Reader serves one document. RTFD wraps the RTF and its attached files with a
 * checksum.
 */
#include "platform/appkit/RTFCodec.h"

#include "platform/appkit/TextAttachment.h"

#include "platform/core/MacRoman.h"
#include "platform/fonts/FontRegistry.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace lv {
namespace {

constexpr int kMaxDepth = 100;
constexpr std::size_t kMaxTableEntries = 4096;
constexpr std::size_t kMaxNameLength = 255;
// One more than the attachments, for the TXT.rtf entry that holds the text itself.
constexpr std::size_t kMaxRTFDEntries = kMaxAttachments + 1;
constexpr char kRTFDMagic[8] = { 'L', 'V', 'R', 'T', 'F', 'D', '0', '1' };

// ---- writing ----

long twips(double points) { return std::lround(points * 20); }
// RTF counts font sizes and baseline shifts in half-points and lengths in twips, twentieths of a
// point: 12.5 points is 25 as a font size and 250 as a length.
long half_points(double points) { return std::lround(points * 2); }

std::string number(double v)
{
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, v); // locale-independent, shortest round trip
    return std::string(buf, r.ptr);
}

std::string hex_bytes(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Each branch puts the high bits in the lead byte and six bits in each following byte: U+00E9
// becomes C3 A9, and U+201C becomes E2 80 9C.
void append_utf8(std::string& out, char32_t c)
{
    if (c >= 0x10000) {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The paragraph control words, written and read through the same tables: the alignment
// words by alignment value, and the measures that are one word in twips each.
constexpr const char* kAlignmentWords[] = { "ql", "qr", "qc", "qj", "qnatural" };

// Ties a control word to the style field it carries. Writer and reader loop over the same rows, so
// a row added to the table is both written and read.
struct MeasureWord {
    const char* word;
    double NSParagraphStyle::*field;
};
constexpr MeasureWord kMeasureWords[] = {
    { "li", &NSParagraphStyle::headIndent },
    { "sb", &NSParagraphStyle::paragraphSpacingBefore },
    { "sa", &NSParagraphStyle::paragraphSpacing },
    { "slleading", &NSParagraphStyle::lineSpacing },
    { "slminimum", &NSParagraphStyle::minimumLineHeight },
    { "slmaximum", &NSParagraphStyle::maximumLineHeight },
};

void write_word(std::string& out, const char* word, double points)
{
    out += '\\';
    out += word;
    out += std::to_string(twips(points));
}

// Zero measures write no word. A head indent of 36 with a first line at 18 gives \li720\fi-360,
// and a tail indent of -36 gives \ri720. The caller must have written \pard before, so that
// nothing of the previous paragraph remains.
void write_paragraph_style(std::string& out, const NSParagraphStyle& p)
{
    out += '\\';
    // An alignment outside the table is written as natural, the last word.
    out += kAlignmentWords[(p.alignment >= 0 && p.alignment <= 4) ? p.alignment : 4];
    for (const MeasureWord& m : kMeasureWords)
        if (p.*m.field)
            write_word(out, m.word, p.*m.field);
    // The first line's indent is stored relative to the others; a tail indent counts from
    // the trailing edge when negative ("ri") and from the leading edge otherwise.
    if (p.firstLineHeadIndent != p.headIndent)
        write_word(out, "fi", p.firstLineHeadIndent - p.headIndent);
    if (p.tailIndent < 0)
        write_word(out, "ri", -p.tailIndent);
    else if (p.tailIndent > 0)
        write_word(out, "lvtail", p.tailIndent);
    for (double t : p.tabStops)
        write_word(out, "tx", t);
}

void write_text(std::string& out, std::u16string_view s)
{
    for (char16_t c : s) {
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += char(c);
        } else if (c == u'\n') {
            out += "\\par\n";
        } else if (c == u'\r') {
            // \lvcr tells the reader that the break it precedes was a carriage return; a reader
            // that does not know the word still sees a paragraph break.
            out += "\\lvcr\\par\n";
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c == 0x2028) {
            out += "\\line ";
        } else if (c >= 32 && c < 127) {
            out += char(c);
        } else {
            // RTF's number is a signed 16-bit one: U+201C is written as 8220, U+FFFC as -4. The
            // space ends the word, so that a digit following in the text is not taken into the
            // number.
            out += "\\u" + std::to_string(SInt16(c)) + ' ';
        }
    }
}

// ---- reading ----

struct State {
    int font = -1;         // font table number; -1: no font
    int size = 24;         // half-points
    int color = 0;         // colour table index; 0: automatic
    // Empty means that the document has not said, which differs from an explicit zero: only a set
    // value becomes an attribute.
    std::optional<int> kernTwips;
    std::optional<int> rise; // half-points, up
    std::optional<double> expansion;
    // Private attributes by name, with their raw bytes. Like the rest of the state they are copied
    // at each opening brace and forgotten at its close.
    std::map<std::string, std::string> program;
    int uc = 1;
    // Set by \lvcr and used up by the next paragraph break.
    bool crNext = false;
    // Paragraph properties.
    bool para = false;
    NSParagraphStyle style;
    // Kept apart from the style because it is relative to headIndent, which a later \li may still
    // change; apply_paragraph() adds the two.
    int firstIndentTwips = 0;
    // Where the group's characters go. Nested groups inherit it, so a skipped destination stays
    // skipped down to its closing brace.
    enum Destination { Text, FontTable, ColorTable, Skip, ProgramAttribute, Expansion, Attachment, DocumentValue } dest = Text;
};

// Reads one document from a view that must outlive it. read() moves the text out and the members
// are not reset, so it can be called once. `files` may be null, which means bare RTF without
// attachments.
class Reader {
public:
    explicit Reader(std::string_view in, const AttachmentSource* files = nullptr) : m_in(in), m_files(files) { }

    std::optional<NSAttributedString> read(std::string* error)
    {
        if (m_in.substr(0, 5) != "{\\rtf") {
            fail("not RTF");
        } else {
            parse();
            finish();
        }
        if (!m_error.empty()) {
            if (error)
                *error = m_error;
            return std::nullopt;
        }
        return std::move(m_out);
    }

    const docformat::DocumentAttributes& attributes() const { return m_doc; }

private:
    // Only records the error, and the first one wins. Nothing is thrown: callers must return at
    // once, and parse() stops at its next turn.
    void fail(const std::string& why)
    {
        if (m_error.empty())
            m_error = why;
    }

    // The loop ends on the first error, and a document is complete only when the brace that opened
    // it has been closed. The depth limit bounds the stack, since each level holds a full copy of
    // the state.
    void parse()
    {
        std::vector<State> stack;
        State st;
        bool closed = false;
        bool ignorableNext = false;
        while (m_pos < m_in.size() && m_error.empty()) {
            const char c = m_in[m_pos];
            // Once the outer group is closed, only spaces, line ends and zero bytes may follow.
            if (closed) {
                if (c != ' ' && c != '\r' && c != '\n' && c != '\0')
                    fail("data after the end of the document");
                ++m_pos;
                continue;
            }
            if (c == '{') {
                ++m_pos;
                if (stack.size() >= std::size_t(kMaxDepth))
                    return fail("groups nested too deeply");
                // Closes the current run, because the new group may change properties before its
                // first character.
                flush(st);
                stack.push_back(st);
                // A destination group starts fresh for table entries.
                continue;
            }
            if (c == '}') {
                ++m_pos;
                if (stack.empty())
                    return fail("unbalanced group");
                // The group must be finished while its own destination is still in `st`; restoring
                // first would lose which table or attribute the gathered name belongs to.
                end_group(st);
                flush(st);
                st = stack.back();
                stack.pop_back();
                if (stack.empty())
                    closed = true;
                continue;
            }
            if (c == '\\') {
                control(st, stack, ignorableNext);
                continue;
            }
            ++m_pos;
            // Raw line ends only wrap the RTF source; a break in the text is written as \par.
            if (c == '\r' || c == '\n')
                continue;
            if (stack.empty())
                return fail("text outside the document group");
            byte_char(st, static_cast<unsigned char>(c));
        }
        if (m_error.empty() && !closed)
            fail("truncated document");
    }

    // Reads one control symbol or control word from the backslash on. Symbols are a single
    // character and take no parameter; a word is letters, an optional signed number and an
    // optional space.
    void control(State& st, std::vector<State>& stack, bool& ignorableNext)
    {
        ++m_pos; // the backslash
        if (m_pos >= m_in.size())
            return fail("truncated control word");
        const char c = m_in[m_pos];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
            ++m_pos;
            switch (c) {
            case '\\':
            case '{':
            case '}':
                return text_char(st, char16_t(c));
            case '~':
                return text_char(st, 0xA0);
            case '_':
                return text_char(st, 0x2011);
            case '-':
                return; // optional hyphen
            case '*':
                // The mark stays until the next control word takes it, so in "{\*\lvattr" it
                // reaches lvattr.
                ignorableNext = true;
                return;
            case '\n':
            case '\r':
                return paragraph_break(st);
            case '\'': {
                if (m_pos + 2 > m_in.size())
                    return fail("truncated hex character");
                int v = 0;
                for (int i = 0; i < 2; ++i) {
                    const char h = m_in[m_pos++];
                    const int d = (h >= '0' && h <= '9') ? h - '0' : (h >= 'a' && h <= 'f') ? h - 'a' + 10 : (h >= 'A' && h <= 'F') ? h - 'A' + 10 : -1;
                    if (d < 0)
                        return fail("bad hex character");
                    v = v * 16 + d;
                }
                if (m_skip > 0) {
                    --m_skip;
                    return;
                }
                return byte_char(st, static_cast<unsigned char>(v), true);
            }
            default:
                return; // other control symbols carry nothing we keep
            }
        }
        std::size_t start = m_pos;
        while (m_pos < m_in.size() && ((m_in[m_pos] >= 'a' && m_in[m_pos] <= 'z') || (m_in[m_pos] >= 'A' && m_in[m_pos] <= 'Z')))
            ++m_pos;
        if (m_pos - start > 32)
            return fail("control word too long");
        const std::string word(m_in.substr(start, m_pos - start));
        bool hasParam = false;
        long param = 0;
        if (m_pos < m_in.size() && (m_in[m_pos] == '-' || (m_in[m_pos] >= '0' && m_in[m_pos] <= '9'))) {
            const bool negative = m_in[m_pos] == '-';
            if (negative)
                ++m_pos;
            std::size_t digits = 0;
            while (m_pos < m_in.size() && m_in[m_pos] >= '0' && m_in[m_pos] <= '9') {
                if (++digits > 10)
                    return fail("number too long");
                param = param * 10 + (m_in[m_pos++] - '0');
            }
            if (digits == 0)
                return fail("missing number");
            if (param > 2147483647L)
                return fail("number out of range");
            param = negative ? -param : param;
            hasParam = true;
        }
        // One space belongs to the control word and ends it; a second one is text. A word that
        // runs into the end of the input is an error, since the closing brace is still to come.
        if (m_pos < m_in.size() && m_in[m_pos] == ' ')
            ++m_pos;
        else if (m_pos >= m_in.size())
            return fail("truncated control word");
        const bool ignorable = ignorableNext;
        ignorableNext = false;
        word_(st, stack, word, hasParam, param, ignorable);
    }

    // Applies a control word to the state. The destination is looked at first, so inside a table
    // or an attribute only that destination's few words count. In text, the destination words come
    // next, then character properties, then document and paragraph words. An unknown word falls
    // through all of them without effect.
    void word_(State& st, std::vector<State>& stack, const std::string& w, bool hasParam, long p, bool ignorable)
    {
        if (st.dest == State::Skip)
            return;
        if (w == "bin")
            return fail("binary data is not accepted");
        if (st.dest == State::FontTable) {
            if (w == "f" && hasParam) {
                if (p < 0 || p > 65535)
                    return fail("font number out of range");
                // Only remembered here; font_entry() files the name under this number when the
                // name is complete.
                m_tableFont = int(p);
            }
            return;
        }
        if (st.dest == State::ColorTable) {
            // A colour word without a number has p = 0. Larger values are held at 255, so \red300
            // gives 1.0.
            const int v = int(std::clamp<long>(p, 0, 255));
            if (w == "red")
                m_color.red = v / 255.0;
            else if (w == "green")
                m_color.green = v / 255.0;
            else if (w == "blue")
                m_color.blue = v / 255.0;
            return;
        }
        if (st.dest == State::Attachment) {
            if (w == "u" && hasParam && p >= -32768 && p <= 65535)
                text_char(st, char16_t(p < 0 ? p + 65536 : p));
            return;
        }
        if (st.dest != State::Text)
            return;
        // Destinations.
        if (w == "fonttbl") {
            // Changing `dest` affects the current group alone, as the closing brace brings the
            // outer state back. m_name is cleared because the destinations share it.
            st.dest = State::FontTable;
            m_tableFont = -1;
            m_name.clear();
            return;
        }
        if (w == "colortbl") {
            st.dest = State::ColorTable;
            m_color = NSColor {};
            m_colorSet = false;
            return;
        }
        if (ignorable && w == "lvattr") {
            st.dest = State::ProgramAttribute;
            m_name.clear();
            return;
        }
        if (w == "NeXTGraphic" && m_files) {
            // An attached file of the package: its name, then the character that stands
            // for it after the group. Bare RTF has no files: the group is skipped.
            st.dest = State::Attachment;
            m_name.clear();
            return;
        }
        if (ignorable && w == "lvexpansion") {
            st.dest = State::Expansion;
            m_name.clear();
            return;
        }
        if (ignorable && (w == "lvhyphenation" || w == "lvreadonly" || w == "lvbackground")) {
            st.dest = State::DocumentValue;
            m_documentWord = w;
            m_name.clear();
            return;
        }
        static const char* const skipped[] = { "info", "stylesheet", "pict", "object", "header", "footer", "headerl",
            "headerr", "footerl", "footerr", "footnote", "field", "fldinst", "listtable", "listoverridetable",
            "expandedcolortbl", "generator", "themedata", "colorschememapping", "latentstyles", "datastore", "xmlnstbl",
            "rsidtbl", "NeXTGraphic", "shp", "nonshppict" };
        // The mark \* means that a reader may ignore the whole group when it does not know the
        // word. The known ones have been taken above, so this test must come after them.
        if (ignorable) {
            st.dest = State::Skip;
            return;
        }
        for (const char* s : skipped)
            if (w == s) {
                st.dest = State::Skip;
                return;
            }
        // Clamps instead of failing, so an extreme number in a file still gives a usable property:
        // \fs0 becomes 1.
        const auto pint = [&](long lo, long hi) { return int(std::clamp(p, lo, hi)); };
        if (w == "par")
            paragraph_break(st);
        else if (w == "line")
            text_char(st, 0x2028);
        else if (w == "tab")
            text_char(st, u'\t');
        else if (w == "lvcr")
            st.crNext = true;
        else if (w == "u" && hasParam) {
            if (p < -32768 || p > 65535)
                return fail("character out of range");
            // The character goes in before m_skip is set; the other way round it would itself be
            // dropped as a fallback. A negative number is brought back to the unsigned range: -4 +
            // 65536 is 65532, U+FFFC.
            text_char(st, char16_t(p < 0 ? p + 65536 : p));
            m_skip = st.uc;
        } else if (w == "uc" && hasParam)
            st.uc = pint(0, 8);
        else if (w == "mac")
            m_mac = true;
        else if (w == "ansi")
            m_mac = false;
        else if (w == "plain") {
            // Each property change closes the run first: a run takes the state of its last
            // character, so text before the change would otherwise get the new property too.
            flush(st);
            // Back to the defaults of State, private attributes included; paragraph properties are
            // kept, as they belong to \pard.
            st.font = -1, st.size = 24, st.color = 0, st.kernTwips.reset(), st.rise.reset(), st.expansion.reset();
            st.program.clear();
        } else if (w == "f" && hasParam) {
            flush(st);
            st.font = pint(0, 65535);
        } else if (w == "fs" && hasParam) {
            flush(st);
            st.size = pint(1, 20000);
        } else if (w == "cf" && hasParam) {
            flush(st);
            st.color = pint(0, 65535);
        } else if (w == "expndtw" && hasParam) {
            flush(st);
            st.kernTwips = pint(-200000, 200000);
        } else if (w == "up" && hasParam) {
            flush(st);
            st.rise = pint(-20000, 20000);
        } else if (w == "dn" && hasParam) {
            flush(st);
            st.rise = -pint(-20000, 20000);
        } else if (w == "pard") {
            flush(st);
            // With `para` off, a paragraph that sets no property of its own gets no paragraph
            // style.
            st.para = false;
            st.style = NSParagraphStyle {};
            st.firstIndentTwips = 0;
        } else if (!document_word(w, hasParam, p)) {
            paragraph_word(st, w, hasParam, p);
        }
        (void)stack;
    }

    // The document's paper, margins and view among the header's words; false for any other
    // word. Sizes and margins below zero are left absent.
    bool document_word(const std::string& w, bool hasParam, long p)
    {
        if (!hasParam)
            return false;
        static const std::pair<const char*, std::optional<double> docformat::DocumentAttributes::*> kMargins[] = {
            { "margl", &docformat::DocumentAttributes::leftMargin }, { "margr", &docformat::DocumentAttributes::rightMargin },
            { "margt", &docformat::DocumentAttributes::topMargin }, { "margb", &docformat::DocumentAttributes::bottomMargin } };
        const std::optional<double> pts = p >= 0 ? std::optional<double>(p / 20.0) : std::nullopt;
        for (const auto& [word, field] : kMargins)
            if (w == word) {
                m_doc.*field = pts;
                return true;
            }
        static const std::pair<const char*, int> kSizes[] = { { "paperw", 0 }, { "paperh", 1 }, { "vieww", 2 }, { "viewh", 3 } };
        for (const auto& [word, slot] : kSizes)
            if (w == word) {
                // Only stored here, since width and height are separate words that may come in
                // either order; finish() joins them.
                m_sizes[std::size_t(slot)] = pts.value_or(0);
                return true;
            }
        if (w == "viewscale") {
            m_doc.viewZoom = p > 0 ? std::optional<double>(p) : std::nullopt;
            return true;
        }
        if (w == "hyphauto") {
            // Kept aside because an exact factor in \lvhyphenation takes precedence, wherever it
            // stands in the document.
            m_hyphenateAuto = p;
            return true;
        }
        return false;
    }

    // The value of an ignorable document group ("F", "N" or "R G B A").
    void document_value()
    {
        std::vector<double> values;
        const char* c = m_name.data();
        const char* end = c + m_name.size();
        // Up to five numbers are read, one more than the longest value has, so that a group with
        // too many fails the size tests below instead of being cut to fit.
        while (c < end && values.size() < 5) {
            while (c < end && (*c == ' ' || *c == '\n' || *c == '\r'))
                ++c;
            if (c == end)
                break;
            double v = 0;
            const auto r = std::from_chars(c, end, v);
            if (r.ec != std::errc() || !std::isfinite(v))
                return;
            values.push_back(v);
            c = r.ptr;
        }
        // A value out of range leaves its attribute unset and does not fail the document. The
        // bound on the read-only number keeps the conversion to int in range.
        if (m_documentWord == "lvhyphenation" && values.size() == 1 && values[0] >= 0 && values[0] <= 1)
            m_doc.hyphenationFactor = values[0];
        else if (m_documentWord == "lvreadonly" && values.size() == 1 && std::fabs(values[0]) < 1e9)
            m_doc.readOnly = int(values[0]);
        else if (m_documentWord == "lvbackground" && values.size() == 4
            && std::all_of(values.begin(), values.end(), [](double v) { return v >= 0 && v <= 1; }))
            m_doc.backgroundColor = NSColor { values[0], values[1], values[2], values[3] };
        m_name.clear();
    }

    void paragraph_word(State& st, const std::string& w, bool hasParam, long p)
    {
        // The limit of 2000000 twips is 100000 points, either way.
        const double pts = double(std::clamp(p, -2000000L, 2000000L)) / 20.0;
        // The common frame of a property change: close the run, note that the paragraph has
        // properties, then set the one.
        auto set = [&](auto f) {
            flush(st);
            st.para = true;
            f();
        };
        for (std::size_t a = 0; a < std::size(kAlignmentWords); ++a)
            if (w == kAlignmentWords[a])
                return set([&] { st.style.alignment = SInt32(a); });
        if (!hasParam)
            return;
        for (const MeasureWord& m : kMeasureWords)
            if (w == m.word)
                return set([&] { st.style.*m.field = pts; });
        if (w == "fi")
            set([&] { st.firstIndentTwips = int(std::clamp(p, -2000000L, 2000000L)); });
        else if (w == "ri")
            set([&] { st.style.tailIndent = -pts; });
        else if (w == "lvtail")
            set([&] { st.style.tailIndent = pts; });
        else if (w == "tx") {
            // Tab stops add up until the next \pard, so their number is bounded here.
            if (st.style.tabStops.size() >= 256)
                return fail("too many tab stops");
            set([&] { st.style.tabStops.push_back(pts); });
        }
    }

    // Completes what the group's characters gathered in m_name. Attributes and attachments are
    // only made pending: they apply to the text that follows in the enclosing group, which
    // text_char() handles.
    void end_group(State& st)
    {
        switch (st.dest) {
        case State::FontTable:
            // Takes a last font name that had no semicolon before the brace.
            if (!m_name.empty())
                font_entry();
            break;
        case State::ProgramAttribute: {
            // "NAME HEX" of the enclosing group's text.
            const auto space = m_name.find(' ');
            const std::string name = m_name.substr(0, space);
            // A name without a space has an empty value. The writer produces this form with two
            // lower-case digits for each byte, so "0a" is one byte of value 10; capitals and an
            // odd count are refused.
            const std::string hex = space == std::string::npos ? std::string() : m_name.substr(space + 1);
            std::string bytes;
            if (name.empty() || name.size() > kMaxNameLength || hex.size() % 2)
                return fail("bad program attribute");
            for (std::size_t i = 0; i < hex.size(); i += 2) {
                int v = 0;
                for (int k = 0; k < 2; ++k) {
                    const char h = hex[i + std::size_t(k)];
                    const int d = (h >= '0' && h <= '9') ? h - '0' : (h >= 'a' && h <= 'f') ? h - 'a' + 10 : -1;
                    if (d < 0)
                        return fail("bad program attribute");
                    v = v * 16 + d;
                }
                bytes += char(v);
            }
            // Attachments come only from a package's files, never from bytes in the text.
            if (name != kAttachmentAttribute)
                m_pendingProgram[name] = std::move(bytes);
            break;
        }
        case State::Attachment:
            return attachment_entry();
        case State::DocumentValue:
            return document_value();
        case State::Expansion: {
            double v = 0;
            auto r = std::from_chars(m_name.data(), m_name.data() + m_name.size(), v);
            if (r.ec != std::errc() || !std::isfinite(v) || std::fabs(v) > 10)
                return fail("bad expansion");
            m_pendingExpansion = v;
            break;
        }
        default:
            break;
        }
    }

    // Looks up the file that a \NeXTGraphic group names and holds it until the character that
    // stands for it. This destination is entered only when m_files is set, so the call through it
    // needs no test.
    void attachment_entry()
    {
        // The writer puts a space between the name and \width, and that space arrives here as part
        // of the name.
        while (!m_name.empty() && (m_name.back() == ' ' || m_name.back() == '\n' || m_name.back() == '\r'))
            m_name.pop_back();
        while (!m_name.empty() && m_name.front() == ' ')
            m_name.erase(0, 1);
        if (!is_safe_attachment_name(m_name))
            return fail("The text names the attached file \u201c" + m_name.substr(0, kMaxNameLength)
                + "\u201d, which lies outside the package.");
        // Counts the references, not the different files, so naming one file many times also
        // reaches the limit.
        if (++m_attachments > kMaxAttachments)
            return fail("The text has too many attached files.");
        std::string why;
        std::optional<std::string> bytes = (*m_files)(m_name, &why);
        if (!bytes)
            return fail(why.empty() ? "The attached file \u201c" + m_name + "\u201d is missing." : why);
        m_pendingAttachment = NSFileWrapper { m_name, std::move(*bytes) };
        m_name.clear();
    }

    // Files the gathered name under the last \f number. Without a number or a name nothing is
    // stored, and a number given again takes the later name.
    void font_entry()
    {
        std::string name = m_name;
        while (!name.empty() && (name.back() == ';' || name.back() == ' '))
            name.pop_back();
        while (!name.empty() && name.front() == ' ')
            name.erase(0, 1);
        if (m_tableFont >= 0 && !name.empty()) {
            if (m_fonts.size() >= kMaxTableEntries)
                return fail("font table too large");
            m_fonts[m_tableFont] = name;
        }
        // Cleared so that a following name without its own \f is dropped and does not replace this
        // one.
        m_tableFont = -1;
        m_name.clear();
    }

    // Routes a byte of the source: tables and attributes gather it raw, while text and attachment
    // names turn it into a character by the document's character set. text_char() sends ASCII back
    // here for the gathering destinations, and those branches do not call it again.
    void byte_char(State& st, unsigned char b, bool escaped = false)
    {
        if (st.dest == State::FontTable) {
            if (m_name.size() > kMaxNameLength)
                return fail("font name too long");
            m_name += char(b);
            if (b == ';')
                font_entry();
            return;
        }
        if (st.dest == State::ColorTable) {
            // A semicolon ends an entry, even an empty one. "{\colortbl;\red255..." therefore
            // stores a default colour at index 0 and the red at index 1, which is the number \cf1
            // means.
            if (b == ';') {
                if (m_colors.size() >= kMaxTableEntries)
                    return fail("colour table too large");
                m_colors.push_back(m_color);
                m_color = NSColor {};
            }
            return;
        }
        if (st.dest == State::ProgramAttribute || st.dest == State::Expansion || st.dest == State::DocumentValue) {
            // The limit is on the hex digits, a little over a million of them, so a private
            // attribute holds about half as many bytes.
            if (m_name.size() > 1 << 20)
                return fail("program attribute too long");
            m_name += char(b);
            return;
        }
        if (st.dest != State::Text && st.dest != State::Attachment)
            return;
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        // ASCII is the same in both character sets. Above it, \mac selects Mac Roman; otherwise
        // the bytes are Windows Latin 1, where 0x80 to 0x9F need the table and 0xE9 is U+00E9
        // directly.
        if (b < 0x80)
            return text_char(st, char16_t(b));
        if (m_mac)
            return text_char(st, char16_t(mac_roman_to_unicode(b)));
        static const char16_t cp1252[32] = { 0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
            0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178 };
        text_char(st, b < 0xA0 ? cp1252[b - 0x80] : char16_t(b));
        (void)escaped;
    }

    // Takes one UTF-16 unit for the current destination. For text the order matters: fallbacks are
    // dropped first, then a waiting attachment is placed, then waiting attributes enter the state,
    // and only then does the character join the run.
    void text_char(State& st, char16_t c)
    {
        if (st.dest == State::Attachment) {
            if (m_name.size() > kMaxNameLength * 4)
                return fail("The name of an attached file is too long.");
            // A name is kept in UTF-8, so the first half of a surrogate pair waits here until the
            // second half completes the character.
            if (c >= 0xD800 && c <= 0xDBFF) {
                m_highSurrogate = c;
                return;
            }
            if (c >= 0xDC00 && c <= 0xDFFF && m_highSurrogate)
                append_utf8(m_name, 0x10000 + ((char32_t(m_highSurrogate) - 0xD800) << 10) + (char32_t(c) - 0xDC00));
            else
                append_utf8(m_name, c);
            m_highSurrogate = 0;
            return;
        }
        if (st.dest == State::FontTable || st.dest == State::ColorTable || st.dest == State::ProgramAttribute
            || st.dest == State::Expansion || st.dest == State::DocumentValue) {
            if (c < 128)
                byte_char(st, static_cast<unsigned char>(c));
            return;
        }
        if (st.dest != State::Text)
            return;
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        if (m_pendingAttachment) {
            // The character after an attachment's group stands for it (RTFD writers put
            // U+FFFC or a "¬" there); when another character comes first, the attachment
            // goes before it.
            flush(st);
            m_out.append(attributed_string_with_attachment(*m_pendingAttachment, attributes_for(st)));
            m_pendingAttachment.reset();
            // finish() needs the paragraph properties even when the text ends with this
            // attachment.
            m_lastState = st;
            if (c == NSAttachmentCharacter || c == 0xAC)
                return;
        }
        if (!m_pendingProgram.empty() || m_pendingExpansion) {
            // An ignorable attribute group applies to the text of the group holding it.
            flush(st);
            // Written into the state, so the attributes hold for the rest of this group and for
            // groups inside it, and end at its closing brace.
            for (auto& [k, v] : m_pendingProgram)
                st.program[k] = v;
            if (m_pendingExpansion)
                st.expansion = m_pendingExpansion;
            m_pendingProgram.clear();
            m_pendingExpansion.reset();
        }
        m_run += c;
        // Recorded with each character, because the closing brace may already have restored
        // another state by the time the run is flushed.
        m_runState = st;
    }

    // Adds the break character, then settles the paragraph's style over everything since the last
    // break. The flush has to come between, as the style can be set only on text already in m_out.
    void paragraph_break(State& st)
    {
        const bool cr = st.crNext;
        st.crNext = false;
        text_char(st, cr ? u'\r' : u'\n');
        // The paragraph's properties belong to all of its characters, the break included.
        flush(st);
        apply_paragraph(st);
    }

    // The properties in force at the break decide for the whole paragraph. With \li720\fi-360 the
    // first line is at 36 - 18 = 18 points. The start moves on even when there is no style to set.
    void apply_paragraph(const State& st)
    {
        if (m_out.length() > m_paragraphStart && st.para) {
            NSParagraphStyle style = st.style;
            style.firstLineHeadIndent = style.headIndent + st.firstIndentTwips / 20.0;
            m_out.addParagraphStyle(style, { m_paragraphStart, m_out.length() - m_paragraphStart });
        }
        m_paragraphStart = m_out.length();
    }

    // Null when the number is not in the font table or the font cannot be found, and the text then
    // carries no font. The pointer leads into the cache, whose entries stay in place when others
    // are added.
    const NSFont* font_for(int number, int halfPoints)
    {
        auto it = m_fonts.find(number);
        if (it == m_fonts.end())
            return nullptr;
        const auto key = std::make_pair(it->second, halfPoints);
        auto cached = m_fontCache.find(key);
        // A failed search is cached as well, so an absent font is looked for once for each size
        // and not at every run.
        if (cached == m_fontCache.end()) {
            auto f = NSFont::named(it->second, halfPoints / 2.0);
            cached = m_fontCache.emplace(key, f).first;
        }
        return cached->second ? &*cached->second : nullptr;
    }

    TextAttributes attributes_for(const State& st)
    {
        TextAttributes a;
        if (st.font >= 0)
            if (const NSFont* f = font_for(st.font, st.size))
                a.font = *f;
        // Index 0 is the automatic colour and gives no attribute; a number beyond the table is
        // treated the same.
        if (st.color > 0 && std::size_t(st.color) < m_colors.size())
            a.foregroundColor = m_colors[std::size_t(st.color)];
        if (st.kernTwips)
            a.kern = *st.kernTwips / 20.0;
        if (st.rise)
            a.baselineOffset = *st.rise / 2.0;
        a.expansion = st.expansion;
        a.program = st.program;
        return a;
    }

    // Appends the gathered run with the attributes of m_runState. The parameter is not used, so it
    // makes no difference whether the caller's state has changed since the last character.
    void flush(const State&)
    {
        if (m_run.empty())
            return;
        const State& st = m_runState;
        m_out.append(NSAttributedString(std::move(m_run), attributes_for(st)));
        // A moved-from string has no promised content, so it is emptied explicitly before the next
        // character is added.
        m_run.clear();
        // Paragraph style of a paragraph still open is applied at its end, or here when
        // the document ends without a final break.
        m_lastState = st;
    }

    // The last paragraph may end without a break.
    void finish()
    {
        // An attachment at the very end has no character after its group to place it, so it is
        // appended here. This comes before the paragraph is closed, so that the paragraph's style
        // covers it.
        if (m_error.empty() && m_pendingAttachment) {
            m_out.append(attributed_string_with_attachment(*m_pendingAttachment, attributes_for(m_lastState)));
            m_pendingAttachment.reset();
        }
        // The closing brace has dropped the group's state by now, hence the state of the last run.
        if (m_error.empty() && m_out.length() > m_paragraphStart)
            apply_paragraph(m_lastState);
        // A size with a side of zero is no size.
        if (m_sizes[0] > 0 && m_sizes[1] > 0)
            m_doc.paperSize = NSSize { float(m_sizes[0]), float(m_sizes[1]) };
        if (m_sizes[2] > 0 && m_sizes[3] > 0)
            m_doc.viewSize = NSSize { float(m_sizes[2]), float(m_sizes[3]) };
        // Other writers say only whether the document hyphenates.
        if (!m_doc.hyphenationFactor && m_hyphenateAuto)
            m_doc.hyphenationFactor = *m_hyphenateAuto > 0 ? 1.0 : 0.0;
    }

    std::string_view m_in;
    std::size_t m_pos = 0;
    std::string m_error;
    NSAttributedString m_out;
    std::u16string m_run;
    State m_runState;
    State m_lastState;
    // Where the open paragraph begins in m_out; text before it already has its paragraph style.
    UInt32 m_paragraphStart = 0;
    int m_skip = 0;
    bool m_mac = false;
    std::map<int, std::string> m_fonts;
    // By name and half-points, not by table number, so a number redefined later does not find the
    // old font.
    std::map<std::pair<std::string, int>, std::optional<NSFont>> m_fontCache;
    std::vector<NSColor> m_colors;
    NSColor m_color;
    bool m_colorSet = false;
    int m_tableFont = -1;
    // Shared by the font table, attributes, attachments and document values. Each destination
    // clears it on entry, which works because only one gathers at a time.
    std::string m_name;
    std::map<std::string, std::string> m_pendingProgram;
    std::optional<double> m_pendingExpansion;
    const AttachmentSource* m_files = nullptr;
    std::optional<NSFileWrapper> m_pendingAttachment;
    std::size_t m_attachments = 0;
    char16_t m_highSurrogate = 0;
    docformat::DocumentAttributes m_doc;
    std::string m_documentWord;
    // Paper width and height, view width and height, in points.
    std::array<double, 4> m_sizes {};
    std::optional<long> m_hyphenateAuto;
};

// Numbers in the container are big-endian, whatever the machine; put32 writes the same order.
UInt32 get32(const unsigned char* p) { return UInt32(p[0]) << 24 | UInt32(p[1]) << 16 | UInt32(p[2]) << 8 | p[3]; }
void put32(std::string& out, UInt32 v)
{
    for (int s = 24; s >= 0; s -= 8)
        out += char((v >> s) & 0xFF);
}

}

// The common CRC-32, with reflected bits and both ends inverted: the bytes "123456789" give
// 0xCBF43926 and an empty input gives 0. The table is built on first use and holds the effect of
// eight steps for each byte value.
UInt32 crc32(std::string_view bytes)
{
    static const std::array<UInt32, 256> table = [] {
        std::array<UInt32, 256> t {};
        for (UInt32 i = 0; i < 256; ++i) {
            UInt32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    UInt32 c = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

namespace {

// The lead byte tells how many bytes follow. A byte that cannot lead, or a sequence cut off by the
// end, becomes "_" and reading goes on at the next byte.
std::u16string utf16_of(std::string_view utf8)
{
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + std::size_t(extra) >= utf8.size() + (extra == 0 ? 1 : 0)) {
            out += u'_';
            ++i;
            continue;
        }
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k <= extra; ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + std::size_t(k)]) & 0x3F);
        i += std::size_t(extra) + 1;
        if (c >= 0x10000) {
            // Beyond U+FFFF a pair is needed: U+1F600 less 0x10000 is 0xF600, whose upper bits
            // give D83D and whose lower ten give DE00.
            out += char16_t(0xD800 + ((c - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else
            out += char16_t(c);
    }
    return out;
}

// The text's RTF; with `names`, each attachment character becomes the group naming its
// file (names in the order of the characters), else attachments are left out, as plain
// RTF cannot hold them.
std::string write_rtf(const NSAttributedString& text, const std::vector<std::string>* names,
    const docformat::DocumentAttributes& attributes);

}

std::string rtf_from_attributed_string(const NSAttributedString& text, const docformat::DocumentAttributes& attributes)
{
    return write_rtf(text, nullptr, attributes);
}

// Collects the attached files, settles a name for each, then writes the RTF that refers to them.
// `names` gets an entry for every attachment found, repeated ones too, because the writer takes
// names by position.
RTFDContents rtfd_contents_from_attributed_string(const NSAttributedString& text, const docformat::DocumentAttributes& attributes)
{
    RTFDContents out;
    std::vector<std::string> names;
    auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        return s;
    };
    // Compares without regard to ASCII case, so that "Photo.png" and "photo.png" do not meet on a
    // disk that ignores case. TXT.rtf is taken from the start, as the text itself is stored under
    // it.
    auto taken = [&](const std::string& name) {
        if (lower(name) == "txt.rtf")
            return true;
        for (const auto& f : out.files)
            if (lower(f.first) == lower(name))
                return true;
        return false;
    };
    const std::u16string& s = text.string();
    for (UInt32 i = 0; i < s.size(); ++i) {
        if (s[i] != NSAttachmentCharacter)
            continue;
        const std::optional<NSFileWrapper> w = attachment_at_index(text, i);
        if (!w)
            continue;
        std::string name = safe_attachment_name(w->preferredFilename);
        // The same file attached twice is saved once; different files never share a name.
        const auto same = std::find_if(out.files.begin(), out.files.end(),
            [&](const auto& f) { return f.first == name && f.second == w->regularFileContents; });
        if (same == out.files.end()) {
            // The number goes before the extension: a second, different "photo.png" becomes "photo
            // 2.png". A name that only begins with a dot has no extension and gets the number at
            // its end.
            const auto dot = name.rfind('.');
            const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
            const std::string ext = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
            for (int n = 2; taken(name); ++n)
                name = stem + " " + std::to_string(n) + ext;
            out.files.emplace_back(name, w->regularFileContents);
        }
        names.push_back(name);
    }
    out.rtf = write_rtf(text, &names, attributes);
    return out;
}

namespace {

// The document's attributes as header words. Only values a reader takes back are written:
// sizes and margins that fit a twips number, a scale above zero.
std::string document_words(const docformat::DocumentAttributes& a)
{
    std::string out;
    // The upper bound of a million points is 20000000 twips, well within what the reader accepts
    // as a number.
    const auto fits = [](double points) { return std::isfinite(points) && points >= 0 && points <= 1e6; };
    const auto word = [&](const char* w, double points) { out += std::string("\\") + w + std::to_string(twips(points)); };
    if (a.paperSize && a.paperSize->width > 0 && a.paperSize->height > 0 && fits(a.paperSize->width) && fits(a.paperSize->height)) {
        word("paperw", a.paperSize->width);
        word("paperh", a.paperSize->height);
    }
    const std::pair<const char*, const std::optional<double>*> margins[] = { { "margl", &a.leftMargin },
        { "margr", &a.rightMargin }, { "margt", &a.topMargin }, { "margb", &a.bottomMargin } };
    for (const auto& [w, value] : margins)
        if (*value && fits(**value))
            word(w, **value);
    if (a.viewSize && a.viewSize->width > 0 && a.viewSize->height > 0 && fits(a.viewSize->width) && fits(a.viewSize->height)) {
        word("vieww", a.viewSize->width);
        word("viewh", a.viewSize->height);
    }
    // From 0.5 up the rounded scale is at least 1; a written 0 would be read back as no scale.
    if (a.viewZoom && std::isfinite(*a.viewZoom) && *a.viewZoom >= 0.5 && *a.viewZoom <= 1e6)
        out += "\\viewscale" + std::to_string(std::lround(*a.viewZoom));
    const std::optional<double>& h = a.hyphenationFactor;
    // Written twice: \hyphauto says yes or no to other readers, and the private group keeps the
    // exact factor. A factor of 0.4 gives \hyphauto1{\*\lvhyphenation 0.4}.
    if (h && *h >= 0 && *h <= 1)
        out += std::string("\\hyphauto") + (*h > 0 ? "1" : "0") + "{\\*\\lvhyphenation " + number(*h) + "}";
    if (a.readOnly)
        out += "{\\*\\lvreadonly " + std::to_string(*a.readOnly) + "}";
    if (const std::optional<NSColor>& c = a.backgroundColor) {
        // Keeps each part within 0 to 1, because the reader drops the whole colour when one part
        // lies outside.
        const auto unit = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
        out += "{\\*\\lvbackground " + number(unit(c->red)) + ' ' + number(unit(c->green)) + ' ' + number(unit(c->blue)) + ' '
            + number(unit(c->alpha)) + "}";
    }
    if (!out.empty())
        out += '\n';
    return out;
}

// Each paragraph is \pard with its properties, and each attribute run within it is a group of its
// own, so no character property reaches the next run. `names` may be null; if given, it must
// follow the order of the attachments in the text.
std::string write_rtf(const NSAttributedString& text, const std::vector<std::string>* names,
    const docformat::DocumentAttributes& attributes)
{
    std::size_t nextName = 0;
    std::vector<std::string> fonts;
    std::vector<NSColor> colors;
    auto font_index = [&](const std::string& name) {
        for (std::size_t i = 0; i < fonts.size(); ++i)
            if (fonts[i] == name)
                return i;
        fonts.push_back(name);
        return fonts.size() - 1;
    };
    // Numbers start at 1, since the colour table opens with an empty entry for the automatic
    // colour. Fonts have no such entry and start at 0.
    auto color_index = [&](const NSColor& c) {
        for (std::size_t i = 0; i < colors.size(); ++i)
            if (colors[i] == c)
                return i + 1;
        colors.push_back(c);
        return colors.size();
    };
    // Body first, so the tables hold what it uses.
    std::string body;
    const std::u16string& s = text.string();
    UInt32 i = 0;
    while (i < s.size()) {
        UInt32 pe = i;
        while (pe < s.size() && s[pe] != u'\n' && s[pe] != u'\r' && s[pe] != 0x2029)
            ++pe;
        if (pe < s.size())
            ++pe;
        body += "\\pard";
        // The style at the paragraph's first character is written for the whole paragraph.
        if (const auto& p = text.attributesAtIndex(i).paragraphStyle)
            write_paragraph_style(body, *p);
        body += ' ';
        while (i < pe) {
            NSRange run;
            const TextAttributes& a = text.attributesAtIndex(i, &run);
            // A run may go on into the next paragraph; it is cut here, because the paragraph words
            // must be written between the two parts.
            const UInt32 end = std::min(run.end(), pe);
            body += '{';
            const std::size_t groupStart = body.size();
            if (a.font && a.font->face) {
                body += "\\f" + std::to_string(font_index(a.font->fontName()));
                body += "\\fs" + std::to_string(half_points(a.font->pointSize));
                // \b and \i are for other readers. The reader here takes the style from the font's
                // own name and ignores both words.
                const std::string style = a.font->face->style_name();
                if (style.find("Bold") != std::string::npos)
                    body += "\\b";
                if (style.find("Italic") != std::string::npos || style.find("Oblique") != std::string::npos)
                    body += "\\i";
            }
            if (a.foregroundColor)
                body += "\\cf" + std::to_string(color_index(*a.foregroundColor));
            // Kerning goes out in quarter points and in twips: 0.5 points gives \expnd2\expndtw10.
            // Only the second is read back.
            if (a.kern)
                body += "\\expnd" + std::to_string(std::lround(*a.kern * 4)) + "\\expndtw" + std::to_string(twips(*a.kern));
            if (a.baselineOffset) {
                const long hp = half_points(*a.baselineOffset);
                body += hp >= 0 ? "\\up" + std::to_string(hp) : "\\dn" + std::to_string(-hp);
            }
            if (body.size() > groupStart)
                body += ' '; // ends the last control word
            if (a.expansion)
                body += "{\\*\\lvexpansion " + number(*a.expansion) + "}";
            for (const auto& [name, value] : a.program)
                if (name != kAttachmentAttribute)
                    body += "{\\*\\lvattr " + name + ' ' + hex_bytes(value) + "}";
            // A run with attachments goes character by character, since each attachment character
            // needs its own group while the others are plain text. Without `names` the attachment
            // characters are left out.
            if (a.program.count(kAttachmentAttribute)) {
                for (UInt32 k = i; k < end; ++k) {
                    if (s[k] != NSAttachmentCharacter) {
                        write_text(body, std::u16string_view(s).substr(k, 1));
                    } else if (const auto w = attachment_view_at_index(text, k); w && names && nextName < names->size()) {
                        const AttachmentCell cell = attachment_cell(w->regularFileContents);
                        body += "{{\\NeXTGraphic ";
                        write_text(body, utf16_of((*names)[nextName++]));
                        body += " \\width" + std::to_string(twips(cell.width)) + " \\height" + std::to_string(twips(cell.height))
                            + "}\\u-4 }";
                    }
                }
            } else
                write_text(body, std::u16string_view(s).substr(i, end - i));
            body += '}';
            i = end;
        }
        body += '\n';
    }
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\uc0\\deff0\n{\\fonttbl";
    for (std::size_t f = 0; f < fonts.size(); ++f)
        out += "\\f" + std::to_string(f) + "\\fnil\\fcharset0 " + fonts[f] + ";";
    // The semicolon straight after \colortbl is entry 0. Parts are scaled to 0 to 255 and rounded,
    // so 0.5 becomes 128 and reads back as 128/255.
    out += "}\n{\\colortbl;";
    for (const NSColor& c : colors)
        out += "\\red" + std::to_string(std::lround(c.red * 255)) + "\\green" + std::to_string(std::lround(c.green * 255))
            + "\\blue" + std::to_string(std::lround(c.blue * 255)) + ";";
    out += "}\n" + document_words(attributes) + body + "}\n";
    return out;
}

}

std::optional<NSAttributedString> attributed_string_from_rtf(std::string_view rtf, std::string* error,
    docformat::DocumentAttributes* attributes)
{
    Reader reader(rtf);
    auto text = reader.read(error);
    // The attributes are handed over only on success; after an error the caller's own stay as they
    // were.
    if (text && attributes)
        *attributes = reader.attributes();
    return text;
}

std::optional<NSAttributedString> attributed_string_from_rtf(std::string_view rtf, const AttachmentSource& files,
    std::string* error, docformat::DocumentAttributes* attributes)
{
    // The Reader keeps the address of `files`, which lasts for the call and so for the whole
    // reading.
    Reader reader(rtf, &files);
    auto text = reader.read(error);
    if (text && attributes)
        *attributes = reader.attributes();
    return text;
}

// The layout is the magic, a count, the entries and a checksum. An entry is a two-byte name
// length, the name, a four-byte size and the bytes. With a text of 100 bytes and no files that
// makes 8 + 4 + (2 + 7 + 4 + 100) + 4 = 129 bytes.
std::string rtfd_from_attributed_string(const NSAttributedString& text, const docformat::DocumentAttributes& attributes)
{
    const RTFDContents contents = rtfd_contents_from_attributed_string(text, attributes);
    std::string out(kRTFDMagic, sizeof kRTFDMagic);
    put32(out, UInt32(1 + contents.files.size()));
    auto entry = [&](const std::string& name, const std::string& bytes) {
        out += char(name.size() >> 8);
        out += char(name.size() & 0xFF);
        out += name;
        put32(out, UInt32(bytes.size()));
        out += bytes;
    };
    entry("TXT.rtf", contents.rtf);
    for (const auto& [name, bytes] : contents.files)
        entry(name, bytes);
    // The checksum is worked out before it is appended, so it covers everything in front of it,
    // the magic included.
    put32(out, crc32(out));
    return out;
}

// Checks the container completely before any RTF is parsed. The entries stay views into `bytes`; a
// file is copied only when the text asks for it.
std::optional<NSAttributedString> attributed_string_from_rtfd(std::string_view bytes, std::string* error,
    docformat::DocumentAttributes* attributes)
{
    auto refuse = [&](const char* why) -> std::optional<NSAttributedString> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // Bare RTF is accepted too. It is read without a source of files, so its attachment groups are
    // skipped.
    if (bytes.substr(0, 5) == "{\\rtf")
        return attributed_string_from_rtf(bytes, error, attributes);
    // The least size is the magic plus four bytes each for the count and the checksum, which also
    // keeps n - 4 - pos from going below zero at the start.
    if (bytes.size() < sizeof kRTFDMagic + 8 || std::memcmp(bytes.data(), kRTFDMagic, sizeof kRTFDMagic) != 0)
        return refuse("not RTFD data");
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    if (get32(p + n - 4) != crc32(bytes.substr(0, n - 4)))
        return refuse("RTFD data is damaged");
    std::size_t pos = sizeof kRTFDMagic;
    const UInt32 count = get32(p + pos);
    pos += 4;
    if (count == 0 || count > kMaxRTFDEntries)
        return refuse("bad RTFD entry count");
    std::optional<std::string_view> rtf;
    std::vector<std::string_view> names;
    std::map<std::string, std::string_view, std::less<>> files;
    for (UInt32 e = 0; e < count; ++e) {
        // Each read is preceded by a test of what is left before the checksum. As pos stays at or
        // below n - 4, the unsigned subtraction does not wrap.
        if (n - 4 - pos < 2)
            return refuse("truncated RTFD entry");
        const std::size_t nameLen = std::size_t(p[pos]) << 8 | p[pos + 1];
        pos += 2;
        // The four extra bytes are the size field after the name, so the get32 below needs no test
        // of its own.
        if (nameLen == 0 || nameLen > kMaxNameLength || n - 4 - pos < nameLen + 4)
            return refuse("bad RTFD entry name");
        const std::string_view name = bytes.substr(pos, nameLen);
        pos += nameLen;
        if (name == "." || name == ".." || name.find('/') != std::string_view::npos || name.find('\0') != std::string_view::npos)
            return refuse("bad RTFD entry name");
        // Names must differ, as a repeated one would leave open which bytes it means. The
        // comparison is exact, case included.
        for (auto seen : names)
            if (seen == name)
                return refuse("repeated RTFD entry");
        names.push_back(name);
        const UInt32 len = get32(p + pos);
        pos += 4;
        if (len > n - 4 - pos)
            return refuse("truncated RTFD entry");
        if (name == "TXT.rtf")
            rtf = bytes.substr(pos, len);
        else
            files.emplace(std::string(name), bytes.substr(pos, len));
        pos += len;
    }
    // The entries must end just where the checksum begins.
    if (pos != n - 4)
        return refuse("bytes after the RTFD entries");
    if (!rtf)
        return refuse("RTFD data without text");
    // Shared by all calls of the source, which run while the Reader parses; it adds up what has
    // been handed out so far.
    std::size_t total = 0;
    const AttachmentSource source = [&](const std::string& name, std::string* why) -> std::optional<std::string> {
        const auto it = files.find(name);
        if (it == files.end()) {
            *why = "The attached file \u201c" + name + "\u201d is missing.";
            return std::nullopt;
        }
        // A file named again is another copy in memory: the limit counts every one.
        if (it->second.size() > kMaxAttachmentBytes || (total += it->second.size()) > kMaxAttachmentTotal) {
            *why = "The attached file \u201c" + name + "\u201d is too large.";
            return std::nullopt;
        }
        return std::string(it->second);
    };
    return attributed_string_from_rtf(*rtf, source, error, attributes);
}

}
