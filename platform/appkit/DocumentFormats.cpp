/*
 * Reads HTML, Word 97, Word XML, web archives, SimpleText styles and plain text into a Document,
 * and writes documents back out. read_document picks a reader from the extension and the first
 * bytes; write_document switches on the format code. The HTML and both Word readers share one
 * path: they track a RunStyle, feed text to a Builder that merges equal neighbours, and its
 * finish() makes the attributed string. A web archive is a property list around the HTML reader
 * and writer, and RTF goes to its own codec. Readers report failure with an empty result and an
 * optional message.
 */
#include "platform/appkit/DocumentFormats.h"

#include "platform/appkit/PlainTextEncoding.h"
#include "platform/appkit/RTFCodec.h"
#include "platform/appkit/WordBinaryFormat_p.h"
#include "platform/fonts/FontRegistry.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <plist/plist.h>
#include <gsf/gsf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unicode/ustring.h>

namespace lv::docformat {
namespace {

// The tree readers call themselves once per level, so this bounds the stack they use. Content
// nested deeper is left out and the rest of the document still opens.
constexpr int kMaxDepth = 200;                        // element nesting a reader follows
constexpr std::size_t kMaxDocumentBytes = 256u << 20; // larger input is refused unread

// The message is optional, so a null pointer is accepted. The constant false result lets a caller
// write the failure and its own empty return value in a single return statement joined by a comma.
bool fail(std::string* error, std::string why)
{
    if (error)
        *error = std::move(why);
    return false;
}

std::u16string utf16(std::string_view utf8)
{
    std::u16string out;
    lv::decode_plain_text(utf8, kCFStringEncodingUTF8, out);
    // An empty result from non-empty input is how a failed decoding shows here; empty input simply
    // stays empty.
    if (out.empty() && !utf8.empty()) {
        // Damaged UTF-8 inside a structured file: read each byte as Latin-1 rather than
        // dropping the text.
        for (unsigned char c : utf8)
            out.push_back(char16_t(c));
    }
    return out;
}

std::string utf8(std::u16string_view text)
{
    std::string out;
    lv::encode_plain_text(text, kCFStringEncodingUTF8, out);
    return out;
}

// ---- fonts and runs -------------------------------------------------------------------

constexpr Style kBold = 1;
// These bits are combined in RunStyle::face and are also tested directly against the face byte of
// a SimpleText style record in read_styl, so their values are tied to that format: a byte of 5
// means bold and underlined.
constexpr Style kItalic = 2;
constexpr Style kUnderline = 4;

// A case-sensitive search for any of the words anywhere in the string, so "Helvetica-BoldOblique"
// counts as bold and as italic.
bool contains_any(const std::string& s, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (s.find(w) != std::string::npos)
            return true;
    return false;
}

} // namespace

// Weight is not kept as an attribute of its own; it is deduced from the font's name. Text without
// a font is therefore not bold, and a face whose name has none of these words is written as
// regular.
bool is_bold(const TextAttributes& a)
{
    return a.font && contains_any(a.font->fontName(), { "Bold", "Black", "Heavy", "Semibold" });
}
bool is_italic(const TextAttributes& a)
{
    return a.font && contains_any(a.font->fontName(), { "Italic", "Oblique" });
}
// The presence of the key is what counts, not its value; attributes_for and read_styl leave the
// key out for text that is not underlined.
bool is_underlined(const TextAttributes& a) { return a.program.count("lv.underline") > 0; }

namespace {

// What a reader knows of the text it is at.
struct RunStyle {
    // Empty when the document names no family; face_for then falls back to Times.
    std::string family;
    double size = 12;
    Style face = 0;
    std::optional<NSColor> color;
    // The natural alignment stands for "nothing said": attributes_for attaches no paragraph style
    // for it.
    SInt32 alignment = NSNaturalTextAlignment;
    std::string link; // the address a click on the text follows
    // Builder merges neighbouring text whose styles compare equal. Being defaulted, the comparison
    // takes in a newly added field by itself, and runs that differ in it stay apart.
    bool operator==(const RunStyle&) const = default;
};

// Looking a face up asks fontconfig, so the runs of one document share the answers.
using FaceCache = std::map<std::pair<std::string, Style>, std::shared_ptr<const lv::Font>>;

std::shared_ptr<const lv::Font> face_for(const std::string& family, Style face, FaceCache& cache)
{
    auto key = std::make_pair(family, face);
    // A remembered null is a hit too, so a face that could not be found is not looked up again for
    // every run.
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    std::shared_ptr<const lv::Font> found = family.empty() ? nullptr : lv::font_for_name(family, face);
    // An unknown or missing family falls back to Times in the same face. The answer is stored
    // under the family asked for, so the fallback is also found in the cache next time.
    if (!found)
        found = lv::font_for_name("Times", face);
    cache[key] = found;
    return found;
}

TextAttributes attributes_for(const RunStyle& s, FaceCache& cache)
{
    TextAttributes a;
    // Underlining is not part of a font face, so its bit is masked off before the look-up;
    // otherwise underlined text would get cache entries of its own for the same face.
    std::shared_ptr<const lv::Font> face = face_for(s.family, Style(s.face & (kBold | kItalic)), cache);
    // When not even the fallback face exists the text keeps its other attributes and simply has no
    // font. Sizes from the file are held between 1 and 1000 points.
    if (face)
        a.font = NSFont { std::move(face), std::clamp(s.size, 1.0, 1000.0) };
    a.foregroundColor = s.color;
    if (s.alignment != NSNaturalTextAlignment) {
        NSParagraphStyle p;
        p.alignment = s.alignment;
        a.paragraphStyle = p;
    }
    if (s.face & kUnderline)
        a.program["lv.underline"] = "1";
    if (!s.link.empty())
        a.program[kLinkAttribute] = s.link;
    return a;
}

// Builds an attributed string run by run.
class Builder {
public:
    void append(std::u16string_view text, const RunStyle& style)
    {
        if (text.empty())
            return;
        // Text in an unchanged style joins the last run: "ab" and then "cd" in equal styles give
        // one run "abcd". This matters for the Word binary reader, which appends one character at
        // a time.
        if (!m_runs.empty() && m_runs.back().second == style)
            m_runs.back().first.append(text);
        else
            m_runs.emplace_back(std::u16string(text), style);
        m_last = text.back();
    }
    // A paragraph break unless the text is empty or already ends with one; a collapsible
    // space before it goes.
    void paragraph(const RunStyle& style)
    {
        // For "abc " followed by a block element, the space is dropped and the break is added,
        // leaving "abc" and a newline. A space that was not marked collapsible, such as one from
        // preformatted text, stays.
        if (m_collapsibleSpace && !m_runs.empty() && !m_runs.back().first.empty() && m_runs.back().first.back() == u' ') {
            m_runs.back().first.pop_back();
            // A run that held nothing but the space is removed, so that no empty run is left
            // behind and m_last can be taken from the run before it.
            if (m_runs.back().first.empty())
                m_runs.pop_back();
            m_last = m_runs.empty() || m_runs.back().first.empty() ? 0 : m_runs.back().first.back();
        }
        m_collapsibleSpace = false;
        // Because a break is not repeated, several blocks that start or end at the same place
        // produce one newline, and a block at the very start of the text produces none.
        if (m_last != 0 && m_last != u'\n')
            append(u"\n", style);
    }
    // Zero means that no text has been added yet, which the HTML reader treats as the start of a
    // line.
    char16_t last() const { return m_last; }
    // Whether the text ends with a space that white space after it joins.
    bool m_collapsibleSpace = false;
    // The run texts are moved out, so this is the last call on a Builder: afterwards its runs no
    // longer hold their text. One face cache serves the whole document.
    NSAttributedString finish()
    {
        NSAttributedString out;
        FaceCache faces;
        for (auto& [text, style] : m_runs)
            out.append(NSAttributedString(std::move(text), attributes_for(style, faces)));
        // A paragraph's alignment belongs to the whole paragraph, its break included.
        return out;
    }
    bool empty() const { return m_runs.empty(); }

private:
    std::vector<std::pair<std::u16string, RunStyle>> m_runs;
    char16_t m_last = 0;
};

// Understands hexadecimal colours, with or without the leading "#". Three digits are doubled, so
// "f80" is read as "ff8800"; of a longer value the first six digits count. Anything else, a colour
// name included, gives nothing, and the callers then keep the colour they had.
std::optional<NSColor> parse_color(std::string_view v)
{
    while (!v.empty() && v.front() == ' ')
        v.remove_prefix(1);
    if (!v.empty() && v.front() == '#')
        v.remove_prefix(1);
    if (v.size() == 3) {
        std::string six;
        for (char c : v)
            six += std::string(2, c);
        return parse_color(six);
    }
    if (v.size() < 6)
        return std::nullopt;
    unsigned rgb = 0;
    for (char c : v.substr(0, 6)) {
        int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (d < 0)
            return std::nullopt;
        // Each digit shifts the earlier ones up by four bits, so "FF8800" ends as 0xFF8800 and the
        // components come out as 255, 136 and 0.
        rgb = rgb << 4 | unsigned(d);
    }
    return NSColor { ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, 1 };
}

std::string hex_color(const NSColor& c)
{
    char buf[8];
    // Clamping keeps each component to two digits, so the six digits and the terminator fit the
    // buffer. A component of 0.5 gives 127.5, which rounds to 128 and prints as "80".
    auto comp = [](double v) { return unsigned(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", comp(c.red), comp(c.green), comp(c.blue));
    return buf;
}

// Changes ASCII letters alone, independent of the locale, so the bytes of multi-byte UTF-8
// characters pass through untouched.
std::string lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

std::string trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return std::string(s);
}

// ---- XML helpers ----------------------------------------------------------------------

struct FreeDoc {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using XmlDoc = std::unique_ptr<xmlDoc, FreeDoc>;

std::string node_name(const xmlNode* n) { return n && n->name ? lower(reinterpret_cast<const char*>(n->name)) : std::string(); }

// Copies the value and frees libxml2's own string, so callers own what they get. A missing
// attribute and an empty one both come back as an empty string. With a namespace given, the
// attribute must belong to it.
std::string attribute(const xmlNode* n, const char* name, const char* ns = nullptr)
{
    xmlChar* v = ns ? xmlGetNsProp(n, BAD_CAST name, BAD_CAST ns) : xmlGetProp(n, BAD_CAST name);
    if (!v)
        return {};
    std::string out(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return out;
}

std::string node_text(const xmlNode* n)
{
    // libxml2 gathers the text of all descendants into a newly allocated string, which has to be
    // freed here after copying.
    xmlChar* v = xmlNodeGetContent(n);
    if (!v)
        return {};
    std::string out(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return out;
}

// libxml2 reports its errors through a callback; the readers keep only the first.
void quiet(void*, const char*, ...) { }

// ---- HTML reading ---------------------------------------------------------------------

void apply_css(RunStyle& s, std::string_view css)
{
    while (!css.empty()) {
        // The remaining text is advanced past the semicolon before the declaration is examined, so
        // skipping one without a colon still makes progress. Declarations apply in order, and a
        // later one for the same property wins.
        const std::size_t semi = css.find(';');
        std::string_view decl = css.substr(0, semi);
        css = semi == std::string_view::npos ? std::string_view() : css.substr(semi + 1);
        const std::size_t colon = decl.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string key = lower(trim(decl.substr(0, colon)));
        const std::string value = lower(trim(decl.substr(colon + 1)));
        // Numeric weights are compared as text, which works because they have three digits: "700"
        // is at or above "600" and bold, "400" is not. A value that is not bold clears the bit, so
        // a style can undo boldness inherited from an outer element.
        if (key == "font-weight")
            s.face = (value == "bold" || value == "bolder" || (value.size() == 3 && value >= "600")) ? Style(s.face | kBold) : Style(s.face & ~kBold);
        else if (key == "font-style")
            s.face = value == "italic" || value == "oblique" ? Style(s.face | kItalic) : Style(s.face & ~kItalic);
        else if (key == "text-decoration")
            s.face = value.find("underline") != std::string::npos ? Style(s.face | kUnderline) : Style(s.face & ~kUnderline);
        else if (key == "color") {
            if (auto c = parse_color(value))
                s.color = c;
        } else if (key == "font-size") {
            const double v = std::atof(value.c_str());
            if (v > 0 && std::isfinite(v))
                s.size = value.find("px") != std::string::npos ? v * 0.75 : v;
        } else if (key == "font-family") {
            // The name is taken again from the declaration because the value above was lowercased.
            // The first family of the list is used and its quotes are removed: "'Lucida Grande',
            // sans-serif" gives Lucida Grande.
            std::string family = trim(decl.substr(colon + 1));
            family = family.substr(0, family.find(','));
            family.erase(std::remove(family.begin(), family.end(), '\''), family.end());
            family.erase(std::remove(family.begin(), family.end(), '"'), family.end());
            s.family = trim(family);
        } else if (key == "text-align")
            s.alignment = value == "center" ? NSCenterTextAlignment : value == "right" ? NSRightTextAlignment
                : value == "justify" ? NSJustifiedTextAlignment : value == "left" ? NSLeftTextAlignment : NSNaturalTextAlignment;
    }
}

// Walks the HTML tree depth first. Text goes to the Builder in the style its elements add up to,
// head elements fill the document's properties, and style elements fill the class table that body
// consults. Set doc before use; it is not owned.
struct HTMLReader {
    Builder out;
    Document* doc;
    std::map<std::string, std::string> classes; // ".name" -> declarations
    bool pre = false;

    void read_styles(const xmlNode* style)
    {
        const std::string css = node_text(style);
        std::size_t at = 0;
        while (at < css.size()) {
            // Rules are found by their braces alone. One without a closing brace ends the reading,
            // and the rules before it are kept.
            const std::size_t open = css.find('{', at);
            const std::size_t close = open == std::string::npos ? open : css.find('}', open);
            if (close == std::string::npos)
                break;
            const std::string selectors = css.substr(at, open - at);
            const std::string body = css.substr(open + 1, close - open - 1);
            std::size_t s = 0;
            while (s <= selectors.size()) {
                std::size_t comma = selectors.find(',', s);
                std::string sel = trim(selectors.substr(s, comma == std::string::npos ? std::string::npos : comma - s));
                // Selectors are reduced to the class after their last dot, and those without a
                // class are ignored. "p.p1, span.s1 {...}" stores the same declarations under
                // ".p1" and ".s1".
                if (const std::size_t dot = sel.rfind('.'); dot != std::string::npos)
                    classes["." + sel.substr(dot + 1)] += body + ";";
                if (comma == std::string::npos)
                    break;
                s = comma + 1;
            }
            at = close + 1;
        }
    }

    // Elements that are not recognised are searched too, so a title, meta or style wrapped in
    // something else is still found, down to the nesting limit.
    void head(const xmlNode* n, int depth)
    {
        for (const xmlNode* c = n->children; c && depth < kMaxDepth; c = c->next) {
            if (c->type != XML_ELEMENT_NODE)
                continue;
            const std::string name = node_name(c);
            if (name == "title")
                doc->properties["title"] = trim(node_text(c));
            else if (name == "meta") {
                const std::string key = lower(attribute(c, "name"));
                const std::string content = attribute(c, "content");
                if (key == "author" || key == "keywords" || key == "copyright" || key == "company" || key == "subject")
                    doc->properties[key] = content;
                else if (key == "description")
                    doc->properties["comment"] = content;
            } else if (name == "style")
                read_styles(c);
            else
                head(c, depth + 1);
        }
    }

    void text(std::string_view bytes, const RunStyle& s)
    {
        std::u16string t = utf16(bytes);
        if (!pre) {
            // Outside preformatted text, white space collapses to one space, none at the
            // start of a line; a no-break space is a space of its own.
            std::u16string collapsed;
            // The state comes from the text before this node, because white space also collapses
            // across element borders: "a " in bold followed by " b" outside it gives a single
            // space between the letters.
            bool collapsible = out.m_collapsibleSpace;
            bool lineStart = out.last() == 0 || out.last() == u'\n' || out.last() == 0x2028;
            for (char16_t c : t) {
                const bool space = c == u' ' || c == u'\n' || c == u'\r' || c == u'\t' || c == u'\f';
                if (space) {
                    // White space is dropped after a collapsible space, and at the start of a line
                    // until some character has been kept. "  a  b" at a line start therefore
                    // becomes "a b".
                    if (collapsible || (lineStart && collapsed.empty()))
                        continue;
                    collapsed.push_back(u' ');
                    collapsible = true;
                } else {
                    // The no-break space becomes an ordinary space but is not collapsible, so
                    // spaces after it are kept. This is how the "&nbsp;" that preserve_spaces
                    // writes reads back as spaces.
                    collapsed.push_back(c == 0xA0 ? u' ' : c);
                    collapsible = false;
                }
            }
            out.append(collapsed, s);
            // When a node at the start of a line held nothing but white space, nothing was added
            // and the flag stays as it was.
            if (!collapsed.empty() || !lineStart)
                out.m_collapsibleSpace = collapsible;
            return;
        }
        out.append(t, s);
        // Spaces of preformatted text are part of the content, so a following paragraph must not
        // remove the last one.
        out.m_collapsibleSpace = false;
    }

    // Visits n and the siblings after it. The style is passed by value and each element changes
    // its own copy, which gives inheritance to the children while the siblings still see the
    // parent's style.
    void body(const xmlNode* n, RunStyle s, int depth)
    {
        if (depth > kMaxDepth)
            return;
        for (const xmlNode* c = n; c; c = c->next) {
            if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
                if (c->content)
                    text(reinterpret_cast<const char*>(c->content), s);
                continue;
            }
            if (c->type != XML_ELEMENT_NODE)
                continue;
            const std::string name = node_name(c);
            if (name == "head") {
                head(c, depth + 1);
                continue;
            }
            // Their content is not document text. Styles were collected before the body is walked,
            // and the title is a property.
            if (name == "script" || name == "style" || name == "title")
                continue;
            RunStyle inner = s;
            if (name == "b" || name == "strong")
                inner.face |= kBold;
            else if (name == "i" || name == "em")
                inner.face |= kItalic;
            else if (name == "u")
                inner.face |= kUnderline;
            else if (name == "a") {
                // An overlong or empty address is ignored and the text stays ordinary text. The
                // underline and blue are set before classes and inline styles are applied, so the
                // document's own styling can replace them.
                if (std::string href = trim(attribute(c, "href")); !href.empty() && href.size() <= 8192) {
                    inner.link = href;
                    inner.face |= kUnderline;
                    inner.color = NSColor { 0, 0, 0.8, 1 };
                }
            }
            else if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') {
                inner.face |= kBold;
                // Headings go from 24 points for h1 down by two per level to 14 for h6.
                inner.size = 24 - 2.0 * (name[1] - '1');
            } else if (name == "font") {
                if (auto col = parse_color(attribute(c, "color")))
                    inner.color = col;
                if (std::string face = attribute(c, "face"); !face.empty())
                    inner.family = trim(face.substr(0, face.find(',')));
                // The seven HTML sizes are pixel values scaled to points: size 3 is 16 pixels and
                // becomes 12 points. A value outside 1 to 7, or a relative one such as "+1" below,
                // reads as atoi gives it and counts if it lies in the range.
                if (int size = std::atoi(attribute(c, "size").c_str()); size >= 1 && size <= 7) {
                    constexpr double sizes[] = { 10, 13, 16, 18, 24, 32, 48 };
                    inner.size = sizes[size - 1] * 0.75;
                }
            }
            // The order sets the precedence: the align attribute first, then the classes in the
            // order they are listed, then the inline style, each able to override what came
            // before.
            if (std::string align = lower(attribute(c, "align")); !align.empty())
                apply_css(inner, "text-align:" + align);
            if (std::string cls = attribute(c, "class"); !cls.empty()) {
                std::size_t at = 0;
                while (at < cls.size()) {
                    std::size_t sp = cls.find(' ', at);
                    auto it = classes.find("." + cls.substr(at, sp == std::string::npos ? std::string::npos : sp - at));
                    if (it != classes.end())
                        apply_css(inner, it->second);
                    if (sp == std::string::npos)
                        break;
                    at = sp + 1;
                }
            }
            apply_css(inner, attribute(c, "style"));
            const bool block = name == "p" || name == "div" || name == "li" || name == "tr" || name == "pre"
                || name == "blockquote" || (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6');
            if (name == "br") {
                // A br is a newline of its own, added even when the text already ends with one,
                // unlike the break that paragraph() makes. Clearing the flag first records that
                // the text no longer ends in a collapsible space.
                out.m_collapsibleSpace = false;
                out.append(u"\n", inner);
                continue;
            }
            // The break that ends whatever came before belongs to the outer style, while the break
            // after the block's content carries the block's own style and so its alignment.
            if (block)
                out.paragraph(s);
            // Restored after the children, so preformatting ends with the element that started it,
            // and nested preformatted elements do not switch it off early.
            const bool wasPre = pre;
            if (name == "pre")
                pre = true;
            // The span that preserve_spaces writes around a tab: read as preformatted, the tab
            // survives instead of collapsing to a space.
            if (name == "span" && lower(attribute(c, "class")).find("apple-tab-span") != std::string::npos)
                pre = true;
            body(c->children, inner, depth + 1);
            pre = wasPre;
            if (block)
                out.paragraph(inner);
        }
    }
};

// The charset a meta element names, from the first bytes.
std::string declared_charset(std::string_view bytes)
{
    // Works on the raw bytes, before any decoding, and looks at the first 2048 of them.
    // Lowercasing lets the caller compare the name with lowercase spellings.
    const std::string head = lower(std::string(bytes.substr(0, 2048)));
    std::size_t at = head.find("charset=");
    if (at == std::string::npos)
        return {};
    // Steps over "charset=" and an optional quote, so both charset="utf-8" and content="text/html;
    // charset=utf-8" give "utf-8".
    at += 8;
    while (at < head.size() && (head[at] == '"' || head[at] == '\''))
        ++at;
    std::size_t end = at;
    while (end < head.size() && (std::isalnum(static_cast<unsigned char>(head[end])) || head[end] == '-' || head[end] == '_'))
        ++end;
    return head.substr(at, end - at);
}

// ---- HTML writing ---------------------------------------------------------------------

// Escapes a whole string, surrogate pairs kept together.
std::string escape_text(std::u16string_view text)
{
    std::string out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // The quote is escaped as well because the result is also placed inside attribute values.
        const char* rep = c == u'&' ? "&amp;" : c == u'<' ? "&lt;" : c == u'>' ? "&gt;" : c == u'"' ? "&quot;" : nullptr;
        if (rep) {
            // The stretch between two special characters is converted in one piece, which is what
            // keeps surrogate pairs whole. "a<b" is put together from "a", "&lt;" and "b".
            out += utf8(text.substr(start, i - start));
            out += rep;
            start = i + 1;
        }
    }
    out += utf8(text.substr(start));
    return out;
}

std::string css_for(const TextAttributes& a)
{
    std::string css;
    if (a.font) {
        char size[32];
        // Points become CSS pixels, rounded to a tenth: 12 points are written as 16px, which
        // apply_css turns back into 12.
        std::snprintf(size, sizeof size, "%gpx", std::round(a.font->pointSize * 4 / 3 * 10) / 10);
        css += "font-family: '" + a.font->familyName() + "'; font-size: " + size + ";";
        if (is_bold(a))
            css += " font-weight: bold;";
        if (is_italic(a))
            css += " font-style: italic;";
    }
    if (is_underlined(a))
        css += " text-decoration: underline;";
    if (a.foregroundColor)
        css += " color: #" + hex_color(*a.foregroundColor) + ";";
    // Each optional part begins with a space, so text without a font would start with one. The
    // result also serves as the key for style classes in write_html, so equal attributes must give
    // exactly equal strings.
    return trim(css);
}

// Null for the natural alignment tells the writers to leave the alignment out altogether.
const char* align_css(SInt32 alignment)
{
    switch (alignment) {
    case NSCenterTextAlignment: return "center";
    case NSRightTextAlignment: return "right";
    case NSJustifiedTextAlignment: return "justify";
    case NSLeftTextAlignment: return "left";
    default: return nullptr;
    }
}

// White space that a browser would collapse, kept as the editor shows it.
std::string preserve_spaces(const std::string& escaped, bool xhtml, bool useSpan)
{
    std::string out;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        if (c == '\t') {
            out += useSpan ? "<span class=\"Apple-tab-span\" style=\"white-space:pre\">\t</span>" : "&nbsp;&nbsp;&nbsp;&nbsp;";
        } else if (c == ' ' && (i == 0 || i + 1 == escaped.size() || escaped[i + 1] == ' ')) {
            out += useSpan ? "<span class=\"Apple-converted-space\">&nbsp;</span>" : "&nbsp;";
        } else
            out += c;
    }
    (void)xhtml;
    return out;
}

std::string encode_for_html(const std::string& utf8Html, CFStringEncoding encoding)
{
    // Text for an encoding without a converter is left as UTF-8, which agrees with the default
    // name that charset_name then declares.
    if (encoding == kCFStringEncodingUTF8 || !lv::icu_converter_name(encoding))
        return utf8Html;
    std::u16string text = utf16(utf8Html);
    std::string out;
    // These encodings can represent every character, so the text is converted in one go without
    // numeric references.
    if (encoding == kCFStringEncodingUnicode || encoding == lv::kPlainTextUTF16BE || encoding == lv::kPlainTextUTF16LE
        || encoding == lv::kPlainTextUTF32) {
        lv::encode_plain_text(text, encoding, out);
        return out;
    }
    // Characters the encoding has no place for become numeric references.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A high surrogate is taken together with the unit after it, so that the pair is converted
        // as one character.
        std::size_t n = (i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF) ? 2 : 1;
        std::string bytes;
        bool lossy = false;
        // ASCII is copied directly, which covers the markup itself and avoids a converter call for
        // each such character.
        if (text[i] < 0x80)
            bytes = char(text[i]);
        else
            lv::encode_plain_text(std::u16string_view(text).substr(i, n), encoding, bytes, &lossy);
        if (lossy || bytes.empty()) {
            // The two halves are joined into one code point: D83D DE00 gives 0x10000 + 0xF400 +
            // 0x200 = 0x1F600, written as "&#128512;".
            char32_t cp = n == 2 ? char32_t(0x10000 + ((text[i] - 0xD800) << 10) + (text[i + 1] - 0xDC00)) : text[i];
            out += "&#" + std::to_string(unsigned(cp)) + ";";
        } else
            out += bytes;
        i += n - 1;
    }
    return out;
}

// The name goes into the head of the file and has to describe what encode_for_html produces for
// the same encoding.
const char* charset_name(CFStringEncoding encoding)
{
    switch (encoding) {
    case kCFStringEncodingUTF8: return "UTF-8";
    case kCFStringEncodingUnicode: return "UTF-16";
    case kCFStringEncodingMacRoman: return "x-mac-roman";
    case kCFStringEncodingWindowsLatin1: return "windows-1252";
    case kCFStringEncodingISOLatin1: return "ISO-8859-1";
    case kCFStringEncodingASCII: return "US-ASCII";
    default: {
        const char* icu = lv::icu_converter_name(encoding);
        return icu ? icu : "UTF-8";
    }
    }
}

// Paragraphs of the text: [start, end) without the break.
std::vector<NSRange> paragraphs(const std::u16string& s)
{
    std::vector<NSRange> out;
    UInt32 start = 0;
    // Running one step past the last character closes the final paragraph. "a\nb" gives {0,1} and
    // {2,1}; "a\n" gives {0,1} and the empty {2,0}. An empty text has no paragraphs at all.
    for (UInt32 i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == u'\n' || s[i] == 0x2029) {
            // A break at the very end leaves an empty last paragraph, kept so that the
            // break reads back.
            if (!s.empty())
                out.push_back({ start, i - start });
            start = i + 1;
        }
    }
    return out;
}

// Property key on the left, the name of the meta element on the right. The title is missing here
// because it has an element of its own.
const char* const kPropertyMeta[][2] = { { "author", "author" }, { "keywords", "keywords" }, { "copyright", "copyright" },
    { "company", "company" }, { "subject", "subject" }, { "comment", "description" } };

// ---- Word XML -------------------------------------------------------------------------

constexpr const char* kWordNS = "http://schemas.microsoft.com/office/word/2003/wordml";
constexpr const char* kOfficeNS = "urn:schemas-microsoft-com:office:office";

// Property key on the left, element name on the right. The reader and the writer both go through
// this table, so an entry added here works in both directions.
const char* const kWordProperties[][2] = { { "title", "Title" }, { "subject", "Subject" }, { "author", "Author" },
    { "keywords", "Keywords" }, { "comment", "Description" }, { "company", "Company" }, { "copyright", "Copyright" } };

// Compares the namespace address rather than the prefix, so a file that binds a different prefix
// to it is read just the same. The type is checked first because ns and name are meaningful for
// elements.
bool is_word(const xmlNode* n, const char* local)
{
    return n && n->type == XML_ELEMENT_NODE && n->ns && n->ns->href && std::strcmp(reinterpret_cast<const char*>(n->ns->href), kWordNS) == 0
        && std::strcmp(reinterpret_cast<const char*>(n->name), local) == 0;
}

std::string word_val(const xmlNode* n) { return attribute(n, "val", kWordNS); }

// Walks the body for paragraphs, and each paragraph for runs, adding text to the Builder. The
// paragraph's properties give the starting style and each run changes a copy of it.
struct WordReader {
    Builder out;
    int paragraphsSeen = 0;

    void run_properties(const xmlNode* rPr, RunStyle& s)
    {
        for (const xmlNode* p = rPr ? rPr->children : nullptr; p; p = p->next) {
            // Word's switches are on by their mere presence: an element without a value turns the
            // property on, and "off", "0" or "false" turns it off again.
            const auto off = [&] { const std::string v = word_val(p); return v == "off" || v == "0" || v == "false"; };
            if (is_word(p, "b"))
                s.face = off() ? Style(s.face & ~kBold) : Style(s.face | kBold);
            else if (is_word(p, "i"))
                s.face = off() ? Style(s.face & ~kItalic) : Style(s.face | kItalic);
            else if (is_word(p, "u"))
                s.face = word_val(p) == "none" ? Style(s.face & ~kUnderline) : Style(s.face | kUnderline);
            else if (is_word(p, "sz")) {
                // Sizes are in half-points, so 24 means 12 points. A missing or unreasonable value
                // leaves the size as it was.
                const int half = std::atoi(word_val(p).c_str());
                if (half > 0 && half < 4000)
                    s.size = half / 2.0;
            } else if (is_word(p, "color")) {
                if (auto c = parse_color(word_val(p)))
                    s.color = c;
            } else if (is_word(p, "rFonts")) {
                std::string f = attribute(p, "ascii", kWordNS);
                if (!f.empty())
                    s.family = f;
            }
        }
    }

    void run(const xmlNode* r, RunStyle s)
    {
        // Properties are gathered in a pass of their own before any text is added, so they apply
        // to the whole run wherever the element stands. The style is a copy and ends with the run.
        for (const xmlNode* c = r->children; c; c = c->next)
            if (is_word(c, "rPr"))
                run_properties(c, s);
        for (const xmlNode* c = r->children; c; c = c->next) {
            if (is_word(c, "t"))
                out.append(utf16(node_text(c)), s);
            else if (is_word(c, "tab"))
                out.append(u"\t", s);
            else if (is_word(c, "br") || is_word(c, "cr"))
                out.append(u"\u2028", s);
        }
    }

    void paragraph(const xmlNode* p, int depth)
    {
        RunStyle s;
        for (const xmlNode* c = p->children; c; c = c->next) {
            if (!is_word(c, "pPr"))
                continue;
            for (const xmlNode* q = c->children; q; q = q->next) {
                if (is_word(q, "jc")) {
                    const std::string v = word_val(q);
                    s.alignment = v == "center" ? NSCenterTextAlignment : v == "right" ? NSRightTextAlignment
                        : v == "both" ? NSJustifiedTextAlignment : v == "left" ? NSLeftTextAlignment : NSNaturalTextAlignment;
                } else if (is_word(q, "rPr"))
                    run_properties(q, s);
            }
        }
        // The break goes in front of every paragraph but the first, so three paragraphs have two
        // newlines. That is the form paragraphs() takes apart when writing.
        if (paragraphsSeen++ > 0)
            out.append(u"\n", s);
        walk_runs(p->children, s, depth + 1);
    }

    void walk_runs(const xmlNode* n, const RunStyle& s, int depth)
    {
        if (depth > kMaxDepth)
            return;
        for (const xmlNode* c = n; c; c = c->next) {
            // Whatever is neither a run nor the paragraph's properties is searched for runs, so
            // text inside wrappers is kept even though the wrappers are not understood.
            if (is_word(c, "r"))
                run(c, s);
            else if (c->type == XML_ELEMENT_NODE && !is_word(c, "pPr"))
                walk_runs(c->children, s, depth + 1); // hyperlinks, fields, smart tags
        }
    }

    void body(const xmlNode* n, int depth)
    {
        if (depth > kMaxDepth)
            return;
        for (const xmlNode* c = n; c; c = c->next) {
            if (is_word(c, "p"))
                paragraph(c, depth);
            else if (c->type == XML_ELEMENT_NODE)
                body(c->children, depth + 1); // sections, tables
        }
    }
};

// ---- SimpleText 'styl' ------------------------------------------------------------------

UInt16 be16(std::string_view b, std::size_t at) { return UInt16(UInt8(b[at]) << 8 | UInt8(b[at + 1])); }
// Built from two 16-bit reads. Neither function checks the length, so callers must make sure first
// that the bytes are there.
UInt32 be32(std::string_view b, std::size_t at) { return UInt32(be16(b, at)) << 16 | be16(b, at + 2); }

std::u16string mac_roman(std::string_view bytes)
{
    std::u16string out;
    lv::decode_plain_text(bytes, kCFStringEncodingMacRoman, out);
    // Classic Mac text ends its lines with a carriage return. Replacing it in place keeps the
    // number of characters, on which the offsets in a style record depend.
    for (char16_t& c : out)
        if (c == u'\r')
            c = u'\n';
    return out;
}

// ---- plist helpers --------------------------------------------------------------------

struct FreePlist {
    void operator()(plist_t p) const { plist_free(p); }
};
using Plist = std::unique_ptr<std::remove_pointer_t<plist_t>, FreePlist>;

// The string's bytes whole, a NUL among them included: libplist's copy of a string stops
// (and asserts) at one, which a damaged archive can hold.
std::string plist_string(plist_t node)
{
    // A missing node and one of another type both read as an empty string, so callers need not
    // check optional entries first. The pointer belongs to the plist, hence the copy.
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return {};
    uint64_t length = 0;
    const char* s = plist_get_string_ptr(node, &length);
    return s ? std::string(s, std::size_t(length)) : std::string();
}

// ---- Word 97 binary documents ---------------------------------------------------------
// An OLE2 compound file (opened by libgsf) holding the "WordDocument" stream (the file
// information block, the text and the formatting pages) and a table stream ("0Table" or
// "1Table") with the piece table and the tables of formatting pages. Every offset and count
// read from the file is checked against the stream it points into.

} // namespace

namespace word97 {
namespace {

constexpr std::size_t kMaxStream = 64u << 20;    // a stream larger than this is refused
constexpr std::size_t kMaxChars = 16u << 20;     // characters of main text read at most

struct GObjectDeleter {
    // Works for any GObject, so one smart pointer type covers the libgsf inputs, containers and
    // metadata.
    void operator()(void* o) const
    {
        if (o)
            g_object_unref(o);
    }
};
template <typename T> using GPtr = std::unique_ptr<T, GObjectDeleter>;

// Copies a named stream of the compound file whole into memory. Nothing comes back when it is
// missing, too large or unreadable, whereas an existing stream of length zero gives an empty
// string.
std::optional<std::string> read_stream(GsfInfile* file, const char* name)
{
    GPtr<GsfInput> in(gsf_infile_child_by_name(file, name));
    if (!in)
        return std::nullopt;
    const gsf_off_t size = gsf_input_size(in.get());
    if (size < 0 || std::size_t(size) > kMaxStream)
        return std::nullopt;
    std::string out(std::size_t(size), '\0');
    if (size > 0 && !gsf_input_read(in.get(), std::size_t(size), reinterpret_cast<guint8*>(out.data())))
        return std::nullopt;
    return out;
}

// Little-endian fields; reading past the end answers 0, the callers check sizes first.
UInt32 le(std::string_view s, std::size_t at, int bytes)
{
    // Written as a subtraction after the first test so that a huge offset from the file cannot
    // overflow the sum.
    if (at > s.size() || s.size() - at < std::size_t(bytes))
        return 0;
    UInt32 v = 0;
    // Starts at the last byte, the most significant: 78 56 34 12 gives 0x12345678.
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | UInt8(s[at + std::size_t(i)]);
    return v;
}

// What a run of character formatting sets; an absent value leaves the default.
struct CharProps {
    std::optional<bool> bold, italic, underline;
    std::optional<UInt16> halfPoints;
    std::optional<UInt16> font;
    std::optional<NSColor> color;
    bool operator==(const CharProps&) const = default;
};

struct CharRun {
    // A half-open range of byte positions in the document stream, not of characters; placed
    // characters carry the same kind of position, so the two can be matched.
    UInt32 fcStart, fcEnd;
    CharProps props;
};

// The sixteen colours of the old colour index.
std::optional<NSColor> index_color(UInt8 ico)
{
    // Index 0 is the automatic colour, reported as no colour, and a number beyond the table is
    // treated alike.
    if (ico == 0 || ico > 16)
        return std::nullopt;
    return NSColor { kIndexColors[ico][0] / 255.0, kIndexColors[ico][1] / 255.0, kIndexColors[ico][2] / 255.0, 1 };
}

// A toggle operand: 0 off, 1 on, 0x80 the style's value (off, the styles are not read),
// 0x81 the opposite of the style's value.
bool toggle(UInt8 v) { return v == 1 || v == 0x81; }

// Calls `each` with every property modifier in `grpprl` and its operand; stops at the first
// modifier that does not fit.
template <typename Each>
void for_each_sprm(std::string_view grpprl, Each each)
{
    std::size_t at = 0;
    while (at + 2 <= grpprl.size()) {
        const UInt16 sprm = UInt16(le(grpprl, at, 2));
        at += 2;
        std::size_t size;
        // The top three bits of a modifier tell how long its operand is, so unknown modifiers can
        // be stepped over: 0x4A43 shifted right by 13 is 2, which means a two-byte operand.
        switch (sprm >> 13) {
        case 0:
        case 1: size = 1; break;
        case 2:
        case 4:
        case 5: size = 2; break;
        case 3: size = 4; break;
        case 7: size = 3; break;
        default: // variable: a size byte (two for the table definition) then the operand
            if (sprm == 0xD608) {
                if (at + 2 > grpprl.size())
                    return;
                size = le(grpprl, at, 2) + 1;
                at += 1;
            } else {
                if (at + 1 > grpprl.size())
                    return;
                size = UInt8(grpprl[at]);
                at += 1;
            }
        }
        if (at + size > grpprl.size())
            return;
        each(sprm, grpprl.substr(at, size));
        at += size;
    }
}

// Applies the character properties among the property modifiers in `grpprl`.
void apply_sprms(std::string_view grpprl, CharProps& p)
{
    // Modifiers are applied in file order, so a later one replaces an earlier one for the same
    // property. Those not listed are passed over.
    for_each_sprm(grpprl, [&](UInt16 sprm, std::string_view op) {
        switch (sprm) {
        case kSprmCFBold: p.bold = toggle(UInt8(op[0])); break;
        case kSprmCFItalic: p.italic = toggle(UInt8(op[0])); break;
        case kSprmCKul: p.underline = UInt8(op[0]) != 0; break;
        case kSprmCHps: p.halfPoints = UInt16(le(op, 0, 2)); break;
        case kSprmCRgFtc0: p.font = UInt16(le(op, 0, 2)); break;
        case kSprmCIco: p.color = index_color(UInt8(op[0])); break;
        case kSprmCCv:
            // Red, green, blue, then a byte that says "automatic" (the default colour).
            if (UInt8(op[3]) == 0xFF)
                p.color.reset();
            else
                p.color = NSColor { UInt8(op[0]) / 255.0, UInt8(op[1]) / 255.0, UInt8(op[2]) / 255.0, 1 };
            break;
        default: break;
        }
    });
}

// The first section's paper size and margins (twips), from its properties in the document
// stream; nothing that lies outside the streams is read.
void read_section(std::string_view word, std::string_view table, UInt32 fcPlc, UInt32 lcbPlc, DocumentAttributes& a)
{
    if (lcbPlc < 8 + 12 || std::size_t(fcPlc) + lcbPlc > table.size())
        return;
    const std::size_t fcSepx = le(table, fcPlc + 8 + 2, 4);
    if (fcSepx == 0xFFFFFFFF || fcSepx + 2 > word.size())
        return;
    const std::size_t cb = le(word, fcSepx, 2);
    if (fcSepx + 2 + cb > word.size())
        return;
    std::optional<double> width, height;
    for_each_sprm(word.substr(fcSepx + 2, cb), [&](UInt16 sprm, std::string_view op) {
        const auto points = [&] {
            // Margins are read as signed numbers in twentieths of a point: 1440 gives 72 points. A
            // negative one is reported as absent.
            const SInt16 twips = SInt16(le(op, 0, 2));
            return twips >= 0 ? std::optional<double>(twips / 20.0) : std::nullopt;
        };
        switch (sprm) {
        case kSprmSXaPage: width = double(le(op, 0, 2)) / 20.0; break;
        case kSprmSYaPage: height = double(le(op, 0, 2)) / 20.0; break;
        case kSprmSDxaLeft: a.leftMargin = points(); break;
        case kSprmSDxaRight: a.rightMargin = points(); break;
        case kSprmSDyaTop: a.topMargin = points(); break;
        case kSprmSDyaBottom: a.bottomMargin = points(); break;
        default: break;
        }
    });
    // Both sides are needed; one alone, or a side of zero, leaves the paper size unset.
    if (width && height && *width > 0 && *height > 0)
        a.paperSize = NSSize { float(*width), float(*height) };
}

// The character runs of the formatting pages that the bin table names, sorted by position.
std::vector<CharRun> char_runs(std::string_view word, std::string_view table, UInt32 fcPlc, UInt32 lcbPlc)
{
    std::vector<CharRun> runs;
    // The table holds n + 1 positions followed by n page numbers, four bytes each, which makes 8n
    // + 4 bytes. A length of 20 means two pages, with the page numbers starting at byte 12. A
    // table of any other shape gives no runs, and the text then appears in the default style.
    if (lcbPlc < 8 || std::size_t(fcPlc) + lcbPlc > table.size() || (lcbPlc - 4) % 8 != 0)
        return runs;
    const std::size_t n = (lcbPlc - 4) / 8;
    for (std::size_t i = 0; i < n; ++i) {
        const UInt32 pn = le(table, fcPlc + 4 * (n + 1) + 4 * i, 4) & 0x3FFFFF;
        const std::size_t at = std::size_t(pn) * kPage;
        // A page that lies outside the stream is skipped, so damage there costs the formatting of
        // its text and not the whole document.
        if (at + kPage > word.size())
            continue;
        const std::string_view page = word.substr(at, kPage);
        // The last byte of a page counts its runs. In front come one more position than there are
        // runs, then a byte per run: with three runs the positions take bytes 0 to 15 and the
        // offsets bytes 16 to 18. The test makes sure that all this fits before the counting byte.
        const std::size_t crun = UInt8(page[kPage - 1]);
        if (crun == 0 || 4 * (crun + 1) + crun > kPage - 1)
            continue;
        for (std::size_t r = 0; r < crun; ++r) {
            CharRun run { le(page, 4 * r, 4), le(page, 4 * (r + 1), 4), {} };
            if (run.fcEnd <= run.fcStart)
                continue;
            // Offsets are stored halved. Zero means that the run has no properties of its own; it
            // is still recorded, with everything left at the default.
            const std::size_t offset = std::size_t(UInt8(page[4 * (crun + 1) + r])) * 2;
            if (offset != 0 && offset < kPage - 1) {
                const std::size_t cb = UInt8(page[offset]);
                if (offset + 1 + cb <= kPage - 1)
                    apply_sprms(page.substr(offset + 1, cb), run.props);
            }
            runs.push_back(run);
        }
    }
    // props_at searches the runs by bisection, which needs them ordered by start position.
    std::stable_sort(runs.begin(), runs.end(), [](const CharRun& a, const CharRun& b) { return a.fcStart < b.fcStart; });
    return runs;
}

// The font names of the font table, by their index.
std::vector<std::string> font_names(std::string_view table, UInt32 fc, UInt32 lcb)
{
    std::vector<std::string> names;
    if (lcb < 4 || std::size_t(fc) + lcb > table.size())
        return names;
    const std::string_view sttb = table.substr(fc, lcb);
    const std::size_t count = std::min<std::size_t>(le(sttb, 0, 2), 4096);
    std::size_t at = 4;
    for (std::size_t i = 0; i < count && at < sttb.size(); ++i) {
        // Each entry begins with a byte giving the length of the rest, so the whole entry is one
        // longer.
        const std::size_t size = std::size_t(UInt8(sttb[at])) + 1;
        if (at + size > sttb.size())
            break;
        std::u16string name;
        // The name is UTF-16 at a fixed distance into the entry and ends at a zero or at the
        // entry's end.
        for (std::size_t c = at + 40; c + 2 <= at + size; c += 2) {
            const char16_t ch = char16_t(le(sttb, c, 2));
            if (ch == 0)
                break;
            name.push_back(ch);
        }
        // Added even when the name is empty, because runs refer to fonts by position and a skipped
        // entry would shift the ones after it.
        names.push_back(utf8(name));
        at += size;
    }
    return names;
}

// One character of the main text and the file position its formatting is found by.
struct Placed {
    char16_t ch;
    UInt32 fc;
};

} // namespace
} // namespace word97

std::optional<Document> read_word_doc(std::string_view bytes, std::string* error)
{
    using namespace word97;
    if (bytes.size() > kMaxDocumentBytes) {
        fail(error, "The Word document is too large to open.");
        return std::nullopt;
    }
    // FALSE leaves the ownership of the bytes with the caller, so they have to outlive the input
    // and the container opened on it.
    GPtr<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()), gsf_off_t(bytes.size()), FALSE));
    GError* gerr = nullptr;
    GPtr<GsfInfile> ole(input ? gsf_infile_msole_new(input.get(), &gerr) : nullptr);
    if (gerr)
        g_error_free(gerr);
    if (!ole) {
        fail(error, "The file is not a Word document: its container is damaged.");
        return std::nullopt;
    }
    const std::optional<std::string> wordStream = read_stream(ole.get(), "WordDocument");
    // The fixed part of the header is 0x20 bytes, followed by the two-byte count read from offset
    // 0x20 below; a shorter stream cannot hold them.
    if (!wordStream || wordStream->size() < 0x22) {
        fail(error, "The file is not a Word document: it has no readable document stream.");
        return std::nullopt;
    }
    const std::string_view word = *wordStream;
    if (le(word, 0, 2) != kIdent) {
        fail(error, "The file is not a Word document: its header is damaged.");
        return std::nullopt;
    }
    const UInt32 nFib = le(word, 2, 2);
    const UInt32 flags = le(word, kFlagsAt, 2);
    if (nFib < kWord97 && nFib != 0) {
        fail(error, "The document was saved by a Word version older than Word 97, which cannot be opened; save it as Word 97 or RTF.");
        return std::nullopt;
    }
    // The text of an encrypted file would decode to nonsense, so it is refused before any of its
    // tables are used.
    if (flags & kFlagEncrypted) {
        fail(error, "The Word document is password-protected and cannot be opened.");
        return std::nullopt;
    }
    // The variable parts of the header: counted 16-bit words, 32-bit words, then position and
    // length pairs.
    const std::size_t csw = le(word, 0x20, 2);
    // Each block is preceded by its own two-byte count. With 14 words in the first block, the
    // 32-bit block starts at 34 + 28 + 2 = 64 and its count sits at 62.
    const std::size_t rgLw = 0x22 + csw * 2 + 2;
    if (rgLw > word.size())
        return fail(error, "The Word document's header is damaged."), std::nullopt;
    const std::size_t cslw = le(word, rgLw - 2, 2);
    const std::size_t rgFc = rgLw + cslw * 4 + 2;
    if (cslw < 4 || rgFc > word.size())
        return fail(error, "The Word document's header is damaged."), std::nullopt;
    const std::size_t cbRgFcLcb = le(word, rgFc - 2, 2);
    // Fetches one position and length pair by index. A pair that the header does not have reads as
    // zero length, which the functions for optional tables treat as an absent table.
    auto pair = [&](std::size_t index, UInt32& fc, UInt32& lcb) {
        fc = lcb = 0;
        if (index < cbRgFcLcb && rgFc + index * 8 + 8 <= word.size()) {
            fc = le(word, rgFc + index * 8, 4);
            lcb = le(word, rgFc + index * 8 + 4, 4);
        }
    };
    const UInt32 ccpText = le(word, rgLw + kLwCcpText * 4, 4);
    UInt32 fcClx, lcbClx, fcChpx, lcbChpx, fcFfn, lcbFfn;
    pair(kClx, fcClx, lcbClx);
    pair(kPlcfBteChpx, fcChpx, lcbChpx);
    pair(kSttbfFfn, fcFfn, lcbFfn);
    // A header flag says which of the two table streams is the current one. Without the piece
    // table the text cannot be located, so this failure is final, unlike a missing formatting
    // table.
    const std::optional<std::string> tableStream = read_stream(ole.get(), (flags & kFlagTable1) ? "1Table" : "0Table");
    if (!tableStream || lcbClx == 0 || std::size_t(fcClx) + lcbClx > tableStream->size())
        return fail(error, "The Word document's piece table is missing or damaged."), std::nullopt;
    const std::string_view table = *tableStream;

    // The piece table: the text is pieces, each a range of character positions stored at a
    // file position, in 8-bit Windows Latin 1 or in UTF-16.
    std::string_view clx = table.substr(fcClx, lcbClx);
    std::size_t at = 0;
    // Blocks marked 0x01 may precede the piece table; each is stepped over by its marker, its
    // two-byte length and its content.
    while (at < clx.size() && clx[at] == 0x01) {
        const std::size_t cb = le(clx, at + 1, 2);
        at += 3 + cb;
    }
    if (at + 5 > clx.size() || clx[at] != 0x02)
        return fail(error, "The Word document's piece table is damaged."), std::nullopt;
    const std::size_t lcb = le(clx, at + 1, 4);
    // For n pieces there are n + 1 positions of four bytes and n descriptors of eight, 12n + 4
    // bytes together. A length of 28 means two pieces, whose descriptors start at byte 12.
    if (lcb < 4 || lcb > clx.size() - at - 5 || (lcb - 4) % 12 != 0)
        return fail(error, "The Word document's piece table is damaged."), std::nullopt;
    const std::string_view plc = clx.substr(at + 5, lcb);
    const std::size_t pieces = (lcb - 4) / 12;
    std::vector<Placed> chars;
    // Character positions from ccpText onwards are not main text, so the pieces are cut off there
    // or at the size limit, whichever comes first.
    const UInt32 textEnd = std::min<UInt32>(ccpText, UInt32(kMaxChars));
    for (std::size_t i = 0; i < pieces; ++i) {
        const UInt32 cpStart = le(plc, 4 * i, 4), cpEnd = le(plc, 4 * (i + 1), 4);
        if (cpEnd < cpStart)
            return fail(error, "The Word document's piece table is damaged."), std::nullopt;
        if (cpStart >= textEnd)
            break;
        const std::size_t pcd = 4 * (pieces + 1) + 8 * i;
        const UInt32 fcField = le(plc, pcd + 2, 4);
        const bool compressed = fcField & 0x40000000;
        // For 8-bit text the stored position is doubled and marked by a flag bit: 0x40000800 means
        // byte 0x400 of the stream. UTF-16 text stores its position directly.
        const UInt32 fc = compressed ? (fcField & 0x3FFFFFFF) / 2 : fcField & 0x3FFFFFFF;
        const UInt32 count = std::min(cpEnd, textEnd) - cpStart;
        const std::size_t width = compressed ? 1 : 2;
        if (std::size_t(fc) + std::size_t(count) * width > word.size())
            return fail(error, "The Word document's text lies outside the file."), std::nullopt;
        for (UInt32 c = 0; c < count; ++c) {
            const UInt32 pos = fc + UInt32(c * width);
            char16_t ch;
            if (compressed) {
                const UInt8 b = UInt8(word[pos]);
                // Windows Latin 1 differs from Latin-1 in the range 0x80 to 0x9F, which goes
                // through a table; other bytes equal their Unicode value.
                ch = b >= 0x80 && b < 0xA0 ? kCP1252High[b - 0x80] : char16_t(b);
            } else
                ch = char16_t(le(word, pos, 2));
            chars.push_back({ ch, pos });
        }
    }

    const std::vector<CharRun> runs = char_runs(word, table, fcChpx, lcbChpx);
    const std::vector<std::string> fonts = font_names(table, fcFfn, lcbFfn);
    auto props_at = [&](UInt32 fc) -> const CharProps* {
        // Finds the first run starting after the position and steps back one. With runs starting
        // at 100 and 200, position 150 belongs to the first, provided that run has not ended
        // before it. A position in a gap has no properties.
        auto it = std::upper_bound(runs.begin(), runs.end(), fc, [](UInt32 v, const CharRun& r) { return v < r.fcStart; });
        if (it == runs.begin())
            return nullptr;
        --it;
        return fc < it->fcEnd ? &it->props : nullptr;
    };
    auto style_for = [&](const CharProps* p) {
        RunStyle s;
        s.family = "Times New Roman";
        if (!p)
            return s;
        // A font number outside the table, or an entry without a name, keeps the default family.
        if (p->font && *p->font < fonts.size() && !fonts[*p->font].empty())
            s.family = fonts[*p->font];
        // At least two half-points, that is one point; smaller values leave the default size.
        if (p->halfPoints && *p->halfPoints >= 2)
            s.size = *p->halfPoints / 2.0;
        if (p->bold.value_or(false))
            s.face = Style(s.face | kBold);
        if (p->italic.value_or(false))
            s.face = Style(s.face | kItalic);
        if (p->underline.value_or(false))
            s.face = Style(s.face | kUnderline);
        s.color = p->color;
        return s;
    };

    // Field codes (between a field's begin and separator marks) are instructions, not text;
    // the result after the separator is what the reader sees.
    // A HYPERLINK field's result is a link to the address its instruction names.
    struct Field {
        // True from the field's begin mark to its separator; the characters met meanwhile are
        // collected in code.
        bool inCode = true;
        std::u16string code;
        std::string link;
    };
    auto hyperlink = [](const std::u16string& code) -> std::string {
        const std::string c = utf8(code);
        const std::size_t at = c.find("HYPERLINK");
        if (at == std::string::npos)
            return {};
        // The address is the first quoted text after the keyword: HYPERLINK "a.htm" gives a.htm.
        // Without both quotes there is no link.
        const std::size_t open = c.find('"', at), close = open == std::string::npos ? open : c.find('"', open + 1);
        if (close == std::string::npos)
            return {};
        return c.substr(open + 1, close - open - 1);
    };
    Builder out;
    std::vector<Field> fields;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        char16_t ch = chars[i].ch;
        if (ch == kFieldBegin) {
            if (fields.size() < 64)
                fields.push_back({});
            continue;
        }
        if (ch == kFieldSeparator) {
            if (!fields.empty()) {
                // The instruction is complete at the separator, so the link is worked out once
                // here and then holds for the whole result.
                fields.back().inCode = false;
                fields.back().link = hyperlink(fields.back().code);
            }
            continue;
        }
        if (ch == kFieldEnd) {
            if (!fields.empty())
                fields.pop_back();
            continue;
        }
        if (!fields.empty() && fields.back().inCode && fields.back().code.size() < 4096)
            fields.back().code.push_back(ch);
        // Fields nest, so text is hidden while any field around it is still in its instruction,
        // not just the innermost.
        if (std::any_of(fields.begin(), fields.end(), [](const Field& f) { return f.inCode; }))
            continue;
        switch (ch) {
        case 0x0D:
        case 0x0C: ch = u'\n'; break;
        case 0x0B: ch = 0x2028; break; // a line break inside the paragraph
        case 0x07: ch = u'\t'; break;
        case 0x1E: ch = 0x2011; break; // non-breaking hyphen
        case 0x1F: ch = 0x00AD; break; // optional hyphen
        default: break;
        }
        // This comes after the mapping above, which has already turned the meaningful control
        // characters into others.
        if (ch < 0x20 && ch != u'\n' && ch != u'\t')
            continue; // pictures, objects, footnote and comment marks
        // Word ends the last paragraph with a mark as well. Dropping it keeps the text from
        // gaining an empty paragraph at the end.
        if (ch == u'\n' && i + 1 == chars.size())
            break; // the document's last paragraph mark
        // Formatting is looked up by the character's position in the file, not by its place in the
        // text, because pieces may be stored in any order.
        RunStyle style = style_for(props_at(chars[i].fc));
        // Goes from the innermost field outwards, so with nested links the nearest one wins.
        for (auto f = fields.rbegin(); f != fields.rend(); ++f)
            if (!f->link.empty()) {
                // Shown as links are: underlined, and blue unless the run has its colour.
                style.link = f->link;
                style.face = Style(style.face | kUnderline);
                if (!style.color)
                    style.color = NSColor { 0, 0, 0.8, 1 };
                break;
            }
        out.append(std::u16string_view(&ch, 1), style);
    }
    Document result;
    result.format = kWord;
    result.text = out.finish();
    UInt32 fcSed, lcbSed;
    pair(kPlcfSed, fcSed, lcbSed);
    read_section(word, table, fcSed, lcbSed, result.attributes);
    FaceCache faces;
    // An empty document still carries the default font and size, so text typed into it has a style
    // to start from.
    if (result.text.length() == 0)
        result.text = NSAttributedString(u"", attributes_for(style_for(nullptr), faces));

    // Title, author and the rest from the summary information, when the file has it.
    if (GPtr<GsfInput> summary { gsf_infile_child_by_name(ole.get(), "\005SummaryInformation") }) {
        GPtr<GsfDocMetaData> meta(gsf_doc_meta_data_new());
        // Unreadable summary information costs only the properties; the text that was read is
        // still returned.
        if (GError* e = gsf_doc_meta_data_read_from_msole(meta.get(), summary.get()))
            g_error_free(e);
        else {
            for (auto& [key, name] : kSummaryProperties)
                if (GsfDocProp* prop = gsf_doc_meta_data_lookup(meta.get(), name))
                    if (const GValue* v = gsf_doc_prop_get_val(prop); v && G_VALUE_HOLDS_STRING(v) && g_value_get_string(v))
                        result.properties[key] = g_value_get_string(v);
        }
    }
    return result;
}

// Formats without an extension of their own give an empty string, not null.
const char* extension_for_format(SInt32 code)
{
    switch (code) {
    case kRTF: return "rtf";
    case kRTFD: return "rtfd";
    case kHTML: return "html";
    case kWord: return "doc";
    case kWordXML: return "xml";
    case kWebArchive: return "webarchive";
    default: return "";
    }
}

const char* format_title(SInt32 code)
{
    switch (code) {
    case kRTF: return "Rich Text Format (RTF)";
    case kRTFD: return "Rich Text With Graphics Format (RTFD)";
    case kHTML: return "HTML";
    case kWord: return "Word Format";
    case kWordXML: return "Word XML Format";
    case kWebArchive: return "Web Archive";
    case kSimpleText: return "SimpleText";
    default: return "Plain Text";
    }
}

const std::vector<std::string>& known_properties()
{
    // Built on the first call and shared by later ones, so the reference stays valid.
    static const std::vector<std::string> keys { "author", "comment", "company", "copyright", "keywords", "subject", "title" };
    return keys;
}

std::optional<Document> read_html(std::string_view bytes, CFStringEncoding encoding, std::string* error)
{
    // The second limit is there because the parser takes the length as an int.
    if (bytes.size() > kMaxDocumentBytes || bytes.size() > size_t(INT32_MAX)) {
        fail(error, "The HTML file is too large to open.");
        return std::nullopt;
    }
    // The bytes become UTF-8 first: in the encoding asked for, else the one the file
    // declares, else by the byte-order mark or as UTF-8, falling back to Windows Latin 1.
    std::u16string text;
    bool decoded = false;
    // Failure in the requested encoding is not an error yet: the search goes on with the declared
    // one.
    if (encoding != kCFStringEncodingInvalidId)
        decoded = lv::decode_plain_text(bytes, encoding, text);
    if (!decoded) {
        const std::string cs = declared_charset(bytes);
        CFStringEncoding declared = kCFStringEncodingInvalidId;
        if (cs == "utf-8" || cs == "utf8")
            declared = kCFStringEncodingUTF8;
        else if (cs == "utf-16")
            declared = kCFStringEncodingUnicode;
        else if (cs == "x-mac-roman" || cs == "macintosh")
            declared = kCFStringEncodingMacRoman;
        else if (cs == "shift_jis" || cs == "shift-jis")
            declared = lv::kPlainTextShiftJIS;
        else if (cs == "iso-8859-1")
            declared = kCFStringEncodingISOLatin1;
        else if (cs == "windows-1252")
            declared = kCFStringEncodingWindowsLatin1;
        // A charset name that is not recognised leaves the value invalid and skips this attempt,
        // so the detection below decides.
        if (declared != kCFStringEncodingInvalidId)
            decoded = lv::decode_plain_text(bytes, declared, text);
    }
    if (!decoded)
        decoded = lv::decode_plain_text(bytes, kCFStringEncodingInvalidId, text);
    if (!decoded && !lv::decode_plain_text(bytes, kCFStringEncodingWindowsLatin1, text)) {
        fail(error, "The HTML file's text could not be read in any encoding.");
        return std::nullopt;
    }
    // The parser is given UTF-8 and told so, whatever the original encoding was.
    const std::string u8 = utf8(text);
    // This handler is a libxml2 setting outside this document, so the default is put back right
    // after parsing.
    xmlSetGenericErrorFunc(nullptr, quiet);
    XmlDoc doc(htmlReadMemory(u8.data(), int(u8.size()), nullptr, "UTF-8",
        HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_RECOVER | HTML_PARSE_NOIMPLIED));
    xmlSetGenericErrorFunc(nullptr, nullptr);
    Document result;
    result.format = kHTML;
    if (!doc) {
        // The parser builds no tree from blank input. An empty file is a valid empty document, so
        // it succeeds here instead of being reported as damaged.
        if (trim(u8).empty()) {
            result.text = NSAttributedString();
            return result;
        }
        fail(error, "The file is not HTML that can be read.");
        return std::nullopt;
    }
    HTMLReader reader { {}, &result, {}, false };
    // Styles first, so that classes used before a late style element still apply.
    std::vector<const xmlNode*> pending { xmlDocGetRootElement(doc.get()) };
    for (std::size_t i = 0; i < pending.size() && i < 100000; ++i)
        for (const xmlNode* c = pending[i] ? pending[i]->children : nullptr; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE) {
                if (node_name(c) == "style")
                    reader.read_styles(c);
                else if (node_name(c) == "head")
                    pending.push_back(c);
            }
    RunStyle base;
    reader.body(doc->children, base, 0);
    result.text = reader.out.finish();
    // A trailing paragraph break the last block added is not part of the text.
    if (result.text.length() && result.text.string().back() == u'\n')
        result.text.replaceCharacters({ result.text.length() - 1, 1 }, u"");
    return result;
}

// Calls `visit` for each run that reaches into `range` (with the run's whole range), in
// order, without walking the runs before it.
template <typename Visit> void for_runs_in(const NSAttributedString& text, NSRange range, Visit&& visit)
{
    // Starts at the run that holds the first position and jumps from run end to run end. A run of
    // length zero stops the loop, which would otherwise not advance. Visitors get whole runs and
    // have to cut them to the range themselves.
    for (UInt32 i = range.location; i < range.end() && i < text.length();) {
        NSRange run;
        const TextAttributes& a = text.attributesAtIndex(i, &run);
        if (run.length == 0)
            break;
        visit(run, a);
        i = run.end();
    }
}

std::string write_html(const NSAttributedString& text, const Properties& properties, const HTMLOptions& o)
{
    const bool x = o.xhtml;
    std::string h;
    if (x)
        h += std::string("<?xml version=\"1.0\" encoding=\"") + charset_name(o.encoding) + "\"?>\n";
    if (x)
        h += o.transitional ? "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
                            : "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n";
    else
        h += o.transitional ? "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">\n"
                            : "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">\n";
    // XHTML requires empty elements to be closed, so the meta elements share this ending.
    const char* end = x ? " />" : ">";
    h += x ? "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n" : "<html>\n<head>\n";
    h += std::string("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=") + charset_name(o.encoding) + "\"" + end + "\n";
    h += std::string("<meta http-equiv=\"Content-Style-Type\" content=\"text/css\"") + end + "\n";
    auto prop = [&](const char* key) -> std::string {
        auto it = properties.find(key);
        return it == properties.end() ? std::string() : it->second;
    };
    h += "<title>" + escape_text(utf16(prop("title"))) + "</title>\n";
    for (auto& [key, meta] : kPropertyMeta)
        if (std::string v = prop(key); !v.empty())
            h += std::string("<meta name=\"") + meta + "\" content=\"" + escape_text(utf16(v)) + "\"" + end + "\n";

    // Classes for the distinct run and paragraph styles (embedded CSS).
    std::vector<std::string> spanStyles, paraStyles;
    // Gives each distinct style a number starting at 1, in order of first use; asking again with
    // the same text returns the same number. The numbers become the class names "p1" and "s1" in
    // both the body and the style element.
    auto class_of = [](std::vector<std::string>& list, const std::string& css) {
        auto it = std::find(list.begin(), list.end(), css);
        if (it == list.end()) {
            list.push_back(css);
            return list.size();
        }
        return std::size_t(it - list.begin()) + 1;
    };
    // The body is built apart from the head because the style element in the head can be written
    // only when all classes are known.
    std::string body;
    const std::u16string& s = text.string();
    for (NSRange para : paragraphs(s)) {
        SInt32 align = NSNaturalTextAlignment;
        // The empty paragraph after a final break starts at the end of the text, where there is no
        // character to ask for attributes.
        if (para.location < text.length()) {
            const TextAttributes& a = text.attributesAtIndex(para.location);
            if (a.paragraphStyle)
                align = a.paragraphStyle->alignment;
        }
        std::string pcss = align_css(align) ? std::string("text-align: ") + align_css(align) + ";" : std::string();
        std::string open = "<p";
        // Alignment is written in one of three ways: as a class, as an inline style, or as the
        // align attribute when both kinds of CSS are off and the transitional document type
        // permits it.
        if (o.embeddedCSS && !pcss.empty())
            open += " class=\"p" + std::to_string(class_of(paraStyles, pcss)) + "\"";
        else if (o.inlineCSS && !pcss.empty())
            open += " style=\"" + pcss + "\"";
        else if (!o.embeddedCSS && !o.inlineCSS && o.transitional && align_css(align))
            open += std::string(" align=\"") + align_css(align) + "\"";
        body += open + ">";
        // An empty paragraph gets a line break so that it keeps its height and reads back. "a\n"
        // is written as two paragraphs; reading gives "a\n" and "\n", and read_html removes the
        // last newline, which leaves "a\n" again.
        if (para.length == 0)
            body += x ? "<br />" : "<br>";
        auto emit = [&](NSRange run, const TextAttributes& a) {
            // A run may begin before the paragraph and reach beyond it, so it is cut to the
            // paragraph; the paragraph breaks themselves lie outside every range and are not
            // written.
            const UInt32 from = std::max(run.location, para.location), to = std::min(run.end(), para.end());
            if (from >= to)
                return;
            std::string piece = escape_text(std::u16string_view(s).substr(from, to - from));
            // Spaces are handled after escaping and before any tags are added, so the spaces
            // inside tags are not touched.
            if (o.preserveWhitespace)
                piece = preserve_spaces(piece, x, true);
            // A link keeps its address: the run goes inside an anchor.
            if (auto link = a.program.find(kLinkAttribute); link != a.program.end() && !link->second.empty())
                piece = "<a href=\"" + escape_text(utf16(link->second)) + "\">" + piece + "</a>";
            const std::string css = css_for(a);
            if (o.embeddedCSS && !css.empty())
                body += "<span class=\"s" + std::to_string(class_of(spanStyles, css)) + "\">" + piece + "</span>";
            else if (o.inlineCSS && !css.empty())
                body += "<span style=\"" + css + "\">" + piece + "</span>";
            else {
                // Closing tags are put in front of those already collected, so bold italic text
                // nests properly as <b><i>x</i></b>. The colour element goes around both.
                std::string before, after;
                if (is_bold(a)) {
                    before += "<b>";
                    after = "</b>" + after;
                }
                if (is_italic(a)) {
                    before += "<i>";
                    after = "</i>" + after;
                }
                if (o.transitional && a.foregroundColor) {
                    before = "<font color=\"#" + hex_color(*a.foregroundColor) + "\">" + before;
                    after += "</font>";
                }
                body += before + piece + after;
            }
        };
        // Only the paragraph's own runs: a long text has many paragraphs.
        for (UInt32 i = para.location; i < para.end();) {
            NSRange run;
            const TextAttributes& a = text.attributesAtIndex(i, &run);
            if (run.length == 0)
                break;
            emit(run, a);
            i = run.end();
        }
        body += "</p>\n";
    }
    if (o.embeddedCSS && (!spanStyles.empty() || !paraStyles.empty())) {
        h += "<style type=\"text/css\">\n";
        for (std::size_t i = 0; i < paraStyles.size(); ++i)
            h += "p.p" + std::to_string(i + 1) + " {" + paraStyles[i] + "}\n";
        for (std::size_t i = 0; i < spanStyles.size(); ++i)
            h += "span.s" + std::to_string(i + 1) + " {" + spanStyles[i] + "}\n";
        h += "</style>\n";
    }
    h += "</head>\n<body>\n" + body + "</body>\n</html>\n";
    // Encoding comes last and covers the whole page, so the head and the properties in it are
    // converted along with the text.
    return encode_for_html(h, o.encoding);
}

namespace {

// A twips attribute of a Word element in points; nothing for a missing, malformed or
// negative value.
std::optional<double> word_points(const xmlNode* n, const char* name)
{
    const std::string v = attribute(n, name, kWordNS);
    long twips = 0;
    // The whole value must be a number: "1440" gives 72 points, while "72pt" stops at the letters
    // and is refused.
    const auto r = std::from_chars(v.data(), v.data() + v.size(), twips);
    if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size() || twips < 0 || twips > 20000000)
        return std::nullopt;
    return twips / 20.0;
}

// The section's paper and margins (a paper side of zero is no paper size).
void read_word_section(const xmlNode* section, DocumentAttributes& a)
{
    for (const xmlNode* p = section->children; p; p = p->next) {
        if (is_word(p, "pgSz")) {
            const auto w = word_points(p, "w"), h = word_points(p, "h");
            // A section with just one usable side keeps whatever paper size was known before.
            if (w && h && *w > 0 && *h > 0)
                a.paperSize = NSSize { float(*w), float(*h) };
        } else if (is_word(p, "pgMar")) {
            a.leftMargin = word_points(p, "left");
            a.rightMargin = word_points(p, "right");
            a.topMargin = word_points(p, "top");
            a.bottomMargin = word_points(p, "bottom");
        }
    }
}

// The document's zoom, protection and background.
void read_word_settings(const xmlNode* settings, DocumentAttributes& a)
{
    for (const xmlNode* p = settings->children; p; p = p->next) {
        if (is_word(p, "zoom")) {
            const std::string v = attribute(p, "percent", kWordNS);
            int percent = 0;
            const auto r = std::from_chars(v.data(), v.data() + v.size(), percent);
            if (r.ec == std::errc() && percent > 0 && percent <= 100000)
                a.viewZoom = percent;
        } else if (is_word(p, "documentProtection"))
            a.readOnly = attribute(p, "edit", kWordNS) == "read-only" ? 1 : 0;
        else if (is_word(p, "background")) {
            if (auto c = parse_color(attribute(p, "bgcolor", kWordNS)))
                a.backgroundColor = c;
        }
    }
}

std::string word_settings(const DocumentAttributes& a)
{
    std::string x;
    if (a.backgroundColor)
        x += "<w:bgPict><w:background w:bgcolor=\"#" + hex_color(*a.backgroundColor) + "\"/></w:bgPict>\n";
    std::string settings;
    // Goes with the background colour written above: the colour is stored in one element and this
    // setting asks for it to be displayed.
    if (a.backgroundColor)
        settings += "<w:displayBackgroundShape/>";
    // From 0.5 upwards the zoom rounds to at least 1 percent, the smallest value the reader
    // accepts.
    if (a.viewZoom && std::isfinite(*a.viewZoom) && *a.viewZoom >= 0.5 && *a.viewZoom <= 100000)
        settings += "<w:zoom w:percent=\"" + std::to_string(std::lround(*a.viewZoom)) + "\"/>";
    if (a.readOnly.value_or(0) > 0)
        settings += "<w:documentProtection w:edit=\"read-only\" w:enforcement=\"on\"/>";
    if (!settings.empty())
        x += "<w:docPr>" + settings + "</w:docPr>\n";
    return x;
}

std::string word_section(const DocumentAttributes& a)
{
    // Points become twentieths, so 72 is written as 1440. The clamp keeps the number within what
    // can be converted and rounded.
    const auto twips = [](double points) { return std::to_string(std::lround(std::clamp(points, 0.0, 1e6) * 20)); };
    const auto usable = [](double v) { return std::isfinite(v) && v >= 0; };
    std::string x;
    if (a.paperSize && a.paperSize->width > 0 && a.paperSize->height > 0 && usable(a.paperSize->width) && usable(a.paperSize->height))
        x += "<w:pgSz w:w=\"" + twips(a.paperSize->width) + "\" w:h=\"" + twips(a.paperSize->height) + "\"/>";
    const std::pair<const char*, const std::optional<double>*> margins[] = { { "top", &a.topMargin },
        { "right", &a.rightMargin }, { "bottom", &a.bottomMargin }, { "left", &a.leftMargin } };
    std::string m;
    // Margins are independent of one another: an absent or unusable one is left out and the others
    // are still written.
    for (const auto& [name, value] : margins)
        if (*value && usable(**value))
            m += std::string(" w:") + name + "=\"" + twips(**value) + "\"";
    if (!m.empty())
        x += "<w:pgMar" + m + "/>";
    // With neither paper nor margins the section element is omitted, so reading the file back
    // leaves them absent.
    return x.empty() ? x : "<w:sectPr>" + x + "</w:sectPr>\n";
}

}

std::optional<Document> read_word_xml(std::string_view bytes, std::string* error)
{
    if (bytes.size() > kMaxDocumentBytes || bytes.size() > size_t(INT32_MAX)) {
        fail(error, "The Word XML file is too large to open.");
        return std::nullopt;
    }
    xmlSetGenericErrorFunc(nullptr, quiet);
    // No entity substitution, no DTD loading, no network: the file's text only.
    XmlDoc doc(xmlReadMemory(bytes.data(), int(bytes.size()), nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    xmlSetGenericErrorFunc(nullptr, nullptr);
    const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root) {
        fail(error, "The file is not well-formed XML.");
        return std::nullopt;
    }
    if (!is_word(root, "wordDocument")) {
        fail(error, "The XML file is not a Word XML document.");
        return std::nullopt;
    }
    Document result;
    result.format = kWordXML;
    WordReader reader;
    for (const xmlNode* c = root->children; c; c = c->next) {
        if (is_word(c, "body")) {
            reader.body(c->children, 0);
            // Looks at direct children of the body, so section properties nested inside paragraphs
            // do not change the document's paper or margins.
            for (const xmlNode* b = c->children; b; b = b->next)
                if (is_word(b, "sectPr"))
                    read_word_section(b, result.attributes);
        } else if (is_word(c, "docPr") || is_word(c, "bgPict"))
            read_word_settings(c, result.attributes);
        else if (c->type == XML_ELEMENT_NODE && c->ns && c->ns->href && std::strcmp(reinterpret_cast<const char*>(c->ns->href), kOfficeNS) == 0
            && std::strcmp(reinterpret_cast<const char*>(c->name), "DocumentProperties") == 0) {
            // Matches the elements by their local name, since the parent's namespace was already
            // checked. A repeated element replaces the earlier value.
            for (const xmlNode* p = c->children; p; p = p->next)
                for (auto& [key, element] : kWordProperties)
                    if (p->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(p->name), element) == 0)
                        result.properties[key] = node_text(p);
        }
    }
    result.text = reader.out.finish();
    // The flag follows the attribute: absent and 0 both leave the document editable.
    result.readOnly = result.attributes.readOnly.value_or(0) > 0;
    return result;
}

std::string write_word_xml(const NSAttributedString& text, const Properties& properties, const DocumentAttributes& attributes)
{
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                    "<?mso-application progid=\"Word.Document\"?>\n"
                    "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\" "
                    "xmlns:o=\"urn:schemas-microsoft-com:office:office\">\n";
    std::string props;
    for (auto& [key, element] : kWordProperties)
        if (auto it = properties.find(key); it != properties.end() && !it->second.empty())
            props += std::string("<o:") + element + ">" + escape_text(utf16(it->second)) + "</o:" + element + ">";
    if (!props.empty())
        x += "<o:DocumentProperties>" + props + "</o:DocumentProperties>\n";
    x += word_settings(attributes);
    x += "<w:body>\n";
    const std::u16string& s = text.string();
    for (NSRange para : paragraphs(s)) {
        x += "<w:p>";
        if (para.location < text.length()) {
            const TextAttributes& a = text.attributesAtIndex(para.location);
            if (a.paragraphStyle && align_css(a.paragraphStyle->alignment)) {
                const char* v = align_css(a.paragraphStyle->alignment);
                // Word calls justified text "both"; the other names are the same as in CSS.
                // WordReader::paragraph makes the reverse change.
                x += std::string("<w:pPr><w:jc w:val=\"") + (std::strcmp(v, "justify") == 0 ? "both" : v) + "\"/></w:pPr>";
            }
        }
        for_runs_in(text, para, [&](NSRange run, const TextAttributes& a) {
            const UInt32 from = std::max(run.location, para.location), to = std::min(run.end(), para.end());
            if (from >= to)
                return;
            x += "<w:r><w:rPr>";
            if (a.font)
                x += "<w:rFonts w:ascii=\"" + escape_text(utf16(a.font->familyName())) + "\" w:h-ansi=\""
                    + escape_text(utf16(a.font->familyName())) + "\"/>";
            if (is_bold(a))
                x += "<w:b/>";
            if (is_italic(a))
                x += "<w:i/>";
            if (is_underlined(a))
                x += "<w:u w:val=\"single\"/>";
            if (a.foregroundColor)
                x += "<w:color w:val=\"" + hex_color(*a.foregroundColor) + "\"/>";
            // Sizes are written in half-points: 12.5 points become 25, and finer fractions are
            // rounded.
            if (a.font)
                x += "<w:sz w:val=\"" + std::to_string(std::lround(a.font->pointSize * 2)) + "\"/>";
            x += "</w:rPr>";
            // Tabs and line breaks are elements of their own between the text pieces.
            std::u16string_view piece = std::u16string_view(s).substr(from, to - from);
            std::size_t start = 0;
            // The loop runs one past the end so that the last stretch is written too. "a\tb" gives
            // a text element, a tab element and another text element; two tabs in a row give no
            // empty text between them.
            for (std::size_t i = 0; i <= piece.size(); ++i) {
                if (i == piece.size() || piece[i] == u'\t' || piece[i] == 0x2028) {
                    if (i > start)
                        x += "<w:t xml:space=\"preserve\">" + escape_text(piece.substr(start, i - start)) + "</w:t>";
                    if (i < piece.size())
                        x += piece[i] == u'\t' ? "<w:tab/>" : "<w:br/>";
                    start = i + 1;
                }
            }
            x += "</w:r>";
        });
        x += "</w:p>\n";
    }
    x += word_section(attributes);
    x += "</w:body>\n</w:wordDocument>\n";
    return x;
}

namespace {

// A type name as an alert may show it. A MIME type is a short token of printable ASCII; a
// damaged or hostile archive's name can hold control bytes (shown as empty boxes) or run
// on for pages, so anything else becomes "?" and a long name is cut.
std::string shown_type_name(std::string_view name)
{
    constexpr std::size_t kLongest = 60;
    std::string shown;
    for (std::size_t i = 0; i < name.size() && i < kLongest; ++i)
        shown += name[i] > 0x20 && name[i] < 0x7F ? name[i] : '?';
    if (name.size() > kLongest)
        shown += "\u2026";
    return shown;
}

}

std::optional<Document> read_web_archive(std::string_view bytes, std::string* error)
{
    if (bytes.size() > kMaxDocumentBytes) {
        fail(error, "The web archive is too large to open.");
        return std::nullopt;
    }
    plist_t raw = nullptr;
    // The format is chosen by the first bytes. Content that matches neither leaves raw null, which
    // the test below reports as damage. The earlier size limit makes the 32-bit length sufficient.
    if (bytes.size() >= 8 && bytes.substr(0, 8) == "bplist00")
        plist_from_bin(bytes.data(), uint32_t(bytes.size()), &raw);
    else if (bytes.substr(0, 5) == "<?xml" || bytes.substr(0, 6) == "<plist")
        plist_from_xml(bytes.data(), uint32_t(bytes.size()), &raw);
    // Takes over the whole tree. The nodes fetched below belong to it and must not be freed on
    // their own.
    Plist root(raw);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) {
        fail(error, "The file is not a web archive: its property list is damaged.");
        return std::nullopt;
    }
    plist_t main = plist_dict_get_item(root.get(), "WebMainResource");
    plist_t data = main && plist_get_node_type(main) == PLIST_DICT ? plist_dict_get_item(main, "WebResourceData") : nullptr;
    if (!data || plist_get_node_type(data) != PLIST_DATA) {
        fail(error, "The web archive has no main resource.");
        return std::nullopt;
    }
    char* content = nullptr;
    uint64_t length = 0;
    // The library hands back a copy that has to be freed here; the string takes the bytes by
    // length, so zeros inside the page survive.
    plist_get_data_val(data, &content, &length);
    const std::string html(content ? content : "", content ? std::size_t(length) : 0);
    free(content);
    const std::string mime = lower(plist_string(plist_dict_get_item(main, "WebResourceMIMEType")));
    const std::string charset = lower(plist_string(plist_dict_get_item(main, "WebResourceTextEncodingName")));
    // A missing name counts as UTF-8. A name not listed gives the invalid encoding, so for a page
    // read_html goes on to look for a declaration inside it.
    CFStringEncoding encoding = charset == "utf-16" ? kCFStringEncodingUnicode : charset.empty() || charset == "utf-8" ? kCFStringEncodingUTF8
        : charset == "macintosh" || charset == "x-mac-roman" ? kCFStringEncodingMacRoman : kCFStringEncodingInvalidId;
    std::optional<Document> doc;
    if (mime == "text/plain") {
        doc.emplace();
        std::u16string t;
        if (!lv::decode_plain_text(html, encoding, t)) {
            fail(error, "The web archive's text is damaged.");
            return std::nullopt;
        }
        FaceCache faces;
        doc->text = NSAttributedString(std::move(t), attributes_for(RunStyle {}, faces));
    } else if (mime.empty() || mime == "text/html" || mime == "application/xhtml+xml") {
        doc = read_html(html, encoding, error);
        if (!doc)
            return std::nullopt;
    } else {
        fail(error, "The web archive's main resource is not text (" + shown_type_name(mime) + ").");
        return std::nullopt;
    }
    // read_html has marked the document as HTML; replacing that keeps it a web archive when it is
    // saved again.
    doc->format = kWebArchive;
    return doc;
}

std::string write_web_archive(const NSAttributedString& text, const Properties& properties, const HTMLOptions& options)
{
    HTMLOptions o = options;
    // The archive states below that its page is UTF-8, so the encoding chosen by the caller must
    // not be used.
    o.encoding = kCFStringEncodingUTF8;
    const std::string html = write_html(text, properties, o);
    Plist root(plist_new_dict());
    plist_t main = plist_new_dict();
    plist_dict_set_item(main, "WebResourceData", plist_new_data(html.data(), html.size()));
    plist_dict_set_item(main, "WebResourceFrameName", plist_new_string(""));
    plist_dict_set_item(main, "WebResourceMIMEType", plist_new_string("text/html"));
    plist_dict_set_item(main, "WebResourceTextEncodingName", plist_new_string("UTF-8"));
    plist_dict_set_item(main, "WebResourceURL", plist_new_string("about:blank"));
    // Adding an item passes its ownership to the dictionary, so freeing root releases everything
    // created here.
    plist_dict_set_item(root.get(), "WebMainResource", main);
    char* bin = nullptr;
    uint32_t size = 0;
    plist_to_bin(root.get(), &bin, &size);
    std::string out(bin ? bin : "", bin ? size : 0);
    free(bin);
    return out;
}

std::optional<NSAttributedString> read_styl(std::string_view text, std::string_view styl, std::string* error)
{
    const std::u16string chars = mac_roman(text);
    if (styl.size() < 2) {
        fail(error, "The SimpleText style resource is damaged.");
        return std::nullopt;
    }
    // A two-byte count is followed by records of 20 bytes, big-endian. Used here are the start at
    // 0, the font number at 8, the face at 10, the size at 12 and the three colour components from
    // 14.
    const std::size_t runs = be16(styl, 0);
    if (styl.size() < 2 + runs * 20) {
        fail(error, "The SimpleText style resource is damaged.");
        return std::nullopt;
    }
    FaceCache faces;
    // The whole text first gets the default style, which remains for any text before the first
    // record's start.
    NSAttributedString out(chars, attributes_for(RunStyle {}, faces));
    for (std::size_t i = 0; i < runs; ++i) {
        const std::size_t at = 2 + i * 20;
        const UInt32 start = be32(styl, at);
        // A run lasts until the next record's start, and the last one until the end of the text.
        // Starts of 0 and 5 in a text of 9 characters give the ranges 0 to 5 and 5 to 9.
        const UInt32 next = i + 1 < runs ? be32(styl, at + 20) : UInt32(chars.size());
        if (start > chars.size() || next < start) {
            fail(error, "The SimpleText style resource names text the file does not have.");
            return std::nullopt;
        }
        const SInt16 family = SInt16(be16(styl, at + 8));
        const UInt8 face = UInt8(styl[at + 10]);
        const UInt16 size = be16(styl, at + 12);
        TextAttributes a;
        if (auto f = lv::font_for_number(family, Style(face & (kBold | kItalic))))
            a.font = NSFont { std::move(f), size ? double(std::min<UInt16>(size, 1000)) : 12.0 };
        // Components are 16-bit, so 65535 is full intensity.
        a.foregroundColor = NSColor { be16(styl, at + 14) / 65535.0, be16(styl, at + 16) / 65535.0, be16(styl, at + 18) / 65535.0, 1 };
        if (face & kUnderline)
            a.program["lv.underline"] = "1";
        // Mac Roman is one character a byte, so offsets carry over.
        const UInt32 end = std::min<UInt32>(next, UInt32(chars.size()));
        if (end > start)
            out.setAttributes(a, { start, end - start });
    }
    return out;
}

std::optional<Document> read_document(std::string_view bytes, const ReadOptions& options, std::string* error)
{
    const std::string& ext = options.extension;
    // Shared by the explicit request for plain text and the cases below that match no richer
    // format. The encoding actually used is kept in the document.
    auto plain = [&]() -> std::optional<Document> {
        Document d;
        std::u16string t;
        CFStringEncoding used = kCFStringEncodingInvalidId;
        if (!lv::decode_plain_text(bytes, options.encoding, t, &used)) {
            fail(error, "The text could not be read in the chosen encoding.");
            return std::nullopt;
        }
        d.text = NSAttributedString(std::move(t));
        d.format = kPlainText;
        d.encoding = used;
        return d;
    };
    if (options.plainText)
        return plain();
    // The order of the tests below matters. The content's own marks are honoured beside the
    // extension, so an RTF file named as a Word document is taken by the RTF branch before the
    // Word one is reached.
    const bool looksRTF = bytes.substr(0, 5) == "{\\rtf";
    const bool looksOLE = bytes.size() >= 8 && std::memcmp(bytes.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) == 0;
    const std::string head = lower(std::string(bytes.substr(0, 512)));
    if (ext == "rtfd" || (ext != "rtf" && bytes.substr(0, 8) == "LVRTFD01")) {
        Document d;
        auto t = lv::attributed_string_from_rtfd(bytes, error, &d.attributes);
        if (!t)
            return std::nullopt;
        d.text = std::move(*t);
        d.format = kRTFD;
        d.readOnly = d.attributes.readOnly.value_or(0) > 0;
        return d;
    }
    if (ext == "rtf" || looksRTF) {
        Document d;
        auto t = lv::attributed_string_from_rtf(bytes, error, &d.attributes);
        if (!t)
            return std::nullopt;
        d.text = std::move(*t);
        d.format = kRTF;
        d.readOnly = d.attributes.readOnly.value_or(0) > 0;
        return d;
    }
    // The signature is that of the compound file container; read_word_doc finds out whether there
    // is really a Word document inside.
    if (ext == "doc" || looksOLE) {
        if (looksRTF)
            return read_document(bytes, ReadOptions { options.encoding, false, "rtf", {} }, error);
        return read_word_doc(bytes, error);
    }
    if (ext == "webarchive" || bytes.substr(0, 8) == "bplist00")
        return read_web_archive(bytes, error);
    if (ext == "xml" || head.find("w:worddocument") != std::string::npos) {
        // Other XML is shown as its source text and not refused. The namespace is searched for in
        // the whole file because the root element may use another prefix or lie beyond the first
        // 512 bytes.
        if (head.find("<w:worddocument") != std::string::npos || bytes.find("schemas.microsoft.com/office/word/2003/wordml") != std::string_view::npos)
            return read_word_xml(bytes, error);
        return plain();
    }
    if (ext == "html" || ext == "htm" || head.find("<html") != std::string::npos || head.find("<!doctype html") != std::string::npos)
        return read_html(bytes, options.encoding, error);
    // Reached when neither the extension nor the content pointed to another format, so a style
    // record accompanies what is otherwise plain text.
    if (options.styl) {
        auto t = read_styl(bytes, *options.styl, error);
        if (!t)
            return std::nullopt;
        Document d;
        d.text = std::move(*t);
        d.format = kSimpleText;
        d.encoding = kCFStringEncodingMacRoman;
        return d;
    }
    return plain();
}

std::string write_document(const NSAttributedString& text, SInt32 format, const Properties& properties,
    const DocumentAttributes& attributes, const HTMLOptions& html, std::string* error)
{
    switch (format) {
    case kRTF: return lv::rtf_from_attributed_string(text, attributes);
    case kRTFD: return lv::rtfd_from_attributed_string(text, attributes);
    case kHTML: return write_html(text, properties, html);
    case kWord: return write_word_doc(text, properties, error, attributes);
    case kWordXML: return write_word_xml(text, properties, attributes);
    case kWebArchive: return write_web_archive(text, properties, html);
    default:
        // An empty string together with the message signals the failure; the message uses the same
        // title that format_title gives for the format, and an unknown code is called plain text.
        fail(error, std::string("Documents cannot be saved in ") + format_title(format) + " format.");
        return {};
    }
}

}
