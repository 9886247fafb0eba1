/*
 * Turns a text storage into glyphs, line fragments and paragraph records, then answers geometry
 * queries and draws from those arrays. A query first calls ensureLayout, which runs passes until
 * the layout is valid and the delegate leaves the containers as they are. A pass either sets the
 * whole text with LayoutBuilder or sets the edited paragraphs again and moves the ones after them
 * into place. LayoutBuilder shapes a paragraph into items, fits them line by line into the
 * containers and commits each line, consulting the typesetter on the way. Glyphs name fragments,
 * fragments name containers and paragraphs name both arrays by index, so code that moves entries
 * of one array must shift the indexes held in the others.
 */
#include "platform/appkit/LayoutManager.h"

#include "platform/appkit/GraphicsContext.h"
#include "platform/appkit/LineBreaking.h"
#include "platform/appkit/TextAttachment.h"
#include "platform/quartz/CGImage.h"
#include "platform/fonts/FontRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

// Distance between the tab stops assumed past a style's own ones, counted from where the
// fragment's text starts.
constexpr float kDefaultTabInterval = 28;
// Bounds the loop in set_line if a container keeps answering that more of the line remains.
constexpr int kMaxFragmentsPerLine = 256;

// U+2028 is left out on purpose: it ends a line but not the paragraph.
bool is_paragraph_separator(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2029; }
// Blanks that may hang past the right edge and that add nothing to a line's visible width when
// they trail it. The no-break space is not one of them.
bool is_space(char16_t c) { return c == u' ' || c == u'\t' || c == 0x3000; }

// Stands in where a character has no font or its font has no face. If Helvetica is not found this
// is a default NSFont, so callers still have to test its face.
const NSFont& default_font()
{
    static const NSFont font = NSFont::named("Helvetica", 12).value_or(NSFont {});
    return font;
}

// A static object, so that paragraph() can bind a reference to it when the text has no style.
const NSParagraphStyle& default_paragraph_style()
{
    static const NSParagraphStyle style;
    return style;
}

}

// Reads the spacing from the paragraph style of the glyph's character. A glyph index past the end
// maps to the text's length, which is clamped to the last character: in a text of 5 characters, 5
// becomes 4. The empty text is answered first because length - 1 would wrap round.
float NSTypesetter::lineSpacingAfterGlyphAtIndex(NSLayoutManager& m, UInt32 glyph, NSRect)
{
    NSTextStorage* s = m.textStorage();
    if (!s || s->length() == 0)
        return 0;
    const UInt32 ch = std::min(m.characterIndexForGlyphAtIndex(glyph), s->length() - 1);
    const auto& p = s->attributesAtIndex(ch).paragraphStyle;
    return p ? float(p->lineSpacing) : 0.f;
}

// Finds its character with the same clamp as lineSpacingAfterGlyphAtIndex, and answers 0 for text
// without a paragraph style.
float NSTypesetter::paragraphSpacingBeforeGlyphAtIndex(NSLayoutManager& m, UInt32 glyph, NSRect)
{
    NSTextStorage* s = m.textStorage();
    if (!s || s->length() == 0)
        return 0;
    const UInt32 ch = std::min(m.characterIndexForGlyphAtIndex(glyph), s->length() - 1);
    const auto& p = s->attributesAtIndex(ch).paragraphStyle;
    return p ? float(p->paragraphSpacingBefore) : 0.f;
}

// An index past the end, or a manager without storage, reads as character 0 and so takes no room,
// like the control characters that have no action of their own.
SInt32 NSTypesetter::actionForControlCharacterAtIndex(NSLayoutManager& m, UInt32 charIndex)
{
    NSTextStorage* s = m.textStorage();
    const char16_t c = s && charIndex < s->length() ? s->string()[charIndex] : 0;
    if (c == u'\t')
        return NSTypesetterHorizontalTabAction;
    if (is_paragraph_separator(c))
        return NSTypesetterParagraphBreakAction;
    if (c == 0x2028)
        return NSTypesetterLineBreakAction;
    return NSTypesetterZeroAdvancementAction;
}

// Lays the whole storage out into the manager's glyph and fragment arrays.

// Shaped runs by face, size and text. Shaping is a function of these alone, so an entry
// never goes stale; the faces are held so that no freed face's address is met again.
struct NSLayoutManager::ShapeCache {
    std::unordered_map<std::string, std::vector<lv::ShapedGlyph>> runs;
    // Shared ownership of the faces whose addresses stand in the keys; they stay held even when
    // the runs are cleared.
    std::vector<std::shared_ptr<const lv::Font>> faces;
    // Past this many runs the cache starts again (a text of many different runs).
    static constexpr std::size_t kMaxRuns = 50000;

    // The reference points into the map and lasts until the runs are cleared, so a caller has to
    // be done with it before it shapes again. The font must have a face.
    const std::vector<lv::ShapedGlyph>& shape(const NSFont& font, std::u16string_view text)
    {
        // The key is the raw bytes of the face's address, the size and the UTF-16 text. With
        // 8-byte pointers and doubles, "ab" makes 8 + 8 + 4 = 20 bytes.
        std::string key(sizeof(const void*) + sizeof(double) + text.size() * sizeof(char16_t), '\0');
        const void* face = font.face.get();
        const double size = font.pointSize;
        std::memcpy(key.data(), &face, sizeof face);
        std::memcpy(key.data() + sizeof face, &size, sizeof size);
        std::memcpy(key.data() + sizeof face + sizeof size, text.data(), text.size() * sizeof(char16_t));
        if (auto found = runs.find(key); found != runs.end())
            return found->second;
        // Clearing comes before the new entry goes in, so the result handed back is not among
        // those dropped.
        if (runs.size() >= kMaxRuns)
            runs.clear();
        if (std::find(faces.begin(), faces.end(), font.face) == faces.end())
            faces.push_back(font.face);
        return runs.emplace(std::move(key), font.face->shape(text, font.pointSize)).first->second;
    }
};

// Appends glyphs, fragments and paragraph records to a manager's arrays, one paragraph after
// another in text order. It keeps references to the storage's text and to the container list, so
// it lives for one pass and neither may change under it. run() empties the arrays first;
// relayout_edited() cuts them back itself and calls set_state() to go on from the middle.
class LayoutBuilder {
public:
    using Glyph = NSLayoutManager::Glyph;
    using Fragment = NSLayoutManager::Fragment;

    // The manager must have a storage and a typesetter, as both are dereferenced here.
    explicit LayoutBuilder(NSLayoutManager& m)
        : m_lm(m)
        , m_text(m.m_storage->attributedString())
        , m_chars(m_text.string())
        , m_containers(m.m_containers)
        , m_ts(*m.m_typesetter)
    {
    }

    // Lays the whole text out from scratch.
    void run()
    {
        m_lm.m_glyphs.clear();
        m_lm.m_fragments.clear();
        // The font table starts again only for a full layout. A partial one keeps it, because the
        // glyphs it keeps name their fonts by index.
        m_lm.m_fonts.clear();
        m_lm.m_paragraphs.clear();
        const UInt32 n = UInt32(m_chars.size());
        // Empty text has no paragraph, so the arrays stay empty.
        for (UInt32 p0 = 0; p0 < n;) {
            const UInt32 pe = paragraph_end(p0);
            lay_paragraph(p0, pe);
            p0 = pe;
        }
    }

    // Where the paragraph starting at `p0` ends (after its separator).
    UInt32 paragraph_end(UInt32 p0) const
    {
        const UInt32 n = UInt32(m_chars.size());
        UInt32 pe = p0;
        while (pe < n && !is_paragraph_separator(m_chars[pe]))
            ++pe;
        if (pe < n) {
            ++pe;
            // CR LF counts as one separator: in "a\r\nb" the paragraph from 0 ends at 3, not at 2.
            if (m_chars[pe - 1] == u'\r' && pe < n && m_chars[pe] == u'\n')
                ++pe;
        }
        return pe;
    }

    // Lays out one paragraph after the glyphs and lines there are, and records it.
    void lay_paragraph(UInt32 p0, UInt32 pe)
    {
        // The glyph and fragment counts, the y and the container are noted before paragraph()
        // moves them. relayout_edited() cuts the arrays back to these values and resumes from
        // them.
        NSLayoutManager::Paragraph rec { p0, pe, UInt32(m_lm.m_glyphs.size()), UInt32(m_lm.m_fragments.size()), m_y, 0,
            m_ci, 0, false };
        paragraph(p0, pe);
        rec.yEnd = m_y;
        rec.containerEnd = m_ci;
        // Once set, the flag stays up for the paragraphs that follow, so the stopped records form
        // the end of the list.
        rec.stopped = m_stopped;
        m_lm.m_paragraphs.push_back(rec);
    }

    // Where lines go on: the top of the next paragraph in the container it goes into, and
    // whether the last container is full.
    void set_state(float y, UInt32 container, bool stopped)
    {
        m_y = y;
        m_ci = container;
        m_stopped = stopped;
    }
    float y() const { return m_y; }
    UInt32 container_index() const { return m_ci; }
    bool stopped() const { return m_stopped; }

private:
    // One shaped glyph, control character or attachment, before it has a place. One item may stand
    // for several characters (a ligature) and several items for one character, so items and
    // characters are matched through `ch`, not by position.
    struct Item {
        UInt32 glyph;
        UInt32 ch;
        UInt16 font;
        SInt32 action; // 0 for ordinary glyphs
        // Includes kerning and expansion, so that line fitting sees final widths. A tab's stays 0,
        // as its width depends on where it falls.
        float advance;
        float xOffset;
        float yOffset; // up
        float cellHeight = 0; // an attachment's height above the baseline; 0 for glyphs
    };
    // The part of a line that went into one fragment. Its items include trailing blanks and the
    // line end; the hyphen is not an item, so commit() adds its glyph.
    struct Placed {
        std::size_t first, end; // items
        bool hyphen;
        // As the container gave it; commit() keeps the origin and width but replaces the height
        // with the line's measured one.
        NSRect rect;
        float x0, x1;           // usable span in container coordinates
    };

    // Answers the font's index in the manager's table and adds the font when it is new. Adding may
    // move the table, so a reference into m_fonts does not outlast a call.
    UInt16 intern(const NSFont& f)
    {
        for (std::size_t i = 0; i < m_lm.m_fonts.size(); ++i)
            if (m_lm.m_fonts[i] == f)
                return UInt16(i);
        m_lm.m_fonts.push_back(f);
        return UInt16(m_lm.m_fonts.size() - 1);
    }

    const NSFont& font_at(UInt32 ch) const
    {
        const auto& f = m_text.attributesAtIndex(ch).font;
        return f && f->face ? *f : default_font();
    }

    // Walks the attribute runs from p0 to pe and appends items. Control characters and attachments
    // become single items; the stretches between them go to the shaper, split where the font lacks
    // a character.
    void shape(UInt32 p0, UInt32 pe, std::vector<Item>& items)
    {
        UInt32 i = p0;
        while (i < pe) {
            NSRange run;
            const TextAttributes& a = m_text.attributesAtIndex(i, &run);
            // An attribute run may go on into the next paragraph.
            const UInt32 runEnd = std::min(run.end(), pe);
            const NSFont& font = a.font && a.font->face ? *a.font : default_font();
            const UInt16 fi = intern(font);
            const float kern = a.kern ? float(*a.kern) : 0.f;
            // The expansion is the natural logarithm of the stretch: 0 leaves widths alone and 0.1
            // makes them about 1.105 times as wide.
            const float scale = a.expansion ? float(std::exp(*a.expansion)) : 1.f;
            const float rise = a.baselineOffset ? float(*a.baselineOffset) : 0.f;
            const bool attaches = a.program.count(lv::kAttachmentAttribute) != 0;
            while (i < runEnd) {
                if (attaches && m_chars[i] == NSAttachmentCharacter) {
                    // An attachment is one cell of its picture's (or icon's) size.
                    if (const auto w = lv::attachment_view_at_index(m_text, i)) {
                        const lv::AttachmentCell cell = lv::attachment_cell(w->regularFileContents);
                        // The picture's height travels in cellHeight, from which metrics() makes
                        // the line tall enough; the glyph number 0 is a placeholder.
                        items.push_back({ 0, i, fi, 0, cell.width + kern, 0, rise, cell.height });
                        ++i;
                        continue;
                    }
                }
                if (m_chars[i] < 32 || m_chars[i] == 0x2028 || m_chars[i] == 0x2029) {
                    SInt32 action = m_ts.actionForControlCharacterAtIndex(m_lm, i);
                    // An answer of 0 from the typesetter becomes zero advancement, because 0 in an
                    // item marks an ordinary glyph.
                    items.push_back({ 0, i, fi, action ? action : NSTypesetterZeroAdvancementAction, 0, 0, 0 });
                    ++i;
                    continue;
                }
                // The stretch is taken as long as possible, since ligatures and joined letters
                // come out right only when their characters are shaped together.
                UInt32 j = i;
                while (j < runEnd && !(m_chars[j] < 32 || m_chars[j] == 0x2028 || m_chars[j] == 0x2029)
                    && !(attaches && m_chars[j] == NSAttachmentCharacter))
                    ++j;
                // Without a face each UTF-16 unit gets glyph 0 and half the point size, 6 at 12
                // points, so the text still wraps and can be selected by position.
                if (!font.face) {
                    for (UInt32 k = i; k < j; ++k)
                        items.push_back({ 0, k, fi, 0, float(font.pointSize * 0.5), 0, 0 });
                } else {
                    if (!m_lm.m_shapes)
                        m_lm.m_shapes = std::make_unique<NSLayoutManager::ShapeCache>();
                    // Characters the face lacks are shaped in a face that has them (as
                    // fontconfig ranks them), so they show instead of a missing-glyph box.
                    for (UInt32 k = i; k < j;) {
                        const NSFont* use = &font;
                        UInt16 useIndex = fi;
                        NSFont fallback;
                        UInt32 e = k;
                        const std::shared_ptr<const lv::Font> face = fallback_face(font, k, &e, j);
                        if (face) {
                            // The fallback keeps the size asked for and is interned as a font of
                            // its own, so drawing finds the right face through the glyph's index.
                            fallback = NSFont { face, font.pointSize };
                            use = &fallback;
                            useIndex = intern(fallback);
                        }
                        const auto& shaped = m_lm.m_shapes->shape(*use, std::u16string_view(m_chars).substr(k, e - k));
                        for (std::size_t g = 0; g < shaped.size(); ++g) {
                            const auto& s = shaped[g];
                            float adv = float(s.xAdvance) * scale;
                            // Kerning is added after the last glyph of a cluster, so a letter with
                            // a separate accent glyph gets it once. It is added after the
                            // expansion and is not stretched.
                            if (g + 1 == shaped.size() || shaped[g + 1].cluster != s.cluster)
                                adv += kern;
                            // Clusters count from the start of the shaped piece; adding k turns
                            // them into indexes into the whole text.
                            items.push_back(
                                { s.glyph, k + s.cluster, useIndex, 0, adv, float(s.xOffset), float(s.yOffset) + rise });
                        }
                        k = e;
                    }
                }
                i = j;
            }
        }
    }

    // The code point at `k` and the index after it.
    char32_t code_point(UInt32 k, UInt32* next) const
    {
        const char16_t c = m_chars[k];
        if (c >= 0xD800 && c <= 0xDBFF && k + 1 < m_chars.size() && m_chars[k + 1] >= 0xDC00 && m_chars[k + 1] <= 0xDFFF) {
            *next = k + 2;
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            return 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(m_chars[k + 1]) - 0xDC00);
        }
        *next = k + 1;
        // A surrogate without its partner is answered as it stands and counts as one character.
        return c;
    }

    // From `k` to `*end` (before `limit`): either characters the font has (null), or
    // characters of one fallback face (that face). Marks and joiners go with the
    // character before them.
    std::shared_ptr<const lv::Font> fallback_face(const NSFont& font, UInt32 k, UInt32* end, UInt32 limit) const
    {
        // Controls, joiners, variation selectors and combining marks count as covered whatever the
        // face holds, so that none of them starts a fallback run by itself.
        auto covered = [&](char32_t cp) {
            return cp < 0x20 || cp == 0x200D || cp == 0x200C || (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0x300 && cp < 0x370)
                || font.face->glyph_for(cp) != 0;
        };
        UInt32 next;
        const char32_t first = code_point(k, &next);
        // Null also when no other face has the character; it is then shaped in the font itself and
        // shows that font's missing glyph.
        std::shared_ptr<const lv::Font> face = covered(first) ? nullptr : lv::font_covering(first);
        if (face && face == font.face)
            face = nullptr;
        // Starts after the first character, so at least one is consumed and the loop in shape()
        // moves on.
        UInt32 e = next;
        while (e < limit) {
            UInt32 after;
            const char32_t cp = code_point(e, &after);
            const bool mark = cp == 0x200D || cp == 0x200C || (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0x300 && cp < 0x370);
            if (!mark) {
                if (!face && !covered(cp))
                    break; // the font's run ends where a missing character starts
                // A fallback run ends as soon as the font itself has the character again, even if
                // the fallback has it too. A space or Latin letter after a fallback word thus
                // returns to the font the text asks for.
                if (face && (covered(cp) || face->glyph_for(cp) == 0))
                    break;
            }
            e = after;
        }
        *end = e;
        return face;
    }

    // Glyphs that found no room still enter the array, with fragment -1, so that every shaped
    // character keeps a glyph index. Code that looks up a glyph's fragment has to test for that
    // -1.
    void keep_unplaced(const std::vector<Item>& items, std::size_t from)
    {
        for (std::size_t k = from; k < items.size(); ++k)
            m_lm.m_glyphs.push_back({ items[k].glyph, items[k].ch, items[k].font, items[k].action != 0, false, -1, 0, 0,
                items[k].advance });
    }

    // Shapes the paragraph, finds its break points and then sets one line per turn of the loop. A
    // turn ends with a committed line, with a move to the next container, or with the text stopped
    // for want of containers.
    void paragraph(UInt32 p0, UInt32 pe)
    {
        std::vector<Item> items;
        items.reserve(pe - p0);
        shape(p0, pe, items);
        // Shaping has already happened, so the glyph array is complete even for text that gets no
        // place.
        if (m_stopped || !container()) {
            keep_unplaced(items, 0);
            return;
        }
        // The style at the paragraph's first character governs all of its lines.
        const auto& ps = m_text.attributesAtIndex(p0).paragraphStyle;
        const NSParagraphStyle& style = ps ? *ps : default_paragraph_style();
        const std::u16string_view ptext = std::u16string_view(m_chars).substr(p0, pe - p0);
        std::vector<bool> breaks = lv::line_break_opportunities(ptext);
        m_breaks.assign(items.size(), false);
        // A break before an item counts only where the item starts another character than the one
        // before it, so the glyphs of one cluster stay on one line. Break flags count from the
        // paragraph's start, hence the subtraction of p0.
        for (std::size_t k = 1; k < items.size(); ++k)
            m_breaks[k] = items[k].ch != items[k - 1].ch && breaks[items[k].ch - p0];
        m_p0 = p0;

        std::size_t idx = 0;
        bool first = true;
        do {
            // The first guess at the line's height comes from the font of its first item; larger
            // glyphs further on raise it below.
            const NSFont& f = m_lm.m_fonts[items.empty() ? intern(font_at(p0)) : items[std::min(idx, items.size() - 1)].font];
            float height = line_height(f.ascender(), f.descender(), f.leading(), style);
            const UInt32 startGlyph = UInt32(m_lm.m_glyphs.size());
            float lineSpacing = float(style.lineSpacing);
            float before = first ? float(style.paragraphSpacingBefore) : 0.f;
            float after = float(style.paragraphSpacing);
            const NSRect proposed0 = NSMakeRect(0, m_y, container()->containerSize().width, height);
            // The typesetter may change the three spacings through the pointers. Whatever it
            // returns is dropped, as set_line() asks the container for the fragments.
            m_ts.getLineFragmentRect(m_lm, startGlyph, proposed0, &lineSpacing, &before, &after);
            // The typesetter may have filled this in for a later line, but the space belongs above
            // the paragraph's first line.
            if (!first)
                before = 0;
            std::vector<Placed> placed;
            std::size_t next = idx;
            bool ended = false;
            // The line is set at the guessed height, and once more if its glyphs turn out taller.
            // The second try matters where the container is not a plain rectangle, since a taller
            // band can be narrower and hold fewer items.
            for (int attempt = 0; attempt < 2; ++attempt) {
                placed.clear();
                m_wordDidNotFit = false;
                next = set_line(items, idx, m_y + before, height, style, first, placed, ended);
                // A word too wide for every part of this line goes to a lower one; after
                // many tries it is broken where it stands.
                for (int down = 0; placed.empty() && m_wordDidNotFit && down < 400; ++down) {
                    m_y += std::max(1.f, height / 4);
                    m_wordDidNotFit = false;
                    m_forceWrap = down + 1 == 400;
                    next = set_line(items, idx, m_y + before, height, style, first, placed, ended);
                }
                m_forceWrap = false;
                if (placed.empty())
                    break;
                const float needed = placed_height(items, placed, style);
                // The small allowance keeps rounding from causing a second try.
                if (needed <= height + 0.01f)
                    break;
                height = needed;
            }
            if (placed.empty() && m_ci + 1 < m_containers.size()) {
                // The line goes on at the top of the next container.
                ++m_ci;
                m_y = 0;
                // idx and `first` have not changed, so the same items are tried there, and a
                // paragraph's first line gets its space above again.
                continue;
            }
            if (placed.empty()) {
                // No container is left. The rest of this paragraph is kept without a place, and
                // the flag makes later paragraphs skip line setting.
                m_stopped = true;
                keep_unplaced(items, idx);
                return;
            }
            const bool lastOfParagraph = next >= items.size();
            // A line ended by a line break counts as a last line too, so that justification does
            // not stretch it.
            commit(items, placed, style, lastOfParagraph || ended);
            idx = next;
            first = false;
            m_y = m_bottom + lineSpacing;
            if (lastOfParagraph)
                m_y += after;
        } while (idx < items.size());
    }

    // The descent is negative below the baseline: 9, -3 and a leading of 1 give 13. A limit of 0
    // means none, and the maximum is applied last, so it wins over a larger minimum. The result is
    // at least 1, so that lines always move down.
    float line_height(float ascent, float descent, float leading, const NSParagraphStyle& style) const
    {
        float h = ascent - descent + leading;
        if (style.minimumLineHeight > 0)
            h = std::max(h, float(style.minimumLineHeight));
        if (style.maximumLineHeight > 0)
            h = std::min(h, float(style.maximumLineHeight));
        return std::max(h, 1.f);
    }

    // Takes the highest ascent, the lowest descent and the largest leading over the line's items.
    // Rises count: a glyph with ascent 9 raised by 4 needs 13, and one with descent -3 lowered by
    // 4 needs -7. Control items count with their font, which gives an empty line its height.
    void metrics(const std::vector<Item>& items, const std::vector<Placed>& placed, float* ascent, float* descent,
        float* leading) const
    {
        *ascent = *descent = *leading = 0;
        bool any = false;
        for (const Placed& p : placed)
            for (std::size_t k = p.first; k < p.end; ++k) {
                const NSFont& f = m_lm.m_fonts[items[k].font];
                const float rise = items[k].yOffset;
                const float top = std::max(float(f.ascender()), items[k].cellHeight);
                if (!any || top + rise > *ascent)
                    *ascent = top + std::max(rise, 0.f);
                *descent = std::min(*descent, float(f.descender()) + std::min(rise, 0.f));
                *leading = std::max(*leading, float(f.leading()));
                any = true;
            }
        if (!any && !placed.empty()) {
            const NSFont& f = m_lm.m_fonts[items.empty() ? 0 : items[std::min(placed[0].first, items.size() - 1)].font];
            *ascent = float(f.ascender());
            *descent = float(f.descender());
            *leading = float(f.leading());
        }
    }

    float placed_height(const std::vector<Item>& items, const std::vector<Placed>& placed, const NSParagraphStyle& s) const
    {
        float a, d, l;
        metrics(items, placed, &a, &d, &l);
        return line_height(a, d, l, s);
    }

    // Distance from the pen to the next stop, both measured from x0. The first stop past the pen
    // is taken, so the style's stops must be in ascending order. Past them come multiples of 28: a
    // pen at 30 goes to 56, an advance of 26, and a pen exactly on 28 also goes to 56.
    float tab_advance(float pen, float x0, const NSParagraphStyle& style) const
    {
        const float rel = pen - x0;
        for (double stop : style.tabStops)
            if (stop > rel + 0.01)
                return float(stop) - rel;
        const float next = (std::floor(rel / kDefaultTabInterval) + 1) * kDefaultTabInterval;
        return next - rel;
    }

    // Scales the face's hyphen to the font's size: 333 units of 1000 at 12 points give about 4.
    // Without a face or a hyphen in it, both width and glyph are 0.
    float hyphen_advance(UInt16 font, UInt32* glyph) const
    {
        const NSFont& f = m_lm.m_fonts[font];
        *glyph = f.face ? f.face->glyph_for(U'-') : 0;
        if (!f.face || !*glyph)
            return 0;
        // The lower bound of 1 keeps a face that reports no units per em from causing a division
        // by zero.
        return float(f.face->advance(*glyph) * f.pointSize / std::max(f.face->metrics().unitsPerEm, 1));
    }

    // Lays one line from item `idx` into as many fragments as the container gives;
    // answers the first item of the next line.
    std::size_t set_line(const std::vector<Item>& items, std::size_t idx, float top, float height,
        const NSParagraphStyle& style, bool firstLine, std::vector<Placed>& placed, bool& ended)
    {
        // The caller passes the same flag for every try at a line, so a line end found by an
        // earlier try must not linger.
        ended = false;
        NSTextContainer* const box = container();
        // The band spans the whole container width; the container cuts it down to what is free at
        // this height.
        NSRect proposed = NSMakeRect(0, top, box->containerSize().width, height);
        const float pad = box->lineFragmentPadding();
        const float indent = float(firstLine ? style.firstLineHeadIndent : style.headIndent);
        for (int n = 0; n < kMaxFragmentsPerLine; ++n) {
            NSRect remaining;
            const NSRect frag = box->lineFragmentRectForProposedRect(proposed, &remaining);
            // Nothing is free in this band. When no fragment was placed before, paragraph() goes
            // on to the next container.
            if (frag.size.width <= 0)
                break;
            // The indent goes to the first fragment that takes text. One that took nothing leaves
            // `placed` empty, so the next still gets the indent.
            float x0 = frag.origin.x + pad + (placed.empty() ? indent : 0.f);
            float x1 = frag.origin.x + frag.size.width - pad;
            // A positive tail indent is a position in the container; zero or less is an inset from
            // the fragment's right. With x1 at 400, 300 ends lines at 300 and -20 ends them at
            // 380.
            if (style.tailIndent > 0)
                x1 = std::min(x1, float(style.tailIndent));
            else
                x1 += float(style.tailIndent);
            const bool more = remaining.size.width > 0;
            float pen = x0;
            std::size_t k = idx, lastBreak = idx;
            bool overflow = false;
            while (k < items.size()) {
                const Item& it = items[k];
                // The line end joins this fragment, so it has a place of its own and the next line
                // starts after it.
                if (it.action == NSTypesetterLineBreakAction || it.action == NSTypesetterParagraphBreakAction) {
                    ++k;
                    ended = true;
                    break;
                }
                // A break before the fragment's first item is ignored, as ending there would leave
                // the fragment empty.
                if (k > idx && m_breaks[k])
                    lastBreak = k;
                const float adv = it.action == NSTypesetterHorizontalTabAction ? tab_advance(pen, x0, style) : it.advance;
                // Blanks, tabs included, may run past the edge without overflowing, so a space
                // after the last word does not push that word down. commit() leaves such trailing
                // blanks out of the width.
                if (!is_space(m_chars[it.ch]) && pen + adv > x1 + 0.001f) {
                    overflow = true;
                    break;
                }
                pen += adv;
                ++k;
            }
            std::size_t end = k;
            bool hyphen = false;
            if (overflow) {
                const std::size_t wordStart = lastBreak;
                // Hyphenation is tried first; if it declines, the line ends at the last break that
                // fitted. With "one two" and the edge inside "two", lastBreak is item 4 and the
                // fragment holds "one ".
                if (!hyphenate(items, idx, wordStart, k, x0, x1, &end, &hyphen)) {
                    if (lastBreak > idx)
                        end = lastBreak;
                    else if (more)
                        end = idx; // nothing fits here: try the rest of the line
                    else if (placed.empty() && (m_forceWrap || frag.size.width >= box->containerSize().width))
                        end = std::max(k, idx + 1); // a word wider than the line breaks anywhere
                    else if (placed.empty())
                        m_wordDidNotFit = true; // try the line below
                    else
                        end = idx;
                }
            }
            // Only fragments that took something are recorded, so an empty `placed` tells
            // paragraph() that the line found no room.
            if (end > idx)
                placed.push_back({ idx, end, hyphen, frag, x0, x1 });
            idx = end;
            // Goes on to the rest of the band only while text is left, the line has not ended and
            // the container has more room beside this fragment.
            if (ended || idx >= items.size() || !more)
                break;
            proposed = remaining; // the line goes on in the rest of the band

        }
        return idx;
    }

    // Breaks the word that overflows at item `k` with a hyphen when the line without it
    // fills less than the hyphenation factor of the span.
    bool hyphenate(const std::vector<Item>& items, std::size_t lineStart, std::size_t wordStart, std::size_t k,
        float x0, float x1, std::size_t* end, bool* hyphen)
    {
        // A factor of 0 or less turns hyphenation off.
        const float factor = m_lm.m_hyphenation;
        if (factor <= 0 || k >= items.size())
            return false;
        const float span = x1 - x0;
        float before = 0;
        for (std::size_t i = lineStart; i < wordStart; ++i)
            if (!is_space(m_chars[items[i].ch]) || i + 1 < wordStart)
                before += items[i].advance;
        // With 300 of 400 filled the ratio is 0.75: a factor of 0.9 goes on to hyphenate and one
        // of 0.7 leaves the line as it is.
        if (span <= 0 || before / span >= factor)
            return false;
        // The word reaches to the next break point or control item, beyond the item that
        // overflowed, since the hyphenator needs all of it.
        std::size_t wordEnd = k;
        while (wordEnd < items.size() && !m_breaks[wordEnd] && items[wordEnd].action == 0)
            ++wordEnd;
        // The letters of the word, without trailing spaces and punctuation.
        const UInt32 c0 = items[wordStart].ch;
        UInt32 c1 = wordEnd < items.size() ? items[wordEnd].ch : items.back().ch + 1;
        // Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61), so one range test serves both cases.
        // Only an ASCII letter can end the word here.
        while (c1 > c0 && !((m_chars[c1 - 1] | 0x20) >= u'a' && (m_chars[c1 - 1] | 0x20) <= u'z'))
            --c1;
        if (c1 <= c0)
            return false;
        const auto points = lv::hyphenation_points(std::u16string_view(m_chars).substr(c0, c1 - c0));
        // Walks the points from the last to the first, to keep as much of the word on this line as
        // fits. A point is an offset into the word: point 2 in a word at character 10 splits
        // before character 12.
        for (auto p = points.rbegin(); p != points.rend(); ++p) {
            const UInt32 splitChar = c0 + *p;
            float w = before;
            std::size_t s = wordStart;
            for (; s < items.size() && items[s].ch < splitChar; ++s)
                w += items[s].advance;
            // Skips a point that would leave none of the word's items on this line.
            if (s <= wordStart || items[s - 1].ch >= splitChar)
                continue;
            UInt32 g;
            const float h = hyphen_advance(items[s - 1].font, &g);
            // The hyphen has to fit as well, so its width joins that of the kept part.
            if (w + h <= span + 0.001f) {
                *end = s;
                *hyphen = true;
                return true;
            }
        }
        return false;
    }

    // Writes a set line into the manager's arrays. It measures the whole line once, then for each
    // fragment works out the visible width, the alignment and the glyph positions, and last lets
    // the typesetter adjust the result. A glyph's x and y count from its fragment's top left
    // corner, with y growing downwards.
    void commit(const std::vector<Item>& items, const std::vector<Placed>& placed, const NSParagraphStyle& style,
        bool lastLine)
    {
        float ascent, descent, leading;
        metrics(items, placed, &ascent, &descent, &leading);
        const float height = line_height(ascent, descent, leading, style);
        m_bottom = 0;
        for (std::size_t pi = 0; pi < placed.size(); ++pi) {
            const Placed& p = placed[pi];
            const bool lastFragment = pi + 1 == placed.size();
            // Widths, without trailing spaces and line ends.
            std::size_t visibleEnd = p.end;
            // Trailing blanks get no part in the width, so right-aligned text meets the edge with
            // its last visible glyph.
            while (visibleEnd > p.first
                && (is_space(m_chars[items[visibleEnd - 1].ch]) || items[visibleEnd - 1].action != 0))
                --visibleEnd;
            std::vector<float> advances(p.end - p.first);
            float width = 0;
            int spaces = 0;
            for (std::size_t k = p.first; k < p.end; ++k) {
                // Tabs are measured from the fragment's start before alignment, as in set_line(),
                // so that shifting the line does not change them.
                const float adv = items[k].action == NSTypesetterHorizontalTabAction
                    ? tab_advance(p.x0 + width, p.x0, style)
                    : items[k].action ? 0.f : items[k].advance;
                advances[k - p.first] = adv;
                if (k < visibleEnd) {
                    width += adv;
                    if (m_chars[items[k].ch] == u' ')
                        ++spaces;
                }
            }
            UInt32 hyphenGlyph = 0;
            const float hyphenWidth = p.hyphen ? hyphen_advance(items[p.end - 1].font, &hyphenGlyph) : 0.f;
            width += hyphenWidth;
            // Room left over in the usable span; never negative, so a line wider than its span is
            // not shifted to the left.
            const float slack = std::max(0.f, (p.x1 - p.x0) - width);
            float shift = 0, perSpace = 0;
            switch (style.alignment) {
            case NSRightTextAlignment:
                shift = slack;
                break;
            case NSCenterTextAlignment:
                shift = slack / 2;
                break;
            case NSJustifiedTextAlignment:
                // The slack is shared among the visible U+0020 characters: 30 over 5 spaces adds 6
                // to each. The last fragment of a last line keeps its natural width.
                if (!(lastLine && lastFragment) && spaces > 0)
                    perSpace = slack / float(spaces);
                break;
            default:
                break;
            }
            // Every fragment of the line gets the line's measured height, so that neighbours in
            // one band line up.
            NSRect rect = NSMakeRect(p.rect.origin.x, p.rect.origin.y, p.rect.size.width, height);
            NSRect used = NSMakeRect(p.x0 + shift, rect.origin.y, width + (perSpace * float(spaces)), height);
            float baseline = ascent;
            const UInt32 firstGlyph = UInt32(m_lm.m_glyphs.size());
            // The hyphen is one glyph more than there are items.
            const UInt32 count = UInt32(p.end - p.first) + (p.hyphen ? 1 : 0);
            const SInt32 fi = SInt32(m_lm.m_fragments.size());
            m_lm.m_fragments.push_back({ rect, used, { firstGlyph, count }, m_ci });
            // From here positions are relative to the fragment, so a fragment can be moved later
            // without touching its glyphs.
            float pen = p.x0 + shift - rect.origin.x;
            for (std::size_t k = p.first; k < p.end; ++k) {
                const Item& it = items[k];
                // Offsets count upwards and y grows downwards, hence the subtraction. The stored
                // advance leaves out the extra width of justified spaces, which shows only in the
                // next glyph's x.
                m_lm.m_glyphs.push_back({ it.glyph, it.ch, it.font, it.action != 0, false, fi, pen + it.xOffset,
                    baseline - it.yOffset, advances[k - p.first] });
                pen += advances[k - p.first];
                if (k < visibleEnd && m_chars[it.ch] == u' ')
                    pen += perSpace;
            }
            if (p.hyphen)
                m_lm.m_glyphs.push_back({ hyphenGlyph, items[p.end - 1].ch, items[p.end - 1].font, false, true, fi, pen,
                    baseline, hyphenWidth });
            // The typesetter sees the fragment with its glyphs in place and may give it
            // more height and move its baseline.
            const float setBaseline = baseline;
            // The fragment and its glyphs are already in the arrays, so the typesetter can query
            // them through the manager while it decides.
            m_ts.willSetLineFragmentRect(m_lm, &rect, { firstGlyph, count }, &used, &baseline);
            m_lm.m_fragments[std::size_t(fi)].rect = rect;
            m_lm.m_fragments[std::size_t(fi)].used = used;
            // Glyphs hold the old baseline in their y, so a changed one moves them all by the
            // difference. A moved rectangle alone needs no such step.
            if (baseline != setBaseline)
                for (UInt32 g = firstGlyph; g < firstGlyph + count; ++g)
                    m_lm.m_glyphs[g].y += baseline - setBaseline;
            // The typesetter may give fragments of one line different heights; the next line
            // starts below the lowest.
            m_bottom = std::max(m_bottom, rect.origin.y + rect.size.height);
        }
    }

    NSTextContainer* container() const { return m_ci < m_containers.size() ? m_containers[m_ci] : nullptr; }

    NSLayoutManager& m_lm;
    const NSAttributedString& m_text;
    const std::u16string& m_chars;
    const std::vector<NSTextContainer*>& m_containers;
    NSTypesetter& m_ts;
    std::vector<bool> m_breaks; // per item of the paragraph being set
    UInt32 m_p0 = 0;
    // Top of the next line in the current container.
    float m_y = 0;
    UInt32 m_ci = 0; // the container lines go into
    // Lowest edge of the line just committed, from which paragraph() steps down.
    float m_bottom = 0;
    // Set when the last container is full. Within a pass nothing clears it but set_state().
    bool m_stopped = false;
    bool m_wordDidNotFit = false;
    // Up only for the final try at a line that found no room, and lowered again before the line is
    // measured.
    bool m_forceWrap = false;
};

NSLayoutManager::NSLayoutManager() = default;

// Cuts the links from the storage and the containers back to this manager. A container that
// meanwhile belongs to another manager keeps its link.
NSLayoutManager::~NSLayoutManager()
{
    if (m_storage)
        m_storage->removeLayoutManager(this);
    for (NSTextContainer* c : m_containers)
        if (c->layoutManager() == this)
            c->setLayoutManager(nullptr);
}

// Records the link on this side only; the storage's own list of managers is not touched here.
void NSLayoutManager::setTextStorage(NSTextStorage* storage)
{
    m_storage = storage;
    m_valid = false;
}

// Leaves the old storage before joining the new one. m_storage is not assigned here, so the link
// has to come from the storages' add and remove calls.
void NSLayoutManager::replaceTextStorage(NSTextStorage* storage)
{
    if (m_storage == storage)
        return;
    if (m_storage)
        m_storage->removeLayoutManager(this);
    if (storage)
        storage->addLayoutManager(this);
    m_valid = false;
}

// Null and a container already held are ignored, so container_index() has at most one match.
// Adding at the end can keep the existing lines, which containers_appended() sees to.
void NSLayoutManager::addTextContainer(NSTextContainer* container)
{
    if (!container || container_index(container) >= 0)
        return;
    m_containers.push_back(container);
    container->setLayoutManager(this);
    containers_appended();
}

void NSLayoutManager::insertTextContainer(NSTextContainer* container, std::size_t index)
{
    if (!container || container_index(container) >= 0)
        return;
    // At or past the end this is a plain addition, which spares the layout.
    if (index >= m_containers.size()) {
        addTextContainer(container);
        return;
    }
    m_containers.insert(m_containers.begin() + std::ptrdiff_t(index), container);
    container->setLayoutManager(this);
    // The containers behind the new one change their index, which fragments hold, so the whole
    // layout is dropped.
    invalidateLayout();
}

void NSLayoutManager::removeTextContainerAtIndex(std::size_t index)
{
    if (index >= m_containers.size())
        return;
    // The container given up forgets this manager, so that neither keeps a link to
    // the other once one of them is gone.
    NSTextContainer* gone = m_containers[index];
    if (gone->layoutManager() == this)
        gone->setLayoutManager(nullptr);
    m_containers.erase(m_containers.begin() + std::ptrdiff_t(index));
    // A last container that holds no lines takes nothing from the layout with it.
    const bool heldLines = std::any_of(m_fragments.begin(), m_fragments.end(),
        [&](const Fragment& f) { return f.container >= index; });
    const bool stopped = !m_paragraphs.empty() && m_paragraphs.back().stopped;
    // After the erasure, index equals the size only if the last container went. The remaining
    // indexes then stand, and the per-container results just need their new length.
    if (m_valid && index == m_containers.size() && !heldLines && !stopped) {
        finish_layout();
        return;
    }
    invalidateLayout();
}

void NSLayoutManager::removeTextContainer(NSTextContainer* container)
{
    const SInt32 index = container_index(container);
    if (index >= 0)
        removeTextContainerAtIndex(std::size_t(index));
}

void NSLayoutManager::setTextContainer(NSTextContainer* container)
{
    // Setting the container that is already the only one keeps the layout.
    if (m_containers.size() == 1 && m_containers.front() == container)
        return;
    // Removes from the back, so that no remaining container changes its index.
    while (!m_containers.empty())
        removeTextContainerAtIndex(m_containers.size() - 1);
    if (container)
        addTextContainer(container);
    invalidateLayout();
}

SInt32 NSLayoutManager::container_index(const NSTextContainer* container) const
{
    const auto at = std::find(m_containers.begin(), m_containers.end(), container);
    return at == m_containers.end() ? -1 : SInt32(at - m_containers.begin());
}

// Keeps as much of a valid layout as it can when a container has been added at the end.
void NSLayoutManager::containers_appended()
{
    if (!m_valid) {
        // A pending edit is laid out from scratch: where it resumes depends on the old
        // containers.
        m_edit.reset();
        return;
    }
    // Text that did not fit goes on in the new container: from the first paragraph that
    // stopped, as an edit there would be laid out again.
    const auto stopped = std::find_if(m_paragraphs.begin(), m_paragraphs.end(), [](const Paragraph& p) { return p.stopped; });
    if (stopped == m_paragraphs.end() || !m_incremental) {
        // finish_layout() sizes its per-container arrays by the container count, so they are
        // rebuilt even when no line moves.
        if (stopped == m_paragraphs.end())
            finish_layout();
        else
            invalidateLayout();
        return;
    }
    // An edit of no characters and no change in length. relayout_edited() starts from it at the
    // paragraph before, and the stopped paragraphs behind it make it lay out everything to the
    // end.
    m_edit = PendingEdit { { stopped->charStart, 0 }, 0 };
    m_valid = false;
}

void NSLayoutManager::setHyphenationFactor(float f)
{
    if (f != m_hyphenation)
        m_valid = false;
    m_hyphenation = f;
}

// Notes what changed so that the next pass can reuse the rest. The range is in the text after the
// edit; subtracting the change from its end gives the end in the text before.
void NSLayoutManager::textStorageEdited(UInt32, NSRange range, SInt32 changeInLength)
{
    if (!m_incremental) {
        invalidateLayout();
        return;
    }
    if (m_valid) {
        m_edit = PendingEdit { range, changeInLength };
        m_valid = false;
        return;
    }
    // No note while the layout is invalid means that a full layout is already due, which covers
    // this edit as well.
    if (!m_edit)
        return; // laid out from scratch anyway
    // Both edits as one: the earlier one's range moves with the later edit.
    const SInt64 oldEnd = SInt64(range.end()) - changeInLength; // the later edit's end before it
    // Inserting 3 characters at 10 and then 2 at 5 has {10, 3} with delta 3 meet {5, 2} with
    // change 2. The merged range runs from 5 to max(13 + 2, 7) = 15, so it is {5, 10} with delta
    // 5.
    const SInt64 from = std::min<SInt64>(m_edit->range.location, range.location);
    const SInt64 toBefore = std::max<SInt64>(m_edit->range.end(), oldEnd);
    const SInt64 to = std::max<SInt64>(toBefore + changeInLength, range.end());
    m_edit->range = { UInt32(std::max<SInt64>(from, 0)), UInt32(std::max<SInt64>(to - from, 0)) };
    m_edit->delta += changeInLength;
}

// Sets the paragraphs around the edit again, then either moves the ones after them into place or,
// if those may have changed too, sets them as well. False asks for a full layout, and is answered
// before anything is altered. On true, m_changed covers what has to be drawn again.
bool NSLayoutManager::relayout_edited()
{
    if (!m_edit || !m_storage || m_containers.empty() || m_paragraphs.empty())
        return false;
    const std::u16string& chars = m_storage->string();
    const SInt64 n = SInt64(chars.size());
    const SInt64 delta = m_edit->delta;
    const SInt64 oldLength = n - delta;
    // The records must still describe the text as it was before the edit, so its length, n -
    // delta, has to match the last paragraph's end. Any mismatch falls back to a full layout.
    if (oldLength <= 0 || m_paragraphs.back().charEnd != UInt64(oldLength) || m_edit->range.end() > n)
        return false;
    const UInt32 d0 = m_edit->range.location;
    // The edit's end in the old text. Inserting 3 at 10 gives 13 - 3 = 10; deleting 4 at 10 gives
    // 10 + 4 = 14.
    const SInt64 d1Old = std::max<SInt64>(SInt64(m_edit->range.end()) - delta, d0);
    // The paragraph before the edit's start is laid out again too: a separator removed or
    // added at a paragraph's start joins or splits it and the one before.
    auto paragraph_holding = [&](SInt64 c) {
        // Finds the first paragraph that starts after c; the one before it holds c. A position
        // below 0 counts as 0, which makes an edit at the very start begin with the first
        // paragraph.
        const auto it = std::upper_bound(m_paragraphs.begin(), m_paragraphs.end(), UInt32(std::max<SInt64>(c, 0)),
            [](UInt32 v, const Paragraph& p) { return v < p.charStart; });
        return std::size_t(std::max<std::ptrdiff_t>(it - m_paragraphs.begin() - 1, 0));
    };
    const std::size_t first = paragraph_holding(SInt64(d0) - 1);
    // An edit at the very end lies past the last old character, so it is counted to the last
    // paragraph.
    const std::size_t last = paragraph_holding(std::min(d1Old, oldLength - 1));
    const std::size_t resume = last + 1;

    // A copy, because m_paragraphs is cut back below while these values are still needed.
    const Paragraph head = m_paragraphs[first];
    const float oldBottom = m_paragraphs[last].yEnd;
    std::vector<Glyph> tailGlyphs;
    std::vector<Fragment> tailFragments;
    std::vector<Paragraph> tailParagraphs;
    if (resume < m_paragraphs.size()) {
        const Paragraph& t = m_paragraphs[resume];
        // The tail is copied out before the arrays are cut, with its old indexes, which are
        // shifted if it is put back.
        tailGlyphs.assign(m_glyphs.begin() + t.glyphStart, m_glyphs.end());
        tailFragments.assign(m_fragments.begin() + t.fragmentStart, m_fragments.end());
        tailParagraphs.assign(m_paragraphs.begin() + std::ptrdiff_t(resume), m_paragraphs.end());
    }
    // The lines laid out again, as they were, to find which of them the edit changed.
    const std::size_t oldFragmentEnd = resume < m_paragraphs.size() ? m_paragraphs[resume].fragmentStart : m_fragments.size();
    const std::size_t oldGlyphEnd = resume < m_paragraphs.size() ? m_paragraphs[resume].glyphStart : m_glyphs.size();
    std::vector<Fragment> oldFragments(m_fragments.begin() + head.fragmentStart, m_fragments.begin() + std::ptrdiff_t(oldFragmentEnd));
    std::vector<Glyph> oldGlyphs(m_glyphs.begin() + head.glyphStart, m_glyphs.begin() + std::ptrdiff_t(oldGlyphEnd));
    m_glyphs.resize(head.glyphStart);
    m_fragments.resize(head.fragmentStart);
    m_paragraphs.resize(first);

    LayoutBuilder builder(*this);
    // Goes on exactly where the first of these paragraphs began, with the stopped state that the
    // one before it left.
    builder.set_state(head.yStart, head.containerStart, first > 0 && m_paragraphs[first - 1].stopped);
    // Where the untouched paragraphs start in the new text, or its end if there are none.
    const UInt32 target = tailParagraphs.empty() ? UInt32(n) : UInt32(tailParagraphs.front().charStart + delta);
    UInt32 p = head.charStart;
    // May run past the target: if the edit removed the separator before the tail, the last
    // paragraph now swallows the start of it. The test p == target below then refuses to keep the
    // tail.
    while (p < target) {
        const UInt32 pe = builder.paragraph_end(p);
        builder.lay_paragraph(p, pe);
        p = pe;
    }
    // Taken now, before the branch that sets the tail again moves the builder further down.
    const float newBottom = builder.y();
    // Text that did not fit is laid out again: the containers may have changed since.
    bool anyStopped = false;
    for (const Paragraph& t : tailParagraphs)
        anyStopped = anyStopped || t.stopped;
    // The tail can stay only if it starts at a paragraph start, in the container it started in
    // before, and with no text left without a place.
    bool keepTail = !tailParagraphs.empty() && p == target && !builder.stopped() && !anyStopped
        && builder.container_index() == tailParagraphs.front().containerStart;
    const float dy = keepTail ? newBottom - tailParagraphs.front().yStart : 0.f;
    if (keepTail && dy != 0) {
        // Lines that move keep their shape only in a plain rectangle they stay inside, and
        // only when no line moves from one container into another.
        NSTextContainer* only = m_containers.front();
        keepTail = m_containers.size() == 1 && only->isSimpleRectangularTextContainer()
            && tailParagraphs.back().yEnd + dy < only->containerSize().height;
    }
    if (keepTail) {
        // New count minus old start: if the tail's glyphs began at 120 and 125 glyphs now precede
        // them, their indexes grow by 5.
        const SInt64 glyphShift = SInt64(m_glyphs.size()) - SInt64(tailParagraphs.front().glyphStart);
        const SInt64 fragmentShift = SInt64(m_fragments.size()) - SInt64(tailParagraphs.front().fragmentStart);
        for (Glyph& g : tailGlyphs) {
            g.charIndex = UInt32(SInt64(g.charIndex) + delta);
            if (g.fragment >= 0)
                g.fragment = SInt32(g.fragment + fragmentShift);
        }
        // Glyph positions are relative to the fragment, so moving the rectangles moves the glyphs
        // with them.
        for (Fragment& f : tailFragments) {
            f.rect.origin.y += dy;
            f.used.origin.y += dy;
            f.glyphs.location = UInt32(SInt64(f.glyphs.location) + glyphShift);
        }
        for (Paragraph& t : tailParagraphs) {
            t.charStart = UInt32(SInt64(t.charStart) + delta);
            t.charEnd = UInt32(SInt64(t.charEnd) + delta);
            t.glyphStart = UInt32(SInt64(t.glyphStart) + glyphShift);
            t.fragmentStart = UInt32(SInt64(t.fragmentStart) + fragmentShift);
            t.yStart += dy;
            t.yEnd += dy;
        }
        m_glyphs.insert(m_glyphs.end(), tailGlyphs.begin(), tailGlyphs.end());
        m_fragments.insert(m_fragments.end(), tailFragments.begin(), tailFragments.end());
        m_paragraphs.insert(m_paragraphs.end(), tailParagraphs.begin(), tailParagraphs.end());
    } else {
        // The same builder carries on, so y, container and stopped state follow from the
        // paragraphs just set.
        while (p < UInt32(n)) {
            const UInt32 pe = builder.paragraph_end(p);
            builder.lay_paragraph(p, pe);
            p = pe;
        }
    }
    // What must be drawn again: the lines that differ from the ones they replace (another
    // place, other glyphs, or characters the edit touched), and everything below when the
    // lines after them moved.
    const std::size_t newFragmentEnd = keepTail ? std::size_t(m_paragraphs[m_paragraphs.size() - tailParagraphs.size()].fragmentStart)
                                                : m_fragments.size();
    // Starts inside out: as long as nothing is included, top stays above bottom in value, and the
    // test at the end yields an empty rectangle.
    float top = 1e30f, bottom = -1e30f;
    auto include = [&](const NSRect& r) {
        top = std::min(top, r.origin.y);
        bottom = std::max(bottom, r.origin.y + r.size.height);
    };
    const UInt32 editFrom = d0, editTo = m_edit->range.end();
    for (std::size_t i = 0; head.fragmentStart + i < newFragmentEnd; ++i) {
        const Fragment& f = m_fragments[head.fragmentStart + i];
        // Lines are compared by their order from the first paragraph set again. Those beyond the
        // old count are new and must be drawn.
        bool same = i < oldFragments.size();
        if (same) {
            const Fragment& o = oldFragments[i];
            same = o.rect.origin.x == f.rect.origin.x && o.rect.origin.y == f.rect.origin.y
                && o.rect.size.width == f.rect.size.width && o.rect.size.height == f.rect.size.height
                && o.glyphs.length == f.glyphs.length;
            for (UInt32 k = 0; same && k < f.glyphs.length; ++k) {
                // The old fragment's location is an index into the former whole array, while
                // oldGlyphs starts at head.glyphStart.
                const Glyph& a = oldGlyphs[o.glyphs.location - head.glyphStart + k];
                const Glyph& b = m_glyphs[f.glyphs.location + k];
                // A character before the edit must keep its index and one after it must have moved
                // by delta: with 3 inserted at 10, old character 10 must now be 13. Glyphs of
                // edited characters always count as changed, because a new colour, for one, does
                // not show in the glyph record.
                same = a.glyph == b.glyph && a.x == b.x && a.y == b.y && a.font == b.font && a.notShown == b.notShown
                    && (b.charIndex < editFrom ? a.charIndex == b.charIndex : b.charIndex >= editTo && SInt64(a.charIndex) + delta == b.charIndex);
            }
        }
        // The old place is included along with the new one, so that what stood there is erased.
        if (!same) {
            include(f.rect);
            if (i < oldFragments.size())
                include(oldFragments[i].rect);
        }
    }
    // Old lines that have no successor must be erased too.
    for (std::size_t i = newFragmentEnd - head.fragmentStart; i < oldFragments.size(); ++i)
        include(oldFragments[i].rect);
    const NSSize size = m_containers.front()->containerSize();
    if (!keepTail || dy != 0) {
        // A rectangle without size brings in just its y. All below the higher of the two bottoms
        // is then drawn, down to the container's end.
        include(NSMakeRect(0, std::min(oldBottom, newBottom), 0, 0));
        bottom = size.height;
    }
    m_changed = top <= bottom ? NSMakeRect(0, top, size.width, bottom - top) : NSMakeRect(0, 0, 0, 0);
    // One rectangle cannot say what changed in several containers.
    if (m_containers.size() > 1)
        m_changed = NSMakeRect(0, 0, 1e9f, 1e9f);
    return true;
}

// Works out from glyphs and fragments what queries read directly: the number of placed glyphs and,
// per container, the glyph range and the union of the used rectangles. It also runs alone when
// containers come or go without moving a line.
void NSLayoutManager::finish_layout()
{
    // Glyphs without a place all come after the placed ones, so this count is also the index of
    // the first unplaced glyph.
    m_laidOut = 0;
    for (const Glyph& g : m_glyphs)
        if (g.fragment >= 0)
            ++m_laidOut;
    const std::size_t n = m_containers.size();
    m_containerGlyphs.assign(n, NSRange {});
    m_containerUsed.assign(n, NSMakeRect(0, 0, 0, 0));
    std::vector<bool> any(n, false);
    for (const Fragment& f : m_fragments) {
        if (f.container >= n)
            continue;
        NSRange& glyphs = m_containerGlyphs[f.container];
        NSRect& used = m_containerUsed[f.container];
        const NSRect& u = f.used;
        if (!any[f.container]) {
            glyphs = f.glyphs;
            used = u;
            any[f.container] = true;
            continue;
        }
        // Fragments come in glyph order, so stretching the range to the later end joins them
        // without a gap.
        glyphs.length = std::max(glyphs.end(), f.glyphs.end()) - glyphs.location;
        const float x0 = std::min(used.origin.x, u.origin.x), y0 = std::min(used.origin.y, u.origin.y);
        const float x1 = std::max(used.origin.x + used.size.width, u.origin.x + u.size.width);
        const float y1 = std::max(used.origin.y + used.size.height, u.origin.y + u.size.height);
        used = NSMakeRect(x0, y0, x1 - x0, y1 - y0);
    }
    // A container without lines starts where the one before it ends; the first one at 0,
    // and it reaches to the first glyph the next one holds.
    UInt32 next = 0;
    // With three containers and 50 glyphs all in the first, the ranges are {0, 50}, {50, 0} and
    // {50, 0}.
    for (std::size_t i = 0; i < n; ++i) {
        if (!any[i])
            m_containerGlyphs[i] = { next, 0 };
        else if (i == 0)
            m_containerGlyphs[i] = { 0, m_containerGlyphs[i].end() };
        next = m_containerGlyphs[i].end();
    }
}

// Runs one pass, reusing the old layout if an edit was noted. The layout is marked valid before
// the delegate hears of it, so the delegate can query it or invalidate it again.
void NSLayoutManager::lay_out_once()
{
    // While this is up ensureLayout() does nothing, so the typesetter's queries read the
    // half-built arrays instead of starting another pass inside this one.
    m_laying = true;
    if (m_storage) {
        if (!relayout_edited()) {
            LayoutBuilder(*this).run();
            // A rectangle this large stands for everything.
            m_changed = NSMakeRect(0, 0, 1e9f, 1e9f);
        }
    } else {
        m_glyphs.clear();
        m_fragments.clear();
        m_paragraphs.clear();
        m_changed = NSMakeRect(0, 0, 1e9f, 1e9f);
    }
    finish_layout();
    // The noted edit is used up, whether it was followed or a full layout replaced it.
    m_edit.reset();
    m_laying = false;
    m_valid = true;
}

// Names the container of the last line when all the text found a place, and the last container
// when some is left over. Without containers it passes null.
void NSLayoutManager::tell_delegate()
{
    if (!m_delegate)
        return;
    // Any glyph without a place makes the count fall short; empty text counts as at its end.
    const bool atEnd = m_laidOut >= m_glyphs.size();
    NSTextContainer* container = m_containers.empty() ? nullptr : m_containers.back();
    if (atEnd && !m_containers.empty())
        container = m_fragments.empty() ? m_containers.front() : m_containers[std::min<std::size_t>(m_fragments.back().container, m_containers.size() - 1)];
    m_delegate->layoutManagerDidCompleteLayoutForTextContainer(*this, container, atEnd);
}

void NSLayoutManager::ensureLayout()
{
    // The delegate may add or remove containers after a pass (pages that follow the
    // text): the text is laid out again until they stay as they are. Each pass after the
    // first lays out only what the change reaches; the bound stops a delegate that
    // never settles.
    constexpr int kMaxPasses = 100000;
    // Returns at once when the layout is valid or when called from inside a pass.
    for (int pass = 0; pass < kMaxPasses && !m_valid && !m_laying; ++pass) {
        lay_out_once();
        tell_delegate();
    }
}

UInt32 NSLayoutManager::numberOfGlyphs()
{
    ensureLayout();
    return UInt32(m_glyphs.size());
}

NSRange NSLayoutManager::glyphRangeForTextContainer(NSTextContainer* container)
{
    ensureLayout();
    const SInt32 index = container_index(container);
    // A container that this manager does not hold gets an empty range.
    return index >= 0 && std::size_t(index) < m_containerGlyphs.size() ? m_containerGlyphs[std::size_t(index)] : NSRange {};
}

// On success effectiveRange gets all the glyphs of the container. For a glyph without a place it
// is {glyph, 0} and the answer is null.
NSTextContainer* NSLayoutManager::textContainerForGlyphAtIndex(UInt32 glyph, NSRange* effectiveRange)
{
    ensureLayout();
    if (effectiveRange)
        *effectiveRange = { glyph, 0 };
    if (glyph >= m_glyphs.size() || m_glyphs[glyph].fragment < 0)
        return nullptr;
    const UInt32 index = m_fragments[std::size_t(m_glyphs[glyph].fragment)].container;
    if (index >= m_containers.size())
        return nullptr;
    if (effectiveRange)
        *effectiveRange = m_containerGlyphs[index];
    return m_containers[index];
}

// Answers the span from the first to the last fragment that meets the rectangle, in whole
// fragments. Edges that merely touch count, and fragments in between are included even if they lie
// outside.
NSRange NSLayoutManager::glyphRangeForBoundingRect(NSRect bounds, NSTextContainer* container)
{
    ensureLayout();
    const SInt32 index = container_index(container);
    if (index < 0)
        return {};
    UInt32 first = UINT32_MAX, end = 0;
    const float left = bounds.origin.x, top = bounds.origin.y;
    const float right = left + bounds.size.width, bottom = top + bounds.size.height;
    for (const Fragment& f : m_fragments) {
        const NSRect& r = f.rect;
        if (f.container != UInt32(index) || r.origin.y > bottom || r.origin.y + r.size.height < top || r.origin.x > right
            || r.origin.x + r.size.width < left || f.glyphs.length == 0)
            continue;
        first = std::min(first, f.glyphs.location);
        end = std::max(end, f.glyphs.location + f.glyphs.length);
    }
    end = std::min(end, m_laidOut);
    return first < end ? NSRange { first, end - first } : NSRange {};
}

NSRect NSLayoutManager::usedRectForTextContainer(NSTextContainer* container)
{
    ensureLayout();
    const SInt32 index = container_index(container);
    return index >= 0 && std::size_t(index) < m_containerUsed.size() ? m_containerUsed[std::size_t(index)] : NSMakeRect(0, 0, 0, 0);
}

bool NSLayoutManager::isValidGlyphIndex(UInt32 glyph)
{
    ensureLayout();
    return glyph < m_glyphs.size();
}

UInt32 NSLayoutManager::glyphAtIndex(UInt32 glyph) { return isValidGlyphIndex(glyph) ? m_glyphs[glyph].glyph : 0; }

// An index past the last glyph answers the text's length, so the end of the glyphs maps to the end
// of the text. During a pass that also holds for glyphs that are not set yet.
UInt32 NSLayoutManager::characterIndexForGlyphAtIndex(UInt32 glyph)
{
    ensureLayout();
    if (glyph < m_glyphs.size())
        return m_glyphs[glyph].charIndex;
    return m_storage ? m_storage->length() : 0;
}

UInt32 NSLayoutManager::glyphIndexForCharacterAtIndex(UInt32 charIndex)
{
    ensureLayout();
    // The glyphs of earlier paragraphs all stand for earlier characters, so the search
    // starts at the paragraph holding the character (within it, right-to-left runs may
    // put glyphs out of character order).
    UInt32 from = 0;
    const auto p = std::upper_bound(m_paragraphs.begin(), m_paragraphs.end(), charIndex,
        [](UInt32 c, const Paragraph& para) { return c < para.charStart; });
    if (p != m_paragraphs.begin())
        from = std::min<UInt32>(std::prev(p)->glyphStart, UInt32(m_glyphs.size()));
    // Takes the first glyph whose character is not before the one asked for. If one glyph covers
    // characters 4 and 5, asking for 5 gives the glyph of 6. An inserted hyphen shares its index
    // with the letter before it and is passed over.
    for (UInt32 i = from; i < m_glyphs.size(); ++i)
        if (m_glyphs[i].charIndex >= charIndex && !m_glyphs[i].hyphen)
            return i;
    return UInt32(m_glyphs.size());
}

NSRange NSLayoutManager::characterRangeForGlyphRange(NSRange glyphs)
{
    ensureLayout();
    if (glyphs.length == 0 || glyphs.location >= m_glyphs.size())
        return { characterIndexForGlyphAtIndex(glyphs.location), 0 };
    const UInt32 last = std::min<UInt32>(glyphs.end(), UInt32(m_glyphs.size())) - 1;
    const UInt32 from = m_glyphs[glyphs.location].charIndex;
    // The range ends where the glyph after the last one starts.
    // While a line is being set the glyphs after it do not exist yet.
    UInt32 to = last + 1 < m_glyphs.size() ? m_glyphs[last + 1].charIndex
        : m_laying                         ? m_glyphs[last].charIndex + 1
                                           : (m_storage ? m_storage->length() : 0);
    // A glyph for the ligature of characters 4 and 5, followed by the glyph of 6, covers {4, 2}.
    // The next glyph may also stand for the same character (a hyphen) or an earlier one
    // (right-to-left text), so the range takes in at least the last glyph's character.
    to = std::max(to, m_glyphs[last].charIndex + 1);
    return { from, to - from };
}

NSRange NSLayoutManager::glyphRangeForCharacterRange(NSRange chars)
{
    const UInt32 from = glyphIndexForCharacterAtIndex(chars.location);
    // An empty character range gives an empty glyph range at its position.
    const UInt32 to = chars.length ? glyphIndexForCharacterAtIndex(chars.end()) : from;
    return { from, to - from };
}

bool NSLayoutManager::notShownAttributeForGlyphAtIndex(UInt32 glyph)
{
    return isValidGlyphIndex(glyph) ? m_glyphs[glyph].notShown : false;
}

NSRect NSLayoutManager::lineFragmentRectForGlyphAtIndex(UInt32 glyph, NSRange* effectiveRange)
{
    ensureLayout();
    if (glyph >= m_glyphs.size() || m_glyphs[glyph].fragment < 0) {
        if (effectiveRange)
            *effectiveRange = { glyph, 0 };
        return NSMakeRect(0, 0, 0, 0);
    }
    const Fragment& f = m_fragments[std::size_t(m_glyphs[glyph].fragment)];
    if (effectiveRange)
        *effectiveRange = f.glyphs;
    return f.rect;
}

NSRect NSLayoutManager::lineFragmentUsedRectForGlyphAtIndex(UInt32 glyph, NSRange* effectiveRange)
{
    // Called for its effects: it brings the layout up to date and fills effectiveRange, also for a
    // glyph without a place.
    lineFragmentRectForGlyphAtIndex(glyph, effectiveRange);
    if (glyph >= m_glyphs.size() || m_glyphs[glyph].fragment < 0)
        return NSMakeRect(0, 0, 0, 0);
    return m_fragments[std::size_t(m_glyphs[glyph].fragment)].used;
}

NSPoint NSLayoutManager::locationForGlyphAtIndex(UInt32 glyph)
{
    ensureLayout();
    if (glyph >= m_glyphs.size())
        return { 0, 0 };
    // Relative to the fragment's corner, with y on the baseline; add the fragment's origin to get
    // container coordinates.
    return { m_glyphs[glyph].x, m_glyphs[glyph].y };
}

// Joins the glyphs' advances across and their fragments' full heights down, not the drawn
// outlines. A null container, or one not held, lets glyphs of every container count. Without a
// placed glyph the rectangle is zero.
NSRect NSLayoutManager::boundingRectForGlyphRange(NSRange glyphs, NSTextContainer* container)
{
    ensureLayout();
    const SInt32 index = container ? container_index(container) : -1;
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (UInt32 i = glyphs.location; i < glyphs.end() && i < m_glyphs.size(); ++i) {
        const Glyph& g = m_glyphs[i];
        if (g.fragment < 0 || (index >= 0 && m_fragments[std::size_t(g.fragment)].container != UInt32(index)))
            continue;
        const NSRect r = m_fragments[std::size_t(g.fragment)].rect;
        const float gx0 = r.origin.x + g.x, gx1 = gx0 + g.advance;
        if (!any) {
            x0 = gx0, x1 = gx1, y0 = r.origin.y, y1 = r.origin.y + r.size.height;
            any = true;
        }
        x0 = std::min(x0, gx0), x1 = std::max(x1, gx1);
        y0 = std::min(y0, r.origin.y), y1 = std::max(y1, r.origin.y + r.size.height);
    }
    return NSMakeRect(x0, y0, x1 - x0, y1 - y0);
}

// The pointer leads into the font table, so it should not be kept past the next layout.
const NSFont* NSLayoutManager::fontForGlyphAtIndex(UInt32 glyph)
{
    ensureLayout();
    return glyph < m_glyphs.size() ? &m_fonts[m_glyphs[glyph].font] : nullptr;
}

float NSLayoutManager::advanceForGlyphAtIndex(UInt32 glyph)
{
    ensureLayout();
    return glyph < m_glyphs.size() ? m_glyphs[glyph].advance : 0.f;
}

std::size_t NSLayoutManager::numberOfLineFragments()
{
    ensureLayout();
    return m_fragments.size();
}

// Gathers neighbouring glyphs of equal font and colour and shows each batch in one call.
// Attachments are drawn one by one between the batches. The origin is where the container's corner
// goes in the drawing, with y growing downwards.
void NSLayoutManager::drawGlyphsForGlyphRange(NSRange range, NSPoint origin)
{
    ensureLayout();
    if (!m_storage)
        return;
    std::vector<UInt32> glyphs;
    std::vector<NSPoint> positions;
    UInt16 font = 0;
    NSColor color;
    UInt32 runStart = range.location;
    // Shows what has been gathered, if anything, and empties both lists; the range passed on runs
    // from the batch's first glyph to `end`.
    auto flush = [&](UInt32 end) {
        if (!glyphs.empty())
            showPackedGlyphs(glyphs.data(), positions.data(), glyphs.size(), { runStart, end - runStart }, m_fonts[font], color);
        glyphs.clear();
        positions.clear();
    };
    const UInt32 end = std::min<UInt32>(range.end(), UInt32(m_glyphs.size()));
    for (UInt32 i = range.location; i < end; ++i) {
        const Glyph& g = m_glyphs[i];
        // Glyphs without a place and control characters are passed over without ending the batch.
        if (g.fragment < 0 || g.notShown)
            continue;
        if (!g.hyphen && g.charIndex < m_storage->length() && m_storage->string()[g.charIndex] == NSAttachmentCharacter) {
            if (const auto w = lv::attachment_view_at_index(m_storage->attributedString(), g.charIndex)) {
                // What was gathered goes out first, so that drawing follows glyph order.
                flush(i);
                const NSRect r = m_fragments[std::size_t(g.fragment)].rect;
                const lv::AttachmentCell cell = lv::attachment_cell(w->regularFileContents);
                // The cell stands on the baseline, so its top is its height above: a baseline at
                // 30 and a height of 20 put the top at 10.
                showAttachmentCell(*w, NSMakeRect(origin.x + r.origin.x + g.x, origin.y + r.origin.y + g.y - cell.height, cell.width, cell.height),
                    g.charIndex);
                continue;
            }
        }
        const auto& c = m_storage->attributesAtIndex(std::min(g.charIndex, m_storage->length() - 1)).foregroundColor;
        const NSColor gc = c ? *c : NSColor {};
        // A batch has one font and one colour, so a change of either ends it.
        if (!glyphs.empty() && (g.font != font || !(gc == color))) {
            flush(i);
            runStart = i;
        }
        if (glyphs.empty())
            runStart = i;
        font = g.font;
        color = gc;
        const NSRect r = m_fragments[std::size_t(g.fragment)].rect;
        glyphs.push_back(g.glyph);
        positions.push_back({ origin.x + r.origin.x + g.x, origin.y + r.origin.y + g.y });
    }
    // The last batch has no glyph after it to end it.
    flush(end);
}

// Decoded pictures of attachments, so that redrawing does not decode them again; a
// handful of pictures are kept. A picture is known by where its bytes lie in the text
// and their size, with a hash of their ends, since the bytes lie still until the text
// changes (hashing all of a large picture at every redraw would cost as much as a
// decode).
struct NSLayoutManager::AttachmentImages {
    // One decoded picture. The data pointer only identifies the bytes and is not owned; the image
    // is owned and released with the entry. A null image is kept too, so that bytes which failed
    // to decode are not tried again.
    struct Entry {
        const char* data;
        std::size_t hash;
        std::size_t size;
        CGImageRef image;
    };
    std::vector<Entry> entries;
    static constexpr std::size_t kMaxEntries = 8;

    ~AttachmentImages()
    {
        for (Entry& e : entries)
            CGImageRelease(e.image);
    }
    // Null for bytes that are not a picture we read.
    CGImageRef image_for(std::string_view bytes)
    {
        const std::size_t ends = std::min<std::size_t>(bytes.size(), 256);
        // Hashes up to 256 bytes from each end. For short data both pieces are the whole of it,
        // and without the shift the two equal hashes would cancel to 0.
        const std::size_t hash = std::hash<std::string_view> {}(bytes.substr(0, ends))
            ^ (std::hash<std::string_view> {}(bytes.substr(bytes.size() - ends)) << 1);
        for (const Entry& e : entries)
            if (e.data == bytes.data() && e.hash == hash && e.size == bytes.size())
                return e.image;
        CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, bytes.data(), bytes.size(), nullptr);
        CGImageRef image = provider ? CGImageCreateWithPNGDataProvider(provider, nullptr, true, kCGRenderingIntentDefault) : nullptr;
        // The image holds its own reference to the provider if it needs one, so the one from its
        // creation is given up here.
        CGDataProviderRelease(provider);
        // The entry added first goes, however recently it was used. The cache owns the images it
        // hands out, so a caller that keeps one for longer has to retain it.
        if (entries.size() >= kMaxEntries) {
            CGImageRelease(entries.front().image);
            entries.erase(entries.begin());
        }
        entries.push_back({ bytes.data(), hash, bytes.size(), image });
        return image;
    }
};

// Draws the attachment's picture, or a file icon, into the current context, and nothing when there
// is none.
void NSLayoutManager::showAttachmentCell(const lv::FileWrapperView& wrapper, NSRect rect, UInt32)
{
    NSGraphicsContext* ctx = NSGraphicsContext::currentContext();
    if (!ctx)
        return;
    CGContextRef c = ctx->graphicsPort();
    CGContextSaveGState(c);
    // The cell's rectangle is in layout order (y down): a flipped context takes it as it
    // is and turns the picture upright; an unflipped one shows it with its y negated.
    if (ctx->isFlipped()) {
        // Either way the origin ends up at the cell's lower left corner with y upwards, so the
        // drawing below is the same for both. A cell at y 10 and 20 high puts it at 30 when
        // flipped and at -30 otherwise.
        CGContextTranslateCTM(c, rect.origin.x, rect.origin.y + rect.size.height);
        CGContextScaleCTM(c, 1, -1);
    } else
        CGContextTranslateCTM(c, rect.origin.x, -(rect.origin.y + rect.size.height));
    const CGRect box = CGRectMake(0, 0, rect.size.width, rect.size.height);
    CGImageRef image = nullptr;
    if (lv::attachment_cell(wrapper.regularFileContents).picture) {
        if (!m_images)
            m_images = std::make_unique<AttachmentImages>();
        image = m_images->image_for(wrapper.regularFileContents);
    }
    // Bytes that look like a picture but do not decode get the icon as well.
    if (image) {
        CGContextDrawImage(c, box, image);
    } else {
        // A file icon: a sheet with its top right corner folded over.
        const CGFloat w = box.size.width - 4, h = box.size.height - 2, fold = 9;
        CGContextBeginPath(c);
        CGContextMoveToPoint(c, 2, 1);
        CGContextAddLineToPoint(c, 2 + w, 1);
        CGContextAddLineToPoint(c, 2 + w, 1 + h - fold);
        CGContextAddLineToPoint(c, 2 + w - fold, 1 + h);
        CGContextAddLineToPoint(c, 2, 1 + h);
        CGContextClosePath(c);
        CGContextSetRGBFillColor(c, 1, 1, 1, 1);
        CGContextSetRGBStrokeColor(c, 0.35, 0.35, 0.4, 1);
        CGContextSetLineWidth(c, 1);
        CGContextDrawPath(c, kCGPathFillStroke);
        CGContextBeginPath(c);
        CGContextMoveToPoint(c, 2 + w - fold, 1 + h);
        CGContextAddLineToPoint(c, 2 + w - fold, 1 + h - fold);
        CGContextAddLineToPoint(c, 2 + w, 1 + h - fold);
        CGContextStrokePath(c);
        CGContextSetRGBFillColor(c, 0.55, 0.6, 0.7, 1);
        // Four bars of text 6 apart, at y 8, 14, 20 and 26; the top one is 8 shorter, beside the
        // folded corner.
        for (int line = 0; line < 4; ++line)
            CGContextFillRect(c, CGRectMake(7, 8 + line * 6, w - 14 - (line == 3 ? 8 : 0), 2));
    }
    CGContextRestoreGState(c);
}

NSBezierPath NSLayoutManager::pathForPackedGlyphs(const UInt32* glyphs, const NSPoint* positions, std::size_t count,
    const NSFont& font, bool flipped)
{
    NSBezierPath path;
    // Without a face there are no outlines, and the path stays empty.
    if (!font.face)
        return path;
    CGMutablePathRef all = CGPathCreateMutable();
    for (std::size_t i = 0; i < count; ++i) {
        // Each outline is made at the origin and placed by the transform below. At position y 30,
        // an outline point 5 above the baseline lands at 25 in a flipped context and at -25 in an
        // unflipped one.
        CGMutablePathRef one = CGPathCreateMutable();
        font.face->append_outline(glyphs[i], font.pointSize, 0, 0, one);
        // Outlines are y up about the baseline; a flipped context turns them over there,
        // an unflipped one shows them at the point with its y negated.
        const CGAffineTransform t = flipped ? CGAffineTransform { 1, 0, 0, -1, positions[i].x, positions[i].y }
                                            : CGAffineTransform { 1, 0, 0, 1, positions[i].x, -positions[i].y };
        CGPathAddPath(all, &t, one);
        CGPathRelease(one);
    }
    path = NSBezierPath::fromQuartzPath(all);
    CGPathRelease(all);
    return path;
}

// Fills the glyphs' outlines as one path in a single colour. path.fill() takes no context, so it
// counts on the current one, whose port gets the colour here. Saving and restoring the state keeps
// that colour from reaching later drawing.
void NSLayoutManager::showPackedGlyphs(const UInt32* glyphs, const NSPoint* positions, std::size_t count, NSRange,
    const NSFont& font, const NSColor& color)
{
    NSGraphicsContext* ctx = NSGraphicsContext::currentContext();
    if (!ctx)
        return;
    const NSBezierPath path = pathForPackedGlyphs(glyphs, positions, count, font, ctx->isFlipped());
    CGContextRef c = ctx->graphicsPort();
    CGContextSaveGState(c);
    CGContextSetRGBFillColor(c, color.red, color.green, color.blue, color.alpha);
    path.fill();
    CGContextRestoreGState(c);
}
