/*
 * Checks the rules behind the document setup dialog by calling its functions directly, without
 * opening the dialog. Typed text is parsed to a number, converted by unit to hundredths of a
 * point, then checked against the size limits before it reaches the page or box. The tests share
 * the global gCurDocTemplate, which the setup calls change in place, and gSetupDialogUnit, which
 * tells how typed text is read. For a fold-up box the sides come first: the template geometry is
 * computed from them, and the page is then fitted to it.
 */
#include "documents/ui/DocumentSetupDialog.h"

#include "SetupDocumentFixture.h"
#include "documents/records/PageSetupRecord.h"
#include "model/CurrentDocument.h"
#include "foundation/files/ApplicationResourceFile.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"
#include "support/ProgramState.h"
#include "model/VisualizerSettings.h"
#include "visualizer/records/VisualizerTypes.h"
#include "visualizer/ZQVisualizer.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/Menus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// A Pascal string keeps its length in byte 0 and its characters from byte 1, with no terminator,
// so the length has to be passed on explicitly.
std::string text_of(ConstStr255Param s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

// The length is a single byte, so the text may have at most 255 characters.
void set_text(Str255 s, const char* text)
{
    s[0] = UInt8(std::strlen(text));
    std::memcpy(s + 1, text, s[0]);
}

// The current document with the application's setups, in a known unit.
class DocumentSetup : public lv::test::SetupDocumentTest {
protected:
    // ApplySetupSizeText takes no unit, so the global must be set before the call; it keeps that
    // unit afterwards. The result is true when the size was applied and false when it was refused.
    Boolean type(SInt16 item, const char* text, SInt16 unit)
    {
        gSetupDialogUnit = unit;
        Str255 s;
        set_text(s, text);
        return ApplySetupSizeText(item, s);
    }
};

TEST_F(DocumentSetup, TypedValuesConvertFromEachUnit)
{
    // An inch is 72 points, so 1 inch gives 7200. Ten centimetres are 28346.46 hundredths and lose
    // the fraction; 2 picas are 24 points. Unit 9 is no known unit and gives 0, and 1e30 inches
    // stops at 2000000000, which still fits an SInt32.
    struct Case {
        double value;
        SInt16 unit;
        SInt32 hundredths;
    } cases[] = {
        { 1, kSetupUnitInches, 7200 }, { 10, kSetupUnitCentimeters, 28346 }, { 2, kSetupUnitPicas, 2400 },
        { 72.5, kSetupUnitPoints, 7250 }, { 72.5, kSetupUnitScreen, 7250 }, { 3, 9, 0 }, { 1e30, kSetupUnitInches, 2000000000 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SetupValueToHundredths(c.value, c.unit), c.hundredths) << c.value << " in unit " << c.unit;

    // Parsing stops at the first character that cannot continue the number, so a unit suffix or a
    // second decimal point ends it. Text without a leading number gives 0 rather than an error.
    struct Parse {
        const char* text;
        double value;
    } parses[] = { { "12.5", 12.5 }, { "12.5cm", 12.5 }, { "", 0 }, { "abc", 0 }, { ".25", 0.25 }, { "1.2.3", 1.2 } };
    for (const Parse& p : parses) {
        Str255 s;
        set_text(s, p.text);
        EXPECT_DOUBLE_EQ(lv::parse_setup_number(s), p.value) << p.text;
    }
    // The longest number a Str255 can hold, about 1e255, still fits a double. The conversion must
    // limit it before narrowing; an overflow could come out negative or zero.
    Str255 huge;
    std::memset(huge + 1, '9', 255);
    huge[0] = 255;
    EXPECT_GT(SetupValueToHundredths(lv::parse_setup_number(huge), kSetupUnitInches), 0);
}

TEST_F(DocumentSetup, TypedPageSizesApplyAboveTheMinimumAndShowBackFormatted)
{
    // A Rect lists top, left, bottom, right, so this is US Letter upright: 792 points high and 612
    // wide.
    gCurDocTemplate.overallBounds = gCurDocTemplate.businessBounds = { 0, 0, 792, 612 };
    EXPECT_FALSE(type(kSetupWidthItem, "0.5", kSetupUnitInches)) << "36 points is below the smallest page";
    EXPECT_EQ(gCurDocTemplate.overallBounds.right, 612);
    // Letters parse as 0, which falls under the minimum and is refused like any other size too
    // small.
    EXPECT_FALSE(type(kSetupWidthItem, "x", kSetupUnitInches));
    EXPECT_FALSE(type(kSetupDepthItem, "3", kSetupUnitInches)) << "a one-page document has no depth";

    // One inch is accepted where half an inch was not, so the least width lies above 36 points and
    // no higher than 72. The page and business bounds move together.
    ASSERT_TRUE(type(kSetupWidthItem, "1", kSetupUnitInches));
    EXPECT_EQ(gCurDocTemplate.overallBounds.right, 72);
    EXPECT_EQ(gCurDocTemplate.businessBounds.right, 72);
    Str255 w, h, d;
    lv::setup_size_field_texts(kSetupUnitInches, w, h, d);
    EXPECT_EQ(text_of(w), "1.00");
    EXPECT_EQ(text_of(h), "11.00");
    EXPECT_EQ(text_of(d), " -- NA -- ");

    // Typed in centimetres, shown back by 28 points a centimetre.
    ASSERT_TRUE(type(kSetupHeightItem, "10", kSetupUnitCentimeters));
    // 10 cm is 283.46 points, stored as 283. Shown back, 283 / 28 = 10.107 is cut to 10.10, and
    // the 72-point width gives 2.57.
    EXPECT_EQ(gCurDocTemplate.overallBounds.bottom, 283);
    Str255 label;
    lv::setup_size_label(kSetupUnitCentimeters, label);
    EXPECT_EQ(text_of(label), "2.57  X  10.10 cm");

    // A page beyond the largest size comes back within it.
    ASSERT_TRUE(type(kSetupWidthItem, "200", kSetupUnitInches));
    EXPECT_EQ(gCurDocTemplate.overallBounds.right, kMaximumPageExtent);
    // This is about 7.2 billion points, far beyond the 16-bit coordinates of a Rect, so the limit
    // has to act before the value is stored there.
    ASSERT_TRUE(type(kSetupWidthItem, "99999999", kSetupUnitInches));
    EXPECT_EQ(gCurDocTemplate.overallBounds.right, kMaximumPageExtent);
}

TEST_F(DocumentSetup, FoldUpSizesMoveTheTemplateAndThePage)
{
    ASSERT_TRUE(SetDocKind(kDocKindFoldUpBox));
    ConstructionDescription& c = gCurDocTemplate.foldUpDescription;
    c.foldUpWidth = 2;
    c.foldUpHeight = 4;
    c.foldUpDepth = 1;
    // The order matters: this derives the template bounds from the three sides, and the page is
    // then fitted to those bounds.
    ComputeFoldUpTemplateGeometry();
    FitPageToTemplateBounds();
    const Rect before = gCurDocTemplate.overallBounds;

    // A box's depth has a lower minimum than a flat page's width: 0.1 inch is refused, yet 0.2 is
    // taken, though 0.5 was too narrow for a page.
    EXPECT_FALSE(type(kSetupDepthItem, "0.1", kSetupUnitInches));
    EXPECT_FLOAT_EQ(c.foldUpDepth, 1);
    ASSERT_TRUE(type(kSetupDepthItem, "0.2", kSetupUnitInches));
    EXPECT_FLOAT_EQ(c.foldUpDepth, 0.2f);
    EXPECT_FALSE(EqualRect(&before, &gCurDocTemplate.overallBounds));
    EXPECT_TRUE(EqualRect(&gCurDocTemplate.overallBounds, &c.templateBounds)) << "the page follows the template";

    ASSERT_TRUE(type(kSetupWidthItem, "3", kSetupUnitInches));
    EXPECT_FLOAT_EQ(c.foldUpWidth, 3);
    Str255 w, h, d;
    lv::setup_size_field_texts(kSetupUnitInches, w, h, d);
    EXPECT_EQ(text_of(w), "3.00");
    EXPECT_EQ(text_of(h), "4.00");
    EXPECT_EQ(text_of(d), "0.20") << "a depth under an inch reads as typed, not as 1.00";
    c.foldUpWidth = 0.9f; // a narrow box: its width reads as the page's least
    // The geometry is not recomputed here, so the changed text shows that the fields read the
    // box's sides themselves.
    lv::setup_size_field_texts(kSetupUnitInches, w, h, d);
    EXPECT_EQ(text_of(w), "1.00");
}

// A box side typed so long that its page would stay past the largest page even with the
// box halved (a digit too many) is refused, as a too short one is: the box and its page
// stay as they were. One that halving brings within the page is taken, and the page limit
// halves the whole box once.
TEST_F(DocumentSetup, ABoxSideTooLongForTheLargestPageIsRefused)
{
    // Typing 70 halves every side once: 70 to 35, 4.3 to 2.15 and 1.7 to 0.85. At 50 the page fits
    // already and the other sides stay. A refused row expects the starting sides.
    struct Case {
        SInt16 item;
        const char* typed;
        bool applied;
        Float32 width, height, depth;
    } cases[] = {
        {kSetupWidthItem, "310", false, 3.1f, 4.3f, 1.7f},
        {kSetupWidthItem, "138888.88", false, 3.1f, 4.3f, 1.7f},
        {kSetupHeightItem, "250", false, 3.1f, 4.3f, 1.7f},
        {kSetupDepthItem, "130", false, 3.1f, 4.3f, 1.7f},
        {kSetupWidthItem, "70", true, 35, 2.15f, 0.85f},
        {kSetupWidthItem, "50", true, 50, 4.3f, 1.7f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        // Starting afresh keeps a box changed by one case from reaching the next.
        gCurDocTemplate = lv::builtin_doc_template();
        ASSERT_TRUE(SetDocKind(kDocKindFoldUpBox));
        ConstructionDescription& c = gCurDocTemplate.foldUpDescription;
        c.foldUpWidth = 3.1f;
        c.foldUpHeight = 4.3f;
        c.foldUpDepth = 1.7f;
        ComputeFoldUpTemplateGeometry();
        FitPageToTemplateBounds();
        const Rect before = gCurDocTemplate.overallBounds;
        EXPECT_EQ(bool(type(k.item, k.typed, kSetupUnitInches)), k.applied);
        EXPECT_FLOAT_EQ(c.foldUpWidth, k.width);
        EXPECT_FLOAT_EQ(c.foldUpHeight, k.height);
        EXPECT_FLOAT_EQ(c.foldUpDepth, k.depth);
        EXPECT_EQ(gCurDocTemplate.docSetupDocKind, kDocKindFoldUpBox);
        const Rect& page = gCurDocTemplate.overallBounds;
        EXPECT_LE(page.right - page.left, kMaximumPageExtent);
        EXPECT_LE(page.bottom - page.top, kMaximumPageExtent);
        EXPECT_TRUE(EqualRect(&page, &c.templateBounds)) << "the page is the template's";
        if (!k.applied) {
            EXPECT_TRUE(EqualRect(&page, &before));
        }
    }
}

// A box lacking its height and depth (a fold-up kind without a default setup) keeps the
// width typed and stays a box: the missing sides come from the page, which then follows
// the template.
TEST_F(DocumentSetup, AWidthTypedForABoxWithoutHeightOrDepthKeepsTheBox)
{
    gCurDocTemplate.overallBounds = gCurDocTemplate.businessBounds = { 0, 0, 792, 612 };
    ASSERT_TRUE(SetDocKind(kDocKindFoldUpBox));
    ConstructionDescription& c = gCurDocTemplate.foldUpDescription;
    // A side of zero counts as missing.
    c.foldUpWidth = c.foldUpHeight = c.foldUpDepth = 0;
    ASSERT_TRUE(type(kSetupWidthItem, "3.1", kSetupUnitInches));
    EXPECT_EQ(gCurDocTemplate.docSetupDocKind, kDocKindFoldUpBox);
    EXPECT_FLOAT_EQ(c.foldUpWidth, 3.1f);
    // The page is 792 points, or 11 inches, high when the sides are filled in, so a fifth is 2.2.
    // The depth is taken from the height too, as a fifth of the 8.5-inch width would be 1.7.
    EXPECT_FLOAT_EQ(c.foldUpHeight, 11.0f / 5) << "a fifth of the page's height";
    EXPECT_FLOAT_EQ(c.foldUpDepth, 11.0f / 5);
    EXPECT_TRUE(EqualRect(&gCurDocTemplate.overallBounds, &c.templateBounds));
    Str255 w, h, d;
    lv::setup_size_field_texts(kSetupUnitInches, w, h, d);
    EXPECT_EQ(text_of(w), "3.10") << "shown as typed, not as the float's 3.0999";
    EXPECT_EQ(text_of(h), "2.20");

    // Sides the box has are kept; one missing on a narrow page is at least an inch.
    DocTemplate narrow = gCurDocTemplate;
    // The page is now 72 points wide: a fifth of that inch is 0.2, which is raised to 1. The
    // negative width counts as missing, while the height already present stays 2.2.
    narrow.overallBounds = { 0, 0, 720, 72 };
    narrow.foldUpDescription.foldUpWidth = -1;
    lv::fill_missing_fold_up_sizes(narrow);
    EXPECT_FLOAT_EQ(narrow.foldUpDescription.foldUpWidth, 1);
    EXPECT_FLOAT_EQ(narrow.foldUpDescription.foldUpHeight, 11.0f / 5);
}

// Each template type the program makes shows its own item of the templates menu; the
// types it does not make show as no template.
TEST_F(DocumentSetup, TemplateTypesShowTheirMenuItems)
{
    MenuRef menu = GetMenu(kConstructionTemplatesMenuID);
    ASSERT_TRUE(menu);
    ASSERT_EQ(CountMenuItems(menu), 22);
    struct Case {
        SInt32 type;
        const char* item;
    } cases[] = { { 0, "None" }, { 100, "None" }, { 106, "None" }, { 1, "Fold-Up Box" }, { 12, "Gift Bag" },
        { 13, "Gift Bag with Winged Closure Flap" }, { 5, "None" }, { 107, "None" }, { -3, "None" } };
    // The type is first reduced to one the program makes, or to none, and only then turned into a
    // menu place.
    for (const Case& c : cases) {
        Str255 text;
        GetMenuItemText(menu, UInt16(lv::template_menu_item(lv::setup_valid_template_type(c.type))), text);
        EXPECT_EQ(text_of(text), c.item) << "type " << c.type;
    }
    // The places of the other types stay where the type numbers put them.
    for (SInt32 type = 2; type <= 16; ++type) {
        if (type == 12 || type == 13)
            continue;
        Str255 text;
        // Here the type goes straight to its menu place, without that reduction, so the places of
        // types not made can be seen to hold dividers.
        GetMenuItemText(menu, UInt16(lv::template_menu_item(type)), text);
        EXPECT_EQ(text_of(text), "-") << "type " << type;
    }
    DisposeMenu(menu);
}

TEST_F(DocumentSetup, PreviewPageIsCentredOrScaledToFit)
{
    const Rect frame = { 10, 20, 410, 320 }; // 300 wide, 400 high
    DocTemplate t = gCurDocTemplate;
    Rect page, art;

    // The page is 200 wide and 100 high, smaller than the frame, so it is not enlarged. The
    // margins are (300 - 200) / 2 = 50 and (400 - 100) / 2 = 150, and the business bounds keep
    // their offset within the page.
    t.overallBounds = { 0, 0, 100, 200 };
    t.businessBounds = { 10, 20, 90, 180 };
    lv::setup_preview_rects(frame, t, &page, &art);
    EXPECT_EQ(page.left, 20 + 50);
    EXPECT_EQ(page.top, 10 + 150);
    EXPECT_EQ(page.right - page.left, 200);
    EXPECT_EQ(art.left, page.left + 20);
    EXPECT_EQ(art.bottom, page.top + 90);

    // The width allows a scale of 300 / 612 = 0.490 and the height 400 / 792 = 0.505. The smaller
    // one wins, leaving equal margins above and below; the tolerance allows for whole-pixel edges.
    t.overallBounds = t.businessBounds = { 0, 0, 792, 612 };
    lv::setup_preview_rects(frame, t, &page, &art);
    EXPECT_EQ(page.right - page.left, 300) << "the width limits the scale";
    EXPECT_EQ(page.top - frame.top, frame.bottom - page.bottom);
    EXPECT_NEAR(double(page.right - page.left) / (page.bottom - page.top), 612.0 / 792, 0.01);
    EXPECT_TRUE(EqualRect(&page, &art));

    // An empty page has no extent from which to work out a scale.
    t.overallBounds = {};
    lv::setup_preview_rects(frame, t, &page, &art);
    EXPECT_FALSE(EmptyRect(&page)) << "an empty page shows the letter page";
}

}
