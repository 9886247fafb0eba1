// Word 97 binary documents (".doc") written from an attributed string: an OLE2 compound file
// (written by libgsf) holding the "WordDocument" stream (header, text, formatting pages),
// the "1Table" stream (piece table, tables of the formatting pages, style sheet, fonts,
// section and document settings) and the summary properties.
//
// The text is one piece, one byte a character when every character has a place in Windows
// Latin 1 and UTF-16 otherwise. Each paragraph mark ends a paragraph of the Normal style;
// character runs carry bold, italic, underline, size, font and colour. A link becomes a
// HYPERLINK field whose result is the linked text.
#include "platform/appkit/DocumentFormats.h"
#include "platform/appkit/PlainTextEncoding.h"
#include "platform/appkit/WordBinaryFormat_p.h"

#include <gsf/gsf.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace lv::docformat {
namespace word97 {
namespace {

constexpr std::size_t kTextAt = 0x400; // the text follows the header
constexpr std::size_t kMaxCharRuns = 0x65; // runs a character formatting page holds at most
constexpr UInt8 kFieldHasSeparator = 0x80; // of the end mark's flags
// Streams shorter than this go into the compound file's small-block stream, where some
// readers do not look for the document stream.
constexpr std::size_t kMinDocumentStream = 4096;

void put16(std::string& s, UInt32 v)
{
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
void put32(std::string& s, UInt32 v)
{
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}
void set16(std::string& s, std::size_t at, UInt32 v)
{
    s[at] = char(v & 0xFF);
    s[at + 1] = char((v >> 8) & 0xFF);
}
void set32(std::string& s, std::size_t at, UInt32 v)
{
    set16(s, at, v & 0xFFFF);
    set16(s, at + 2, v >> 16);
}

// The font table: names by index, "Times New Roman" first, the font of text without one.
class FontTable {
public:
    UInt16 index_of(const std::string& family)
    {
        auto it = std::find(m_names.begin(), m_names.end(), family);
        if (it != m_names.end())
            return UInt16(it - m_names.begin());
        m_names.push_back(family);
        return UInt16(m_names.size() - 1);
    }
    // The table as Word stores it: a count, then each name after its fixed fields.
    std::string bytes() const
    {
        std::string out;
        put16(out, UInt32(m_names.size()));
        put16(out, 0);
        for (const std::string& name : m_names) {
            std::u16string wide;
            lv::decode_plain_text(name, kCFStringEncodingUTF8, wide);
            wide.resize(std::min<std::size_t>(wide.size(), 31)); // the entry's size is one byte
            std::string body;
            body += char(0x02); // variable pitch
            put16(body, 400); // weight
            body += std::string(2 + 10 + 24, '\0'); // character set, alternate name, panose, signature
            for (char16_t c : wide)
                put16(body, c);
            put16(body, 0);
            out += char(body.size());
            out += body;
        }
        return out;
    }

private:
    std::vector<std::string> m_names{ "Times New Roman" };
};

void sprm8(std::string& g, UInt16 sprm, UInt8 v)
{
    put16(g, sprm);
    g += char(v);
}
void sprm16(std::string& g, UInt16 sprm, UInt16 v)
{
    put16(g, sprm);
    put16(g, v);
}

// The colour index nearest to a colour, for readers older than colours by value.
UInt8 nearest_index(UInt8 r, UInt8 g, UInt8 b)
{
    UInt8 best = 1;
    long bestDistance = -1;
    for (UInt8 i = 1; i <= 16; ++i) {
        const long dr = long(kIndexColors[i][0]) - r, dg = long(kIndexColors[i][1]) - g,
                   db = long(kIndexColors[i][2]) - b;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// The property modifiers of a character run.
std::string run_sprms(const TextAttributes& a, FontTable& fonts)
{
    std::string g;
    if (is_bold(a))
        sprm8(g, kSprmCFBold, 1);
    if (is_italic(a))
        sprm8(g, kSprmCFItalic, 1);
    if (is_underlined(a))
        sprm8(g, kSprmCKul, 1);
    if (a.font) {
        sprm16(g, kSprmCHps, UInt16(std::clamp(std::lround(a.font->pointSize * 2), 2L, 3276L)));
        const UInt16 font = fonts.index_of(a.font->familyName());
        for (UInt16 sprm : { kSprmCRgFtc0, kSprmCRgFtc1, kSprmCRgFtc2 })
            sprm16(g, sprm, font);
    }
    if (a.foregroundColor) {
        auto comp = [](double v) { return UInt8(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
        const UInt8 r = comp(a.foregroundColor->red), gr = comp(a.foregroundColor->green),
                    b = comp(a.foregroundColor->blue);
        sprm8(g, kSprmCIco, nearest_index(r, gr, b));
        put16(g, kSprmCCv);
        g += char(r);
        g += char(gr);
        g += char(b);
        g += '\0';
    }
    return g;
}

// The text as stored, in runs of one formatting, and where its field marks are.
struct StoredRun {
    std::u16string text;
    std::string sprms;
};
struct FieldMark {
    UInt32 cp;
    UInt8 kind, flags;
};
struct StoredText {
    std::vector<StoredRun> runs;
    std::vector<FieldMark> marks;
    UInt32 length = 0;

    void append(std::u16string_view text, const std::string& sprms)
    {
        if (text.empty())
            return;
        if (!runs.empty() && runs.back().sprms == sprms)
            runs.back().text.append(text);
        else
            runs.push_back({ std::u16string(text), sprms });
        length += UInt32(text.size());
    }
    void mark(char16_t ch, UInt8 flags, const std::string& sprms)
    {
        marks.push_back({ length, UInt8(ch), flags });
        std::string special = sprms;
        sprm8(special, kSprmCFSpecialChar, 1);
        append(std::u16string_view(&ch, 1), special);
    }
};

// A character as the file stores it: paragraph marks for paragraph breaks, Word's own
// marks for a line separator and the special hyphens; other control characters would be
// read as field marks or objects, so they are left out.
std::optional<char16_t> stored_char(char16_t c)
{
    switch (c) {
    case u'\n':
    case u'\r':
    case 0x2029:
        return char16_t(0x0D);
    case 0x2028:
        return char16_t(0x0B);
    case 0x2011:
        return char16_t(0x1E);
    case 0x00AD:
        return char16_t(0x1F);
    case u'\t':
    case u'\f':
        return c;
    default:
        return c < 0x20 ? std::nullopt : std::optional<char16_t>(c);
    }
}

// A link's address inside the field instruction: quotes, backslashes and control
// characters would end or change the instruction, so they are written as URL escapes.
std::u16string field_address(const std::string& address)
{
    std::u16string wide, out;
    lv::decode_plain_text(address, kCFStringEncodingUTF8, wide);
    for (char16_t c : wide) {
        if (c == u'"' || c == u'\\' || c < 0x20 || c == 0x7F) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += u'%';
            out += char16_t(kHex[c >> 4 & 0xF]);
            out += char16_t(kHex[c & 0xF]);
        } else
            out += c;
    }
    return out;
}

StoredText stored_text(const NSAttributedString& text, FontTable& fonts)
{
    StoredText out;
    const std::u16string& s = text.string();
    std::string openLink;
    std::string sprms = run_sprms(TextAttributes{}, fonts);
    auto close_field = [&] {
        if (!openLink.empty())
            out.mark(kFieldEnd, kFieldHasSeparator, sprms);
        openLink.clear();
    };
    for (UInt32 i = 0; i < s.size();) {
        NSRange run;
        const TextAttributes& a = text.attributesAtIndex(i, &run);
        if (run.length == 0)
            break;
        auto link = a.program.find(kLinkAttribute);
        const std::string address = link == a.program.end() ? std::string() : link->second;
        // A field's end mark takes the formatting of the field's last run.
        if (address != openLink)
            close_field();
        sprms = run_sprms(a, fonts);
        if (!address.empty() && address != openLink) {
            out.mark(kFieldBegin, kFieldHyperlink, sprms);
            out.append(u" HYPERLINK \"" + field_address(address) + u"\" ", sprms);
            out.mark(kFieldSeparator, 0, sprms);
            openLink = address;
        }
        std::u16string piece;
        for (UInt32 c = run.location; c < run.end() && c < s.size(); ++c)
            if (std::optional<char16_t> ch = stored_char(s[c]))
                piece += *ch;
        out.append(piece, sprms);
        i = run.end();
    }
    close_field();
    // The document ends with a paragraph mark of its own, which readers do not show.
    out.append(u"\r", sprms);
    return out;
}

// The byte Windows Latin 1 stores a character in, or nullopt when it has none.
std::optional<UInt8> latin1_byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return UInt8(c);
    for (std::size_t i = 0; i < 32; ++i)
        if (kCP1252High[i] == c)
            return UInt8(0x80 + i);
    return std::nullopt;
}

bool fits_latin1(const StoredText& t)
{
    return std::all_of(t.runs.begin(), t.runs.end(), [](const StoredRun& r) {
        return std::all_of(r.text.begin(), r.text.end(), [](char16_t c) { return latin1_byte(c).has_value(); });
    });
}

// A formatting page being filled: positions from the start, property entries from the end.
struct CharPage {
    std::vector<UInt32> fcs;
    std::vector<UInt8> offsets;
    std::vector<std::pair<std::size_t, std::string>> entries;
    std::size_t top = kPage - 1;

    std::size_t header(std::size_t runs) const { return 4 * (runs + 1) + runs; }
    // Adds the run when it fits.
    bool add(UInt32 fcStart, UInt32 fcEnd, const std::string& sprms)
    {
        const std::size_t runs = offsets.size() + 1;
        if (runs > kMaxCharRuns)
            return false;
        std::size_t at = 0, newTop = top;
        if (!sprms.empty()) {
            auto same = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.second == sprms; });
            if (same != entries.end())
                at = same->first;
            else {
                if (top < sprms.size() + 1)
                    return false;
                newTop = (top - sprms.size() - 1) & ~std::size_t(1);
                at = newTop;
            }
        }
        if (header(runs) > newTop)
            return false;
        if (newTop != top)
            entries.emplace_back(newTop, sprms);
        top = newTop;
        if (fcs.empty())
            fcs.push_back(fcStart);
        fcs.push_back(fcEnd);
        offsets.push_back(UInt8(at / 2));
        return true;
    }
    std::string bytes() const
    {
        std::string page(kPage, '\0');
        for (std::size_t i = 0; i < fcs.size(); ++i)
            set32(page, 4 * i, fcs[i]);
        for (std::size_t i = 0; i < offsets.size(); ++i)
            page[4 * fcs.size() + i] = char(offsets[i]);
        for (const auto& [at, sprms] : entries) {
            page[at] = char(sprms.size());
            page.replace(at + 1, sprms.size(), sprms);
        }
        page[kPage - 1] = char(offsets.size());
        return page;
    }
};

// Paragraph pages: every paragraph has the Normal style and nothing else, so all of them
// share one entry (a count byte of 0, a count of words, and the style's number).
constexpr std::size_t kParagraphEntryAt = kPage - 6;
constexpr std::size_t kParagraphBx = 13;
constexpr std::size_t kMaxParagraphs = (kParagraphEntryAt - 4) / (4 + kParagraphBx);

std::string paragraph_page(const std::vector<UInt32>& fcs)
{
    std::string page(kPage, '\0');
    for (std::size_t i = 0; i < fcs.size(); ++i)
        set32(page, 4 * i, fcs[i]);
    const std::size_t count = fcs.size() - 1;
    for (std::size_t i = 0; i < count; ++i)
        page[4 * fcs.size() + kParagraphBx * i] = char(kParagraphEntryAt / 2);
    page[kParagraphEntryAt] = 0;
    page[kParagraphEntryAt + 1] = 1;
    page[kPage - 1] = char(count);
    return page;
}

// A bin table: the first position of each page and the end, then each page's number.
std::string bin_table(const std::vector<std::pair<UInt32, UInt32>>& pages, UInt32 end)
{
    std::string out;
    for (const auto& page : pages)
        put32(out, page.first);
    put32(out, end);
    for (const auto& page : pages)
        put32(out, page.second);
    return out;
}

struct Layout {
    std::string word; // the document stream
    std::string table; // the table stream
};

// The text and its formatting pages in the document stream; answers the two bin tables.
std::pair<std::string, std::string> write_text_and_pages(const StoredText& t, bool eightBit, std::string& word)
{
    const UInt32 width = eightBit ? 1 : 2;
    std::vector<std::pair<UInt32, UInt32>> charPages, paraPages;
    std::vector<CharPage> chars(1);
    std::vector<std::vector<UInt32>> paras(1);
    UInt32 fc = UInt32(kTextAt);
    for (const StoredRun& run : t.runs) {
        const UInt32 start = fc;
        for (char16_t c : run.text) {
            if (eightBit)
                word += char(*latin1_byte(c));
            else
                put16(word, c);
            fc += width;
            if (c == 0x0D) {
                if (paras.back().size() > kMaxParagraphs)
                    paras.push_back({ paras.back().back() });
                if (paras.back().empty())
                    paras.back().push_back(UInt32(kTextAt));
                paras.back().push_back(fc);
            }
        }
        if (!chars.back().add(start, fc, run.sprms)) {
            chars.emplace_back();
            chars.back().add(start, fc, run.sprms);
        }
    }
    const UInt32 fcMac = fc;
    word.resize((word.size() + kPage - 1) / kPage * kPage, '\0');
    for (const CharPage& page : chars) {
        charPages.emplace_back(page.fcs.front(), UInt32(word.size() / kPage));
        word += page.bytes();
    }
    for (const std::vector<UInt32>& page : paras) {
        paraPages.emplace_back(page.front(), UInt32(word.size() / kPage));
        word += paragraph_page(page);
    }
    return { bin_table(charPages, fcMac), bin_table(paraPages, fcMac) };
}

// The style sheet: its header and one style, Normal, a paragraph style with no properties
// of its own.
std::string style_sheet()
{
    std::string stshi;
    for (UInt32 v : { 1u, 10u, 1u, 0x5Bu, 15u, 0u, 0u, 0u, 0u }) // styles, base size, names written, ...
        put16(stshi, v);
    std::string std;
    put16(std, 0); // Normal
    put16(std, 0x0FFF << 4 | 1); // a paragraph style based on none
    put16(std, 0 << 4 | 2); // next style Normal, two property entries
    put16(std, 0);
    put16(std, 0);
    put16(std, 6);
    for (char c : std::string("Normal"))
        put16(std, UInt32(c));
    put16(std, 0);
    put16(std, 2); // paragraph properties: the style's number
    put16(std, 0);
    put16(std, 0); // character properties: none
    std::string out;
    put16(out, UInt32(stshi.size()));
    out += stshi;
    put16(out, UInt32(std.size()));
    out += std;
    return out;
}

// The field table: the position of each field mark, then the mark's kind and flags.
std::string field_table(const std::vector<FieldMark>& marks, UInt32 ccpText)
{
    std::string out;
    for (const FieldMark& m : marks)
        put32(out, m.cp);
    put32(out, ccpText);
    for (const FieldMark& m : marks) {
        out += char(m.kind);
        out += char(m.kind == kFieldSeparator ? 0 : m.flags);
    }
    return out;
}

// The section's paper size and margins as property modifiers: only values Word can hold.
std::string section_properties(const DocumentAttributes& a)
{
    std::string grpprl;
    const auto add = [&](UInt16 sprm, double points) {
        if (std::isfinite(points) && points >= 0 && points * 20 <= 31680) {
            put16(grpprl, sprm);
            put16(grpprl, UInt32(std::lround(points * 20)));
        }
    };
    if (a.paperSize && a.paperSize->width > 0 && a.paperSize->height > 0) {
        add(kSprmSXaPage, a.paperSize->width);
        add(kSprmSYaPage, a.paperSize->height);
    }
    const std::pair<UInt16, const std::optional<double>*> margins[] = { { kSprmSDxaLeft, &a.leftMargin },
        { kSprmSDxaRight, &a.rightMargin }, { kSprmSDyaTop, &a.topMargin }, { kSprmSDyaBottom, &a.bottomMargin } };
    for (const auto& [sprm, value] : margins)
        if (*value)
            add(sprm, **value);
    return grpprl;
}

Layout layout(const NSAttributedString& text, const DocumentAttributes& attributes)
{
    FontTable fonts;
    const StoredText t = stored_text(text, fonts);
    const bool eightBit = fits_latin1(t);
    Layout out;
    out.word.assign(kTextAt, '\0');
    const auto [chpx, papx] = write_text_and_pages(t, eightBit, out.word);
    const UInt32 fcMac = UInt32(kTextAt + t.length * (eightBit ? 1 : 2));
    // The section's properties follow the formatting pages.
    const std::string sepx = section_properties(attributes);
    const UInt32 fcSepx = sepx.empty() ? 0xFFFFFFFF : UInt32(out.word.size());
    if (!sepx.empty()) {
        put16(out.word, UInt32(sepx.size()));
        out.word += sepx;
    }

    std::string& word = out.word;
    set16(word, 0x00, kIdent);
    set16(word, 0x02, kWord97);
    set16(word, 0x06, 0x0409); // language: English (United States)
    set16(word, kFlagsAt, kFlagTable1 | (eightBit ? 0 : kFlagExtChar));
    set16(word, 0x0C, kWord97Back);
    set32(word, 0x18, UInt32(kTextAt));
    set32(word, 0x1C, fcMac);
    set16(word, kCswAt, kCsw);
    const std::size_t rgLw = kCswAt + 2 + kCsw * 2 + 2;
    set16(word, rgLw - 2, kCslw);
    const std::size_t rgFc = rgLw + kCslw * 4 + 2;
    set16(word, rgFc - 2, kCbRgFcLcb);
    set32(word, rgLw + kLwCbMac * 4, UInt32(word.size()));
    set32(word, rgLw + kLwCcpText * 4, t.length);

    std::string& table = out.table;
    auto add = [&](std::initializer_list<std::size_t> indexes, const std::string& bytes) {
        for (std::size_t index : indexes) {
            set32(word, rgFc + index * 8, UInt32(table.size()));
            set32(word, rgFc + index * 8 + 4, UInt32(bytes.size()));
        }
        table += bytes;
    };
    add({ 0, kStshf }, style_sheet());
    std::string sections;
    put32(sections, 0);
    put32(sections, t.length);
    put16(sections, 0);
    put32(sections, fcSepx); // none: the defaults
    put16(sections, 0);
    put32(sections, 0);
    add({ kPlcfSed }, sections);
    if (!t.marks.empty())
        add({ kPlcfFldMom }, field_table(t.marks, t.length));
    add({ kPlcfBteChpx }, chpx);
    add({ kPlcfBtePapx }, papx);
    add({ kSttbfFfn }, fonts.bytes());
    std::string settings(500, '\0');
    set16(settings, 10, 720); // default tab stops every half inch
    add({ kDop }, settings);
    std::string pieces;
    put32(pieces, 0);
    put32(pieces, t.length);
    put16(pieces, 0);
    put32(pieces, eightBit ? UInt32(kTextAt * 2) | 0x40000000 : UInt32(kTextAt));
    put16(pieces, 0);
    std::string clx(1, char(0x02));
    put32(clx, UInt32(pieces.size()));
    add({ kClx }, clx + pieces);
    if (word.size() < kMinDocumentStream)
        word.resize(kMinDocumentStream, '\0');
    return out;
}

struct GObjectDeleter {
    void operator()(void* o) const
    {
        if (o)
            g_object_unref(o);
    }
};
template <typename T>
using GPtr = std::unique_ptr<T, GObjectDeleter>;

bool write_stream(GsfOutfile* ole, const char* name, const std::string& bytes)
{
    GPtr<GsfOutput> out(gsf_outfile_new_child(ole, name, FALSE));
    if (!out)
        return false;
    const bool written =
        bytes.empty() || gsf_output_write(out.get(), bytes.size(), reinterpret_cast<const guint8*>(bytes.data()));
    return gsf_output_close(out.get()) && written;
}

bool write_summary(GsfOutfile* ole, const Properties& properties)
{
    GPtr<GsfDocMetaData> meta(gsf_doc_meta_data_new());
    for (const auto& [key, name] : kSummaryProperties) {
        auto it = properties.find(key);
        if (it == properties.end() || it->second.empty())
            continue;
        GValue* value = g_new0(GValue, 1);
        g_value_init(value, G_TYPE_STRING);
        g_value_set_string(value, it->second.c_str());
        gsf_doc_meta_data_insert(meta.get(), g_strdup(name), value);
    }
    GPtr<GsfOutput> out(gsf_outfile_new_child(ole, "\005SummaryInformation", FALSE));
    if (!out)
        return false;
    const bool written = gsf_doc_meta_data_write_to_msole(meta.get(), out.get(), FALSE);
    return gsf_output_close(out.get()) && written;
}

} // namespace
} // namespace word97

std::string write_word_doc(const NSAttributedString& text, const Properties& properties, std::string* error,
    const DocumentAttributes& attributes)
{
    using namespace word97;
    const Layout l = layout(text, attributes);
    GPtr<GsfOutput> sink(gsf_output_memory_new());
    GPtr<GsfOutfile> ole(sink ? gsf_outfile_msole_new(sink.get()) : nullptr);
    bool ok = ole && write_stream(ole.get(), "WordDocument", l.word) && write_stream(ole.get(), "1Table", l.table)
        && write_summary(ole.get(), properties);
    if (ole)
        ok = gsf_output_close(GSF_OUTPUT(ole.get())) && ok;
    if (!ok) {
        if (error)
            *error = "The Word document could not be written.";
        return {};
    }
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
    return std::string(reinterpret_cast<const char*>(bytes), std::size_t(gsf_output_size(sink.get())));
}

}
