/*
 * Builds text objects in a document fixture, turns their Cocoa text into outline paths and checks
 * the glyph counts, bounds, corner records and capital swapping that result. Control runs largely
 * through globals: a test sets the isolation or corner switches, builds a path, then reads back
 * the counters and tables the build left behind. Those switches must be set before the path is
 * built and cleared afterwards, or they carry over into the next build.
 */
#include "support/DocumentFixture.h"
#include "cocoa/text/ObjectTextBridge.h"
#include "cocoa/text/TextOutlinePaths.h"
#include "cocoa/CocoaController.h"
#include "model/ObjectOutlines.h"
#include "model/PathShapes.h"
#include "model/ShapeConversions.h"
#include "paths/GlyphOutlines.h"
#include "paths/PathNodeList.h"
#include "paths/PathRecords.h"
#include "platform/core/TextEdit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

namespace {

// Owns every path handle a test creates, so several outlines of one text can be held and compared
// until the test ends.
class TextOutlinePathTest : public lv::test::PathDocumentTest {
protected:
    void TearDown() override
    {
        // Reset here as well as in the tests, because a failed ASSERT leaves a test early with its
        // switches still on.
        gIsolateOneGlyph = 0;
        gIsolatedGlyphIndex = 0;
        gRecordGlyphCorners = 0;
        if (gGlyphCornerTable)
            DisposeHandle(gGlyphCornerTable);
        // Cleared so that a later test neither writes to nor disposes of a released table; a test
        // that disposes of the table itself nulls it for the same reason.
        gGlyphCornerTable = nullptr;
        for (Handle h : m_paths)
            DisposeHandle(h);
        PathDocumentTest::TearDown();
    }

    ObjectRecHandle text_object(std::u16string_view characters)
    {
        ObjectRecHandle h = make(kTextObject, { 0, 0, 100, 400 });
        lv::set_object_text(h, characters);
        ZQTextStorage* s = lv::text_storage((*h)->nsTextStorage);
        // Applied after the characters are in, since the range covers the storage's length at this
        // moment.
        s->modifyAttributes({ 0, s->length() }, [](TextAttributes& a) { a.font = NSFont::named("Helvetica", 36); });
        return h;
    }

    // The text's outline path; null when nothing was stored.
    TypedHandle<CustomPathRecord> outline_of(ObjectRecHandle h)
    {
        // Starts at size zero, so a size still zero after the call means nothing was stored. It is
        // recorded in m_paths before the call, so the empty case is released too.
        Handle path = NewHandle(0);
        m_paths.push_back(path);
        MakeCustomPathFromCocoaText(h, path, false);
        if (GetHandleSize(path) == 0)
            return {};
        return TypedHandle<CustomPathRecord>(path);
    }

    std::vector<Handle> m_paths;
};

TEST_F(TextOutlinePathTest, GlyphsAreCountedAsLaidOut)
{
    struct Case {
        std::u16string text;
        SInt32 glyphs;
    };
    // A carriage return and line feed pair counts as two glyphs, giving 4 for the third text, and
    // counting stops at 1024, so 1100 characters report 1024.
    const Case cases[] = {
        { u"A B", 3 },
        { u"AB\rC", 4 }, // line ends are glyphs too, never shown
        { u"A\r\nB", 4 },
        { u"", 0 },
        { std::u16string(1100, u'x'), 1024 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountGlyphsInTextObject(text_object(c.text)), c.glyphs) << c.glyphs;
    EXPECT_EQ(CountGlyphsInTextObject(make(kPanelObject)), 0);
    EXPECT_EQ(CountGlyphsInTextObject(nullptr), 0);
}

TEST_F(TextOutlinePathTest, TheTextsOutlinesLieInItsShape)
{
    ObjectRecHandle text = text_object(u"HI");
    auto path = outline_of(text);
    ASSERT_TRUE(path);
    EXPECT_GT((*path)->nodeCount, 8) << "two letters of several points each";
    const MyFixedRect box = lv::shape_f_of(text)->boundsF;
    const MyFixedRect b = (*path)->bounds;
    // 65536 is 1.0 in 16.16 fixed point, so the outline may overshoot the box by one unit on each
    // side.
    EXPECT_GE(b.left, box.left - 65536);
    EXPECT_LE(b.right, box.right + 65536);
    EXPECT_GE(b.top, box.top - 65536);
    EXPECT_LE(b.bottom, box.bottom + 65536);
    // Stretched over the envelope: the outline spans most of its width.
    EXPECT_GT(b.right - b.left, (box.right - box.left) / 2);
}

TEST_F(TextOutlinePathTest, DuringABreakOnlyTheIsolatedGlyphIsBuilt)
{
    ObjectRecHandle text = text_object(u"A B");
    gIsolateOneGlyph = 1;
    gIsolatedGlyphIndex = 0;
    auto first = outline_of(text);
    // The space holds index 1, so the B is glyph 2.
    gIsolatedGlyphIndex = 2;
    auto last = outline_of(text);
    gIsolatedGlyphIndex = 1;
    auto moved = outline_of(text);
    ASSERT_TRUE(moved) << "a break on a space moves to the glyph before it";
    // The build writes the moved index back to the global, so the caller can see which glyph was
    // really used.
    EXPECT_EQ(gIsolatedGlyphIndex, 0);
    EXPECT_EQ((*moved)->nodeCount, (*first)->nodeCount);
    gIsolatedGlyphIndex = 3;
    EXPECT_FALSE(outline_of(text)) << "no glyph past the text";
    gIsolateOneGlyph = 0;
    auto whole = outline_of(text);
    ASSERT_TRUE(first && last && whole);
    // The space adds no nodes, so the two letters alone account for the whole path.
    EXPECT_EQ((*first)->nodeCount + (*last)->nodeCount, (*whole)->nodeCount);
    EXPECT_LT(Fixed((*first)->bounds.right), Fixed((*last)->bounds.left));
    EXPECT_EQ(Fixed((*whole)->bounds.left), Fixed((*first)->bounds.left));
    EXPECT_EQ(Fixed((*whole)->bounds.right), Fixed((*last)->bounds.right));
}

TEST_F(TextOutlinePathTest, LinesStackDownTheShape)
{
    ObjectRecHandle text = text_object(u"A\rA");
    gIsolateOneGlyph = 1;
    gIsolatedGlyphIndex = 0;
    auto top = outline_of(text);
    // The return takes index 1, so the second A is glyph 2. Vertical coordinates grow downwards,
    // which puts the first line's bottom above the second line's top.
    gIsolatedGlyphIndex = 2;
    auto bottom = outline_of(text);
    ASSERT_TRUE(top && bottom);
    EXPECT_LT(Fixed((*top)->bounds.bottom), Fixed((*bottom)->bounds.top));
}

// Spaces, returns and line feeds are counted, never outlined; every outlined glyph leaves
// its box and four corners in the corner table at its own glyph index.
TEST_F(TextOutlinePathTest, WhiteSpaceIsCountedAndEachGlyphLeavesItsCorners)
{
    struct Case {
        std::u16string text;
        SInt16 whiteSpace;
        SInt16 lastGlyph;
        SInt16 lastLine;
    };
    // The line index treats a return and line feed pair as one break: the last text has six
    // glyphs, four of them white, and ends on line index 1.
    const Case cases[] = {
        { u"AB", 0, 1, 0 },
        { u"A B  C", 3, 5, 0 },
        { u"A\rB\nC", 2, 4, 2 },
        { u"A \r\n B", 4, 5, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        ObjectRecHandle text = text_object(c.text);
        // Eight slots cover the longest text, which has six characters. The table must start
        // zeroed, because the white space check below relies on untouched slots reading zero.
        gGlyphCornerTable = NewHandleClear(GlyphCornerTableSize(8));
        gRecordGlyphCorners = 1;
        const SInt32 source = gGlyphOutlineSource;
        auto path = outline_of(text);
        ASSERT_TRUE(path);
        EXPECT_EQ(gWhiteSpaceGlyphCount, c.whiteSpace);
        EXPECT_EQ(gCurGlyphIndex, c.lastGlyph);
        EXPECT_EQ(gCurLineIndex, c.lastLine);
        EXPECT_EQ(gGlyphOutlineSource, kGlyphSourceCocoaPath) << "custom paths keep the Cocoa source";
        // Put back first, so the flat path starts from the saved source and the check after it
        // shows that it restores what it found.
        gGlyphOutlineSource = source;
        // The point list is a global too, so the current one is set aside and returned once the
        // line counts are read.
        const Handle savedList = gOutlinePointList;
        gOutlinePointList = NewOutlinePointList();
        MakeFlatPathFromCocoaText(text);
        EXPECT_EQ(gGlyphOutlineSource, source) << "a flat path puts the source back";
        EXPECT_LT(gCurTextBox.top, gCurTextBox.bottom);
        EXPECT_EQ(OutlineLineCount(gOutlinePointList), SInt32((*text)->numLines));
        // Here each return and each line feed starts a line of its own, so the last text gives 3
        // lines although its line index above ended at 1.
        EXPECT_EQ(OutlineLineCount(gOutlinePointList), SInt32(std::count_if(c.text.begin(), c.text.end(),
            [](char16_t ch) { return ch == u'\r' || ch == u'\n'; }) + 1));
        DisposeOutlinePointList(gOutlinePointList);
        gOutlinePointList = savedList;
        // The head describes the text whose glyphs fill the slots.
        const GlyphCornerTableHead* head = GlyphCornerHead();
        // White space is included in the count, so a slot's index equals the character's index in
        // the text.
        EXPECT_EQ(head->glyphCount, SInt32(c.text.size()));
        EXPECT_EQ(head->textBox.top, gCurTextBox.top);
        EXPECT_EQ(head->textBox.bottom, gCurTextBox.bottom);
        EXPECT_EQ(head->textBox.right, gCurTextBox.right);
        for (std::size_t i = 0; i < c.text.size(); ++i) {
            const GlyphCornerEntry& e = *GlyphCornerSlot(SInt32(i));
            const bool white = c.text[i] == u' ' || c.text[i] == u'\r' || c.text[i] == u'\n';
            SCOPED_TRACE(i);
            if (white) {
                EXPECT_EQ(e.glyphBox.right, 0) << "no corners for white space";
                continue;
            }
            EXPECT_LT(e.glyphBox.left, e.glyphBox.right);
            EXPECT_LT(e.glyphBox.top, e.glyphBox.bottom);
            // Top-left, bottom-left, top-right, bottom-right: a quad the right way round.
            EXPECT_LT(e.corners[0].h, e.corners[2].h);
            EXPECT_LT(e.corners[0].v, e.corners[1].v);
            EXPECT_LT(e.corners[1].h, e.corners[3].h);
        }
        gRecordGlyphCorners = 0;
        DisposeHandle(gGlyphCornerTable);
        gGlyphCornerTable = nullptr;
        gGlyphOutlineSource = source;
    }
}

TEST_F(TextOutlinePathTest, NothingIsStoredForOtherObjects)
{
    EXPECT_FALSE(outline_of(make(kPanelObject)));
    EXPECT_FALSE(outline_of(text_object(u"")));
    // Passes if a null path handle is simply tolerated; there is no result to compare.
    MakeCustomPathFromCocoaText(text_object(u"A"), nullptr, false);
}

TEST_F(TextOutlinePathTest, CapitalsAreSwappedInOnceAndPutBack)
{
    ObjectRecHandle text = text_object(u"ab\u00e9\u00ff\u0101\u0131z1");
    EXPECT_FALSE(ApplyCapsToObjectText(text)) << "neither all-caps nor small-caps";
    (*text)->set_smallCaps(1);
    EXPECT_TRUE(ApplyCapsToObjectText(text));
    EXPECT_EQ(lv::object_text(text), u"AB\u00c9\u0178\u0100IZ1");
    EXPECT_FALSE(ApplyCapsToObjectText(text)) << "a second call swaps nothing";
    RestoreObjectTextAfterCaps(text);
    EXPECT_EQ(lv::object_text(text), u"ab\u00e9\u00ff\u0101\u0131z1");
    // A second restore with no swap outstanding must leave the text alone.
    RestoreObjectTextAfterCaps(text);
    EXPECT_EQ(lv::object_text(text), u"ab\u00e9\u00ff\u0101\u0131z1");
}

} // namespace
