/*
 * Checks text layout by building a storage, a layout manager and a container, asking the manager
 * where glyphs and lines went, and comparing that with an answer found another way: HarfBuzz's own
 * shaping, written-out line tables, arithmetic on the paragraph style, or the pixels drawn. Data
 * runs from the attributed text through the storage to the manager, which answers in glyph
 * indices, so the tests convert between characters and glyphs where they need both. Lines are
 * walked by asking for the fragment of one glyph and going on at the end of the range it reports.
 * A few tests call the hyphenation and boundary functions directly, with no layout at all.
 */
#include "platform/appkit/GraphicsContext.h"
#include "platform/appkit/LayoutManager.h"
#include "platform/appkit/LineBreaking.h"
#include "platform/fonts/FontRegistry.h"

#include <hb-ot.h>
#include <hb.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// A font that can't be found is recorded as a failure with its name, and a default NSFont is
// returned. ASSERT_TRUE can't be used here because it needs a function that returns void.
NSFont font(const char* name, double size)
{
    auto f = NSFont::named(name, size);
    EXPECT_TRUE(f.has_value()) << name;
    return f.value_or(NSFont {});
}

// One set of attributes covers the whole string; text in several fonts is made by appending such
// pieces.
NSAttributedString styled(std::u16string text, const NSFont& f, NSParagraphStyle p = {})
{
    TextAttributes a;
    a.font = f;
    a.paragraphStyle = p;
    return NSAttributedString(std::move(text), a);
}

// One storage, manager and container, wired as the text systems wire them.
struct TextSystem {
    // The default height of a million points keeps the container from cutting the text off, so
    // only the width shapes the lines. The container and the hyphenation factor are set before the
    // storage is attached, so the manager has both when it gets the text.
    explicit TextSystem(NSAttributedString text, float width, float height = 1e6f, float hyphenation = 0)
        : storage(std::move(text))
        , container(NSSize { width, height })
    {
        manager.addTextContainer(&container);
        manager.setHyphenationFactor(hyphenation);
        storage.addLayoutManager(&manager);
    }
    // The laid-out lines as text, a hyphen glyph shown as "-".
    std::vector<std::u16string> lines()
    {
        std::vector<std::u16string> out;
        // Only glyphs that were laid out in the container are walked, so text that didn't fit
        // gives no lines.
        const UInt32 n = manager.glyphRangeForTextContainer(&container).length;
        for (UInt32 g = 0; g < n;) {
            NSRange r;
            manager.lineFragmentRectForGlyphAtIndex(g, &r);
            const NSRange chars = manager.characterRangeForGlyphRange(r);
            std::u16string line = storage.string().substr(chars.location, chars.length);
            // Spaces and newlines at the end are dropped, but other control characters stay: a
            // line ended by a vertical tab still shows its \v.
            while (!line.empty() && (line.back() == u' ' || line.back() == u'\n'))
                line.pop_back();
            const UInt32 last = r.end() - 1;
            // An added hyphen has no character of its own and maps to the same character as the
            // glyph before it. Two equal indices at the end of a line therefore show that it was
            // hyphenated.
            if (manager.characterIndexForGlyphAtIndex(last) == manager.characterIndexForGlyphAtIndex(last - 1) && r.length > 1)
                line += u"-";
            out.push_back(line);
            g = r.end();
        }
        return out;
    }
    // Members are destroyed in reverse order, so the manager goes first, while the container and
    // storage it was given still exist.
    NSTextStorage storage;
    NSTextContainer container;
    NSLayoutManager manager;
};

// HarfBuzz's own shaping of a run, straight from the font file.
std::vector<std::pair<UInt32, double>> harfbuzz_positions(const NSFont& f, std::u16string_view text)
{
    hb_blob_t* blob = hb_blob_create_from_file(f.face->file().c_str());
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* hbFont = hb_font_create(face);
    hb_ot_font_set_funcs(hbFont);
    const int upem = int(hb_face_get_upem(face));
    // With the scale equal to the units per em, HarfBuzz answers in font units, and the point size
    // is applied only at the end. In a font of 2048 units, an advance of 1024 at 24 points becomes
    // 1024 * 24 / 2048 = 12 points.
    hb_font_set_scale(hbFont, upem, upem);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), int(text.size()), 0, int(text.size()));
    // Fills in direction, script and language from the text, which shaping needs to choose its
    // rules.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(hbFont, buffer, nullptr, 0);
    unsigned n = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &n);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &n);
    std::vector<std::pair<UInt32, double>> out;
    double pen = 0;
    for (unsigned i = 0; i < n; ++i) {
        // The offset moves this glyph alone and the advance moves the pen for those after it. With
        // the pen at 600, an offset of 50 places the glyph at 650, yet the next one is still
        // counted from 600 plus the advance.
        out.push_back({ info[i].codepoint, (pen + pos[i].x_offset) * f.pointSize / upem });
        pen += pos[i].x_advance;
    }
    // The info and position arrays belong to the buffer, so it is released only after their values
    // have been copied out.
    hb_buffer_destroy(buffer);
    hb_font_destroy(hbFont);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return out;
}

TEST(TextLayout, GlyphPositionsAgreeWithHarfBuzzShapingOfEachRun)
{
    // Three fonts at three sizes share one line, so each run has to be shaped with its own font
    // and size. The width of 2000 keeps them together, which the check on the number of fragments
    // confirms before positions are compared.
    const NSFont sans = font("Helvetica", 24), serif = font("Times-Bold", 30), script = font("DejaVu Sans", 18);
    NSAttributedString text = styled(u"AVATAR Wavy Type ", sans);
    const UInt32 second = text.length();
    text.append(styled(u"office affluent ", serif));
    const UInt32 third = text.length();
    text.append(styled(u"Tö ﬁne", script));
    TextSystem ts(text, 2000);
    ASSERT_EQ(ts.manager.numberOfLineFragments(), 1u);

    struct Run {
        UInt32 start, end;
        NSFont font;
    };
    const Run runs[] = { { 0, second, sans }, { second, third, serif }, { third, text.length(), script } };
    for (const Run& run : runs) {
        const auto expected = harfbuzz_positions(run.font, std::u16string_view(text.string()).substr(run.start, run.end - run.start));
        // Ligatures can make glyph indices differ from character indices, so the run's first glyph
        // is looked up from its first character.
        const UInt32 g0 = ts.manager.glyphIndexForCharacterAtIndex(run.start);
        ASSERT_LE(g0 + expected.size(), ts.manager.numberOfGlyphs());
        // HarfBuzz starts each run at zero while the manager's positions go on along the line, so
        // x is compared relative to the run's first glyph.
        const float x0 = ts.manager.locationForGlyphAtIndex(g0).x;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(ts.manager.glyphAtIndex(g0 + UInt32(i)), expected[i].first) << "run at " << run.start << " glyph " << i;
            EXPECT_NEAR(ts.manager.locationForGlyphAtIndex(g0 + UInt32(i)).x - x0, expected[i].second, 1e-3)
                << "run at " << run.start << " glyph " << i;
        }
    }
}

// The line tables below depend on these exact words; changing the text means working the tables
// out again.
const std::u16string kParagraph = u"Typography is the art and technique of arranging type to make written language "
                                  u"legible, readable and appealing when displayed. The arrangement of type involves "
                                  u"selecting typefaces, point sizes, line lengths, line spacing, and letter spacing.";

TEST(TextLayout, EnglishParagraphBreaksAndHyphenatesByTable)
{
    struct Case {
        float hyphenation;
        std::vector<std::u16string> lines;
    };
    // The same text at the same width, without and with hyphenation. At 0.9 the first line also
    // takes "tech-", and "type-" is pulled up later, so the paragraph needs eight lines instead of
    // nine.
    const Case cases[] = {
        { 0,
            { u"Typography is the art and", u"technique of arranging type to", u"make written language legible,",
                u"readable and appealing when", u"displayed. The arrangement of", u"type involves selecting",
                u"typefaces, point sizes, line", u"lengths, line spacing, and letter", u"spacing." } },
        { 0.9f,
            { u"Typography is the art and tech-", u"nique of arranging type to", u"make written language legible,",
                u"readable and appealing when", u"displayed. The arrangement of", u"type involves selecting type-",
                u"faces, point sizes, line lengths,", u"line spacing, and letter spacing." } },
    };
    for (const Case& c : cases) {
        TextSystem ts(styled(kParagraph, font("Times-Roman", 12)), 160, 1e6f, c.hyphenation);
        const auto lines = ts.lines();
        EXPECT_EQ(lines, c.lines) << "hyphenation factor " << c.hyphenation;
        // Every line fits its fragment without its trailing spaces.
        for (UInt32 g = 0; g < ts.manager.numberOfGlyphs();) {
            NSRange r;
            const NSRect rect = ts.manager.lineFragmentRectForGlyphAtIndex(g, &r);
            const NSRect used = ts.manager.lineFragmentUsedRectForGlyphAtIndex(g, nullptr);
            // The 5 is the padding at the fragment's right side. In this container of 160, a
            // fragment that starts at 0 must have its text end by 155, give or take rounding.
            EXPECT_LE(used.origin.x + used.size.width, rect.origin.x + rect.size.width - 5 + 0.01f);
            g = r.end();
        }
    }
}

TEST(TextLayout, HyphenationPointsOfEnglishWords)
{
    struct Case {
        std::u16string word;
        std::vector<UInt32> points;
    };
    // Each point is the number of letters before a possible hyphen: 2 and 6 give hy-phen-ation,
    // and 2, 5 and 7 give Ty-pog-ra-phy. A short word and a word with accented letters have none.
    const Case cases[] = {
        { u"hyphenation", { 2, 6 } },
        { u"Typography", { 2, 5, 7 } },
        { u"cat", {} },
        { u"naïveté", {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(lv::hyphenation_points(c.word), c.points) << std::string(c.word.begin(), c.word.end());
}

// Two columns with a gap: every line starts in the left one and goes on in the right.
class TwoColumnContainer : public NSTextContainer {
public:
    TwoColumnContainer() : NSTextContainer({ 300, 1e6f }) { }
    bool isSimpleRectangularTextContainer() const override { return false; }
    NSRect lineFragmentRectForProposedRect(NSRect p, NSRect* remaining) override
    {
        // A proposal starting left of 100 gets the left column, and the right one is reported as
        // what remains of the line. A proposal starting further right gets the right column and an
        // empty remainder, which ends the line. The strip from 100 to 200 is never handed out.
        if (p.origin.x < 100) {
            *remaining = NSMakeRect(200, p.origin.y, 100, p.size.height);
            return NSMakeRect(0, p.origin.y, 100, p.size.height);
        }
        *remaining = NSMakeRect(0, 0, 0, 0);
        return NSMakeRect(200, p.origin.y, 100, p.size.height);
    }
};

TEST(TextLayout, ALineGoesOnInTheRemainingRectOnTheSameBaseline)
{
    NSTextStorage storage(styled(kParagraph, font("Helvetica", 12)));
    TwoColumnContainer container;
    NSLayoutManager manager;
    manager.addTextContainer(&container);
    storage.addLayoutManager(&manager);
    const UInt32 n = manager.glyphRangeForTextContainer(&container).length;
    // All the text must be laid out first, or the pairs checked below would cover only a part of
    // it.
    ASSERT_EQ(n, manager.numberOfGlyphs());
    std::vector<NSRect> rects;
    for (UInt32 g = 0; g < n;) {
        NSRange r;
        rects.push_back(manager.lineFragmentRectForGlyphAtIndex(g, &r));
        EXPECT_EQ(manager.locationForGlyphAtIndex(g).y, manager.locationForGlyphAtIndex(r.end() - 1).y);
        g = r.end();
    }
    ASSERT_GE(rects.size(), 4u);
    // Fragments come in pairs, left then right, with the same top. The bound leaves out a last
    // left fragment that has no partner because the text ended there.
    for (std::size_t i = 0; i + 1 < rects.size(); i += 2) {
        EXPECT_EQ(rects[i].origin.x, 0);
        EXPECT_EQ(rects[i + 1].origin.x, 200);
        EXPECT_EQ(rects[i].origin.y, rects[i + 1].origin.y);
    }
}

TEST(TextLayout, AlignmentSpacingAndBreaksFollowTheParagraphStyle)
{
    const NSFont f = font("Helvetica", 10);
    struct Case {
        SInt32 alignment;
        float firstLeft; // used rect's left of the first line, from the container's left
        bool fullWidth;  // the first line's used width fills the span
    };
    NSTextStorage probe(styled(u"one two", f));
    // The width is measured without any layout, so the expected positions don't rest on the code
    // under test.
    const float w = float(lv::text_width(*f.face, u"one two", 10));
    const float span = 200 - 10;
    // The container's 200 points less 5 of padding on each side leave a span of 190. For a text 40
    // wide, the left edge would be 5 when left aligned, 5 + 190 - 40 = 155 when right aligned, and
    // 5 + 150 / 2 = 80 when centred.
    const Case cases[] = {
        { NSLeftTextAlignment, 5, false },
        { NSRightTextAlignment, 5 + span - w, false },
        { NSCenterTextAlignment, 5 + (span - w) / 2, false },
    };
    for (const Case& c : cases) {
        NSParagraphStyle p;
        p.alignment = c.alignment;
        TextSystem ts(styled(u"one two", f, p), 200);
        EXPECT_NEAR(ts.manager.lineFragmentUsedRectForGlyphAtIndex(0, nullptr).origin.x, c.firstLeft, 0.01) << c.alignment;
    }
    // Justified: every line but the paragraph's last fills the span.
    NSParagraphStyle just;
    just.alignment = NSJustifiedTextAlignment;
    just.lineSpacing = 3;
    just.paragraphSpacing = 7;
    // The second paragraph gives the first one a last line with something after it, so the
    // paragraph spacing can be measured.
    TextSystem ts(styled(kParagraph + u"\nNext", f, just), 200);
    NSRange r;
    const NSRect first = ts.manager.lineFragmentRectForGlyphAtIndex(0, &r);
    EXPECT_NEAR(ts.manager.lineFragmentUsedRectForGlyphAtIndex(0, nullptr).size.width, span, 0.01);
    const NSRect second = ts.manager.lineFragmentRectForGlyphAtIndex(r.end(), nullptr);
    // Line spacing lies between fragments and is not part of a fragment's height.
    EXPECT_NEAR(second.origin.y - first.origin.y, first.size.height + 3, 0.01);
    // The paragraph's size is the index of the newline, so one more is the N of "Next". The glyph
    // before that one lies on the first paragraph's last line.
    const UInt32 next = ts.manager.glyphIndexForCharacterAtIndex(UInt32(kParagraph.size()) + 1);
    const UInt32 last = next - 1;
    const NSRect lastRect = ts.manager.lineFragmentRectForGlyphAtIndex(last, nullptr);
    EXPECT_LT(ts.manager.lineFragmentUsedRectForGlyphAtIndex(last, nullptr).size.width, span - 20);
    // Below a paragraph's last line both gaps add up: 3 of line spacing and 7 of paragraph
    // spacing.
    EXPECT_NEAR(ts.manager.lineFragmentRectForGlyphAtIndex(next, nullptr).origin.y,
        lastRect.origin.y + lastRect.size.height + 3 + 7, 0.01);
}

class VerticalTabBreaks : public NSTypesetter {
    SInt32 actionForControlCharacterAtIndex(NSLayoutManager& m, UInt32 i) override
    {
        // Character 11 is the vertical tab. Every other control character keeps the action of the
        // base class.
        if (m.textStorage()->string()[i] == 11)
            return NSTypesetterLineBreakAction;
        return NSTypesetter::actionForControlCharacterAtIndex(m, i);
    }
};

TEST(TextLayout, EditsRelayTheTextAndTypesetterActionsBreakLines)
{
    TextSystem ts(styled(u"alpha\vbeta", font("Helvetica", 12)), 400);
    EXPECT_EQ(ts.lines().size(), 1u) << "a vertical tab alone does not break";
    VerticalTabBreaks breaker;
    ts.manager.setTypesetter(&breaker);
    // The text was already laid out with the default typesetter by the call to lines() above, so
    // that layout is dropped before the new actions are checked.
    ts.manager.invalidateLayout();
    EXPECT_EQ(ts.lines(), (std::vector<std::u16string> { u"alpha\v", u"beta" }));

    // Inserted characters take the attributes before them; the layout follows the edit.
    ts.storage.replaceCharactersInRange({ 5, 0 }, u" and gamma");
    EXPECT_EQ(ts.storage.string(), u"alpha and gamma\vbeta");
    // The ten inserted characters take up indices 5 to 14, so index 8 is one of them and must have
    // gained a font from the text before it.
    EXPECT_TRUE(ts.storage.attributesAtIndex(8).font.has_value());
    EXPECT_EQ(ts.lines(), (std::vector<std::u16string> { u"alpha and gamma\v", u"beta" }));
    // Deleting everything must leave no glyphs and no used height, not remains of the earlier
    // layout.
    ts.storage.replaceCharactersInRange({ 0, ts.storage.length() }, u"");
    EXPECT_EQ(ts.manager.numberOfGlyphs(), 0u);
    EXPECT_EQ(ts.manager.usedRectForTextContainer(&ts.container).size.height, 0);
}

TEST(TextLayout, TextStopsWhereTheContainerEnds)
{
    TextSystem ts(styled(kParagraph, font("Helvetica", 12)), 160, 40);
    const NSRange laid = ts.manager.glyphRangeForTextContainer(&ts.container);
    EXPECT_GT(laid.length, 0u);
    // The manager counts the glyphs of the whole text, including those for which the container had
    // no room.
    EXPECT_LT(laid.length, ts.manager.numberOfGlyphs());
    EXPECT_LE(ts.manager.usedRectForTextContainer(&ts.container).size.height, 40);
    // The laid-out range starts at glyph 0, so its length is the index of the first glyph without
    // a line. Asking for that glyph's fragment gives an empty rectangle.
    const NSRect none = ts.manager.lineFragmentRectForGlyphAtIndex(laid.length, nullptr);
    EXPECT_EQ(none.size.width, 0);
}

TEST(TextLayout, DrawnGlyphsLieInTheirFragmentsAtAnyZoom)
{
    TextSystem ts(styled(u"Ink", font("Helvetica-Bold", 40)), 200);
    const NSRect used = ts.manager.usedRectForTextContainer(&ts.container);
    for (double zoom : { 1.0, 2.0 }) {
        // The bitmap is 220 by 80 points, wider than the 200 of the container, so ink that strays
        // past its right edge still lands on a pixel and is counted.
        const int w = int(220 * zoom), h = int(80 * zoom);
        CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
        CGContextRef c = CGBitmapContextCreate(nullptr, std::size_t(w), std::size_t(h), 8, std::size_t(w) * 4, rgb,
            kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
        CGColorSpaceRelease(rgb);
        ASSERT_TRUE(c);
        // Flip to the container's y-down coordinates, then zoom.
        CGContextTranslateCTM(c, 0, h);
        // Together with the translation, this takes a container point (x, y) to (x * zoom, h - y *
        // zoom). At zoom 2 the height is 160, so y = 10 goes to 140 from the bottom, which is 20
        // rows from the top.
        CGContextScaleCTM(c, zoom, -zoom);
        NSGraphicsContext* ctx = NSGraphicsContext::graphicsContextWithGraphicsPort(c, true);
        {
            // The block ends the guard's life before the pixels are read and the context is
            // released.
            CurrentGraphicsContext current(ctx);
            ts.manager.drawGlyphsForGlyphRange(ts.manager.glyphRangeForTextContainer(&ts.container), { 0, 0 });
        }
        const auto* px = static_cast<const uint32_t*>(CGBitmapContextGetData(c));
        const std::size_t stride = CGBitmapContextGetBytesPerRow(c) / 4;
        int inside = 0, outside = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Alpha is the top byte of each pixel in this bitmap format. Pixels less than half
                // covered, such as the faint edges of smoothed glyphs, are not counted.
                if ((px[std::size_t(y) * stride + std::size_t(x)] >> 24) < 128)
                    continue;
                const double ux = x / zoom, uy = y / zoom;
                // Pixels are taken back to container points before the test, so the same bounds
                // serve both zooms. Two points of slack at the sides allow for ink that reaches
                // past a glyph's advance; there is none above or below.
                const bool in = ux >= used.origin.x - 2 && ux <= used.origin.x + used.size.width + 2 && uy >= used.origin.y
                    && uy <= used.origin.y + used.size.height;
                (in ? inside : outside)++;
            }
        // Ink grows with the square of the zoom: more than 300 pixels at zoom 1 and more than 1200
        // at zoom 2. This also keeps an empty drawing from passing.
        EXPECT_GT(inside, 300 * zoom * zoom);
        EXPECT_EQ(outside, 0);
        CGContextRelease(c);
    }
}

}

namespace {

// A view showing part of a long text draws only the lines that reach into what it shows:
// each rectangle gives the glyphs of exactly the fragments it meets.
TEST(TextLayout, TheGlyphsOfARectangleAreThoseOfTheLinesItMeets)
{
    std::u16string text;
    for (int i = 0; i < 40; ++i)
        text += u"line\n";
    TextSystem t(styled(text, font("DejaVu Sans", 12)), 300);
    NSRange first, second, last;
    const NSRect a = t.manager.lineFragmentRectForGlyphAtIndex(0, &first);
    const NSRect b = t.manager.lineFragmentRectForGlyphAtIndex(first.end(), &second);
    const UInt32 all = t.manager.glyphRangeForTextContainer(&t.container).length;
    t.manager.lineFragmentRectForGlyphAtIndex(all - 1, &last);
    struct Case {
        const char* what;
        NSRect rect;
        NSRange expected;
    };
    // The second rectangle starts 1 point into the first line and ends 2 points into the second:
    // with tops at 0 and 14 it runs from 1 to 16. The last one spans the height of all the lines
    // but lies beyond the container's width of 300, so meeting lines vertically is not enough.
    const Case cases[] = {
        { "inside the first line", NSMakeRect(10, a.origin.y + 1, 20, 2), first },
        { "across the first two lines", NSMakeRect(0, a.origin.y + 1, 300, b.origin.y + 1 - a.origin.y),
            NSRange { first.location, second.end() - first.location } },
        { "the whole text", NSMakeRect(-10, -10, 400, 1e6f), NSRange { 0, all } },
        { "below the last line", NSMakeRect(0, 1e5f, 300, 50), NSRange {} },
        { "right of every line", NSMakeRect(400, 0, 50, 1e5f), NSRange {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.manager.glyphRangeForBoundingRect(c.rect, &t.container), c.expected) << c.what;
    // The rectangle covers all the text, but the container asked about is not the one holding it,
    // so the range is empty.
    EXPECT_EQ(t.manager.glyphRangeForBoundingRect(NSMakeRect(0, 0, 300, 1e6f), nullptr), NSRange {})
        << "another container";
    (void)last;
}

}

namespace {

// Word and line boundaries are found in the text as given, each call on its own text.
TEST(TextLayout, WordAndLineBoundariesFollowTheText)
{
    const std::u16string text = u"one two-three  four";
    struct Case {
        UInt32 at, next, previous;
    };
    // In this text the words start at 0, 4, 8 and 15, the hyphen is at 7 and the length is 19.
    // From inside "two" at 5, the next boundary is its end at 7 and the previous is its start at
    // 4. A position already at a word's start is its own previous boundary, and at the end of the
    // text both answers are 19.
    for (const Case& c : { Case { 0, 3, 0 }, Case { 1, 3, 0 }, Case { 4, 7, 4 }, Case { 5, 7, 4 }, Case { 16, 19, 15 },
             Case { 19, 19, 19 } }) {
        EXPECT_EQ(lv::next_word_boundary(text, c.at), c.next) << c.at;
        EXPECT_EQ(lv::previous_word_boundary(text, c.at), c.previous) << c.at;
    }
    // Another text between two calls does not disturb the next answer.
    EXPECT_EQ(lv::next_word_boundary(u"abc def", 0), 3u);
    EXPECT_EQ(lv::next_word_boundary(text, 8), 13u);
    // There is one flag for each character, and it tells whether a line may start at that
    // character: index 4 is the t of "two" and index 8 the t of "three".
    const std::vector<bool> breaks = lv::line_break_opportunities(text);
    ASSERT_EQ(breaks.size(), text.size());
    EXPECT_TRUE(breaks[4]) << "after a space";
    EXPECT_TRUE(breaks[8]) << "after a hyphen";
    EXPECT_FALSE(breaks[2]) << "inside a word";
}

}
