/*
 * Exercises the typesetting palette in both directions: a control's value becomes an attribute of
 * the selected text, and a text's settings become control values. The first test checks the scale
 * functions alone. The later ones make text objects in a document, drive the palette's actions and
 * read the results from the text storage, the object's record and the working globals. The
 * palette's window and globals outlive a single action, so the order of steps matters: select or
 * load a text first, then act, then read back. The last tests cover the palette window's placement
 * and the preview wells that follow the menus.
 */
#include "cocoa/CocoaServices.h"
#include "cocoa/FillSeriesControls.h"
#include "cocoa/TypesettingPalette.h"
#include "cocoa/TypesettingScales.h"
#include "cocoa/text/PlainFunctionBridge.h"
#include "cocoa/text/DistortionSettings.h"
#include "cocoa/text/ObjectTextBridge.h"
#include "cocoa/text/ZQTextContainer.h"
#include "cocoa/text/ZQTextStorage.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/SelectionQueries.h"
#include "panels/PanelServices.h"
#include "platform/core/PascalStrings.h"
#include "platform/toolbox/Menus.h"
#include "shell/window/MenuTables.h"
#include "styles/StyleRecord.h"
#include "support/DocumentFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace ts = lv::typesetting;
using lv::TypesettingControl;

// Supplies a document with text objects in it. The palette's actions take no object argument, so
// text_object has to leave its new object as the selected and current one.
class TypesettingPaletteTest : public lv::test::PathDocumentTest {
protected:
    // Makes a text in one font. A second call leaves the first object in the document but no
    // longer selected, which the loading test uses to load one text while another is selected.
    ObjectRecHandle text_object(std::u16string_view characters)
    {
        ObjectRecHandle h = make(kTextObject, { 0, 0, 100, 400 });
        ZQTextStorage* s = storage(h);
        s->replaceCharactersInRange({ 0, s->length() }, characters);
        // The length is read again here because the replacement above has changed it; the font
        // must cover the new characters.
        s->modifyAttributes({ 0, s->length() }, [](TextAttributes& a) { a.font = NSFont::named("Helvetica", 24); });
        // Clears the selection before activating the new object, so that a text made by an earlier
        // call does not receive the palette's changes too.
        SetAllObjectsSelected(false);
        (*h)->set_active(1);
        gCurObjectHandle = h;
        return h;
    }
    static ZQTextStorage* storage(ObjectRecHandle h) { return lv::text_storage((*h)->nsTextStorage); }
    // Reads the storage anew at each call, so an expectation sees the latest action. It looks at
    // the first character alone; a check of the whole text needs the run count as well. The text
    // must have at least one character.
    static const TextAttributes& first(ObjectRecHandle h) { return storage(h)->attributesAtIndex(0); }
};

// Each scale at its ends and in between, and back again where the palette loads it.
TEST(TypesettingScales, ControlValuesAndAttributesConvertBothWays)
{
    // One row of the conversion table. The captureless lambdas in the rows turn into these plain
    // function pointers, which lets functions of differing argument types, such as the top
    // margin's SInt32, share one signature.
    struct Case {
        const char* what;
        double (*to)(float);
        float (*back)(double);
        float slider;
        double attribute;
    };
    // Kern has a different scale on each side of zero: -100 gives -15, while 100 gives 35, so 50
    // gives 35 / 2 = 17.5. Leading is the slider's value negated. Paragraph spacing is 60 less the
    // slider (45 gives 15) and the top margin is 100 less the slider (95 gives 5), so moving those
    // two up makes the value smaller.
    const Case cases[] = {
        { "kern at the minimum", [](float v) { return ts::kern_from_slider(v); },
            [](double a) { return ts::slider_from_kern(a); }, -100, -15 },
        { "kern at the maximum", [](float v) { return ts::kern_from_slider(v); },
            [](double a) { return ts::slider_from_kern(a); }, 100, 35 },
        { "kern half way right", [](float v) { return ts::kern_from_slider(v); },
            [](double a) { return ts::slider_from_kern(a); }, 50, 17.5 },
        { "no kern", [](float v) { return ts::kern_from_slider(v); }, [](double a) { return ts::slider_from_kern(a); },
            0, 0 },
        { "expansion at the minimum (scale e^-1.5)", [](float v) { return ts::expansion_from_slider(v); },
            [](double a) { return ts::slider_from_expansion(a); }, -100, -1.5 },
        { "expansion at the maximum", [](float v) { return ts::expansion_from_slider(v); },
            [](double a) { return ts::slider_from_expansion(a); }, 100, 3.5 },
        { "leading", [](float v) { return ts::leading_from_slider(v); },
            [](double a) { return ts::slider_from_leading(a); }, -12, 12 },
        { "paragraph spacing", [](float v) { return ts::paragraph_spacing_from_slider(v); },
            [](double a) { return ts::slider_from_paragraph_spacing(a); }, 45, 15 },
        { "top margin", [](float v) { return double(ts::top_margin_from_slider(v)); },
            [](double a) { return ts::slider_from_top_margin(SInt32(a)); }, 95, 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(c.to(c.slider), c.attribute, 1e-9);
        // The tolerance is wider than the one above because the slider value comes back as a
        // float.
        EXPECT_NEAR(c.back(c.attribute), c.slider, 1e-4);
    }
    // The fraction is dropped, not rounded: 12.7 would round to 13.
    EXPECT_EQ(ts::leading_from_slider(-12.7f), 12) << "the leading slider counts whole points";

    // A slider value, the tightness t it stands for and the integer kept in the object's record.
    struct Tightness {
        float slider, t;
        SInt16 stored;
    };
    // The scale is twice as steep on the left: -50 gives 100, but 50 gives -50. The record keeps
    // hundredths, so 100 is stored as 10000. The way back must pick the side by the sign of the
    // stored number.
    for (const Tightness& c : { Tightness { -100, 200, 20000 }, Tightness { -50, 100, 10000 },
             Tightness { 50, -50, -5000 }, Tightness { 0, 0, 0 } }) {
        SCOPED_TRACE(c.slider);
        EXPECT_FLOAT_EQ(ts::tightness_from_slider(c.slider), c.t);
        EXPECT_EQ(ts::stored_tightness(c.t), c.stored);
        EXPECT_FLOAT_EQ(ts::slider_from_stored_tightness(c.stored), c.slider);
    }
    EXPECT_FLOAT_EQ(ts::tightness_in_points(100), 18.0f);
    // A million times 100 is far beyond a 16-bit integer, so the result stops at the type's
    // largest value. A plain conversion could turn a very loose setting into a tight one.
    EXPECT_EQ(ts::stored_tightness(1e6f), 32767) << "a stored tightness never wraps";

    // Heights from 40 to 100 are kept, both ends included; 30, 120 and the unset 0 show as 78.
    for (SInt16 stored : { 30, 120, 0 })
        EXPECT_EQ(ts::shown_small_caps_height(stored), 78) << stored;
    EXPECT_EQ(ts::shown_small_caps_height(40), 40);
    EXPECT_EQ(ts::shown_small_caps_height(100), 100);

    // Indexed by the palette's column, with the alignment constant as the value. The orders
    // differ: column 1 is centred, which is alignment 2, and column 3 is right, which is alignment
    // 1. Using a column directly as an alignment would swap them.
    const SInt32 alignments[] = { 0, 2, 3, 1 };
    for (SInt32 column = 0; column < 4; ++column) {
        EXPECT_EQ(ts::alignment_for_column(column), alignments[column]);
        EXPECT_EQ(ts::column_for_alignment(alignments[column]), column);
    }
    // This mapping has no way back: column 0 gives alignment 0, never 4, so choosing left in the
    // palette makes the alignment explicit.
    EXPECT_EQ(ts::column_for_alignment(4), 0) << "natural alignment shows as left";
}

// Moving each slider changes the selected text; the resets take the attributes away.
TEST_F(TypesettingPaletteTest, SlidersChangeTheSelectedTextAndResetsUndoThem)
{
    ObjectRecHandle h = text_object(u"Palette");
    lv::typesetting_slider_moved(TypesettingControl::letterSpacing, -100);
    ASSERT_TRUE(first(h).kern);
    EXPECT_DOUBLE_EQ(*first(h).kern, -15);
    EXPECT_EQ(lv::typesetting_field_text(TypesettingControl::letterSpacing), "-15");
    // A kern set on part of the text would split it into several runs, which the check of the
    // first character could not notice.
    EXPECT_EQ(storage(h)->attributedString().runCount(), 1u) << "the whole text";
    lv::typesetting_slider_moved(TypesettingControl::letterSpacing, 500);
    EXPECT_DOUBLE_EQ(*first(h).kern, 35) << "a value past the end is the end";
    // The attribute is optional, and absence differs from a stored zero. The reset has to remove
    // it, so a text that was reset equals one that never had spacing.
    lv::typesetting_reset_letter_spacing();
    EXPECT_FALSE(first(h).kern) << "no spacing removes the attribute";

    lv::typesetting_slider_moved(TypesettingControl::widthExpansion, 100);
    ASSERT_TRUE(first(h).expansion);
    EXPECT_DOUBLE_EQ(*first(h).expansion, 3.5);
    lv::typesetting_reset_width_expansion();
    EXPECT_FALSE(first(h).expansion);

    // The slider runs downwards from zero, so -10 stands for 10 points of line spacing. This also
    // creates the paragraph style, which the text did not have to begin with.
    lv::typesetting_slider_moved(TypesettingControl::leading, -10);
    ASSERT_TRUE(first(h).paragraphStyle);
    EXPECT_EQ(first(h).paragraphStyle->lineSpacing, 10);
    // 60 - 50 = 10. The value goes into the style that the leading made.
    lv::typesetting_slider_moved(TypesettingControl::paragraphSpacing, 50);
    EXPECT_EQ(first(h).paragraphStyle->paragraphSpacing, 10);
    lv::typesetting_alignment_column_chosen(3);
    EXPECT_EQ(first(h).paragraphStyle->alignment, NSRightTextAlignment);
    // Brings the other two settings back to zero (60 - 60 = 0 for the paragraph spacing), so that
    // the alignment is all that can keep the paragraph style alive. If left counted as the
    // default, the style would be dropped here and the next assertion would fail.
    lv::typesetting_slider_moved(TypesettingControl::leading, 0);
    lv::typesetting_slider_moved(TypesettingControl::paragraphSpacing, 60);
    lv::typesetting_alignment_column_chosen(0);
    ASSERT_TRUE(first(h).paragraphStyle) << "left is not the default (natural) alignment";
    EXPECT_EQ(first(h).paragraphStyle->alignment, NSLeftTextAlignment);

    // The two caps flags exclude each other: choosing one column must clear the flag of the other,
    // so both are checked after each choice.
    lv::typesetting_caps_column_chosen(1);
    EXPECT_TRUE((*h)->smallCaps());
    EXPECT_FALSE((*h)->allCaps());
    lv::typesetting_caps_column_chosen(2);
    EXPECT_TRUE((*h)->allCaps());
    EXPECT_FALSE((*h)->smallCaps());
    // Lies within 40 to 100, so it is stored as it is. The height can be set while all caps is in
    // force.
    lv::typesetting_slider_moved(TypesettingControl::smallCapsHeight, 60);
    EXPECT_EQ((*h)->zqExtraInfo.smallCapsHeightPerCent, 60);
    // Column 0 is neither kind of caps, so it must clear both flags.
    lv::typesetting_caps_column_chosen(0);
    EXPECT_FALSE((*h)->allCaps() || (*h)->smallCaps());
}

// The container settings reach the active text and the text system's working values; the
// top margin field shows the margin now in force, not the one before.
TEST_F(TypesettingPaletteTest, ContainerSettingsAndTheirReset)
{
    ObjectRecHandle h = text_object(u"Flow");
    // 100 - 70 = 30. The object's record, the global that the text system works with and the
    // palette's field have to agree after one move.
    lv::typesetting_slider_moved(TypesettingControl::topMargin, 70);
    EXPECT_EQ((*h)->topMarginInContainer(), 30);
    EXPECT_EQ(gContainerTopMargin, 30);
    EXPECT_EQ(lv::typesetting_field_text(TypesettingControl::topMargin), "30");
    // A second, different value is needed to catch a field filled in before the margin is updated:
    // it would still read 30 here instead of 40.
    lv::typesetting_slider_moved(TypesettingControl::topMargin, 60);
    EXPECT_EQ(gContainerTopMargin, 40);
    EXPECT_EQ(lv::typesetting_field_text(TypesettingControl::topMargin), "40");

    lv::typesetting_slider_moved(TypesettingControl::linePadding, 12);
    EXPECT_EQ((*h)->lineFragmentPadding, 12);
    EXPECT_FLOAT_EQ(gContainerLinePadding, 12);
    // The slider's -50 becomes a tightness of 100, stored as 10000, while the working value is in
    // points: 18 for a tightness of 100.
    lv::typesetting_slider_moved(TypesettingControl::lineTightness, -50);
    EXPECT_EQ((*h)->adjustedLineTightness, 10000);
    EXPECT_FLOAT_EQ(lv::container_line_tightness(), 18.0f);

    lv::typesetting_reset_container_settings();
    // Padding and top margin go back to 5 rather than to zero. Both were moved away from 5 above,
    // so a reset that did nothing would fail.
    EXPECT_EQ((*h)->lineFragmentPadding, 5);
    EXPECT_EQ((*h)->topMarginInContainer(), 5);
    EXPECT_EQ((*h)->adjustedLineTightness, 0);
    EXPECT_FLOAT_EQ(lv::container_line_tightness(), 0);
}

// Loading the palette from a text shows what the text holds and changes no text; a small
// caps height out of range shows 78 and is written back.
TEST_F(TypesettingPaletteTest, LoadingFromATextShowsItsSettings)
{
    ObjectRecHandle h = text_object(u"Loaded");
    // The attributes are written straight into the storage, not through the palette, so that the
    // values shown later can come from nothing but the load.
    storage(h)->modifyAttributes({ 0, storage(h)->length() }, [](TextAttributes& a) {
        a.kern = 17.5;
        a.expansion = -1.5;
        NSParagraphStyle style;
        style.lineSpacing = 8;
        style.alignment = NSCenterTextAlignment;
        a.paragraphStyle = style;
    });
    (*h)->set_allCaps(1);
    (*h)->zqExtraInfo.smallCapsHeightPerCent = 120;
    (*h)->adjustedLineTightness = -5000;
    (*h)->lineFragmentPadding = 9;
    (*h)->set_topMarginInContainer(25);
    // Taken after the setup and before the load, for the comparison that shows the text unchanged.
    const NSAttributedString before = storage(h)->attributedString();

    // Made last, so this is the selected text while h gets loaded. It shows that the load follows
    // its argument and that setting the controls does not write their values into the selection.
    ObjectRecHandle other = text_object(u"Other");
    SyncTypesettingPaletteToObject(h);
    EXPECT_FALSE(lv::typesetting_palette_is_empty());
    // 17.5 of a maximum 35 is half way right, hence 50; the expansion of -1.5 is the scale's left
    // end, hence -100.
    EXPECT_FLOAT_EQ(lv::typesetting_slider_value(TypesettingControl::letterSpacing), 50);
    EXPECT_FLOAT_EQ(lv::typesetting_slider_value(TypesettingControl::widthExpansion), -100);
    EXPECT_FLOAT_EQ(lv::typesetting_slider_value(TypesettingControl::leading), -8);
    EXPECT_EQ(lv::typesetting_field_text(TypesettingControl::leading), "8");
    EXPECT_EQ(lv::typesetting_alignment_column(), 1);
    EXPECT_EQ(lv::typesetting_caps_column(), 2);
    // The stored 120 is above 100, so the palette's 78 replaces it in the record. This is the one
    // setting of h that the test expects the load to alter.
    EXPECT_EQ((*h)->zqExtraInfo.smallCapsHeightPerCent, 78);
    // -5000 is a tightness of -50, which lies on the scale's right side and so gives 50.
    EXPECT_FLOAT_EQ(lv::typesetting_slider_value(TypesettingControl::lineTightness), 50);
    EXPECT_FLOAT_EQ(lv::typesetting_slider_value(TypesettingControl::linePadding), 9);
    EXPECT_FLOAT_EQ(lv::typesetting_slider_value(TypesettingControl::topMargin), 75);
    EXPECT_EQ(lv::typesetting_field_text(TypesettingControl::topMargin), "25");
    // The container's working values now belong to the loaded text, although the other one is
    // selected.
    EXPECT_EQ(gContainerTextObject, h);
    EXPECT_TRUE(storage(h)->attributedString() == before) << "loading changes no text";
    EXPECT_FALSE(first(other).kern) << "nor the selected one";
    EXPECT_EQ((*other)->adjustedLineTightness, 0);

    // A kern over part of the text loads raw, as the first run holds it.
    storage(h)->modifyAttributes({ 0, 1 }, [](TextAttributes& a) { a.kern = 3; });
    // The first character now has a kern of 3 and the rest keeps 17.5. Put through the scale, 3
    // would show as about 8.6; with mixed runs the slider takes the number itself.
    SyncTypesettingPaletteToObject(h);
    EXPECT_FLOAT_EQ(lv::typesetting_slider_value(TypesettingControl::letterSpacing), 3);
}

// The fill-series rows turn a series on, change its unit and numbers; values past the
// series' ranges are shown and not stored.
TEST_F(TypesettingPaletteTest, FillSeriesAndLetterShapeControls)
{
    using lv::TypesettingChoice;
    ObjectRecHandle h = text_object(u"Series");
    TextObjectData* t = lv::text_data(h);
    ASSERT_TRUE(t);
    // The stored type combines two choices, the series and its unit. Series 1 with the letter unit
    // gives type 1.
    lv::typesetting_choice_made(TypesettingChoice::series, 1);
    EXPECT_EQ(t->style.useFillSeriesSpec(), 1);
    EXPECT_EQ(t->style.fillSeriesType, 1) << "colours by letter";
    lv::typesetting_choice_made(TypesettingChoice::unit, 1);
    EXPECT_EQ(t->style.fillSeriesType, 2) << "colours by word";
    // Changing the series keeps the unit: the text was coloured by word (2), so it now gets images
    // by word (5) and not by letter.
    lv::typesetting_choice_made(TypesettingChoice::series, 2);
    EXPECT_EQ(t->style.fillSeriesType, 5) << "images by word";
    EXPECT_EQ(lv::typesetting_choice(TypesettingChoice::series), 2);
    // A refused kind reports false and leaves the type as it was.
    EXPECT_FALSE(lv::choose_fill_series_kind(7)) << "no eighth kind";
    EXPECT_EQ(t->style.fillSeriesType, 5);

    // A value to enter, with whether it should reach the text's record or merely appear in the
    // field.
    struct Numbers {
        TypesettingControl control;
        float value;
        bool stored;
    };
    // The rows sit at the edges of the ranges: a length of 1 or 16 is refused, a start of 0 is
    // refused while 1 is taken, and an offset may be 15 but not 16.
    for (const Numbers& c : { Numbers { TypesettingControl::fillSeriesLength, 1, false },
             Numbers { TypesettingControl::fillSeriesLength, 16, false },
             Numbers { TypesettingControl::fillSeriesLength, 7, true },
             Numbers { TypesettingControl::fillSeriesStart, 0, false },
             Numbers { TypesettingControl::fillSeriesStart, 1, true },
             Numbers { TypesettingControl::fillSeriesOffset, 16, false },
             Numbers { TypesettingControl::fillSeriesOffset, 15, true } }) {
        SCOPED_TRACE(c.value);
        // Read before the move, because a refused value must leave exactly these numbers in place.
        // Each row builds on what the earlier ones stored.
        const unsigned count = t->fillSeriesCount();
        const unsigned start = t->style.fillSeriesStartPos(), offset = t->style.fillSeriesOffset();
        lv::typesetting_slider_moved(c.control, c.value);
        EXPECT_EQ(lv::typesetting_field_text(c.control), std::to_string(int(c.value))) << "the value shows";
        // The start is shown counting from 1 and stored counting from 0, so 1 is added before
        // comparing: entering 1 stores position 0 and compares as 1.
        const unsigned now = c.control == TypesettingControl::fillSeriesLength ? t->fillSeriesCount()
            : c.control == TypesettingControl::fillSeriesStart                 ? t->style.fillSeriesStartPos() + 1
                                                                               : t->style.fillSeriesOffset();
        const unsigned was = c.control == TypesettingControl::fillSeriesLength ? count
            : c.control == TypesettingControl::fillSeriesStart                 ? start + 1
                                                                               : offset;
        EXPECT_EQ(now, c.stored ? unsigned(c.value) : was);
    }
    // The loop left a length of 7 and an offset of 15, so the reset has something to undo. The
    // length goes back to 15, not to zero.
    lv::typesetting_reset_fill_series();
    EXPECT_EQ(t->fillSeriesCount(), 15u);
    EXPECT_EQ(t->style.fillSeriesStartPos(), 0u);
    EXPECT_EQ(t->style.fillSeriesOffset(), 0u);
    lv::typesetting_choice_made(TypesettingChoice::series, 0);
    EXPECT_EQ(t->style.useFillSeriesSpec(), 0);

    // The level's reset gives 70. Level and start must reach both the object's record and the
    // distortion settings in use.
    lv::typesetting_reset_letter_shape_level();
    lv::typesetting_slider_moved(TypesettingControl::letterShapeStart, 12);
    EXPECT_EQ((*h)->zqExtraInfo.wackyLevelSetting, 70);
    EXPECT_EQ((*h)->zqExtraInfo.wackyOffsetSetting, 12);
    EXPECT_EQ(gDistortionSettings.level, 70);
    EXPECT_EQ(gDistortionSettings.offset, 12);

    // Letters overlapping front to back: filling by letter again gives back to front.
    t->frontToBack = 1;
    // Fill-by and overlap are coupled, so each choice is checked through the other control as
    // well. Filling by letter clears both the front-to-back field and the 0x8000 flag, and the
    // overlap control then reads 1.
    lv::typesetting_choice_made(TypesettingChoice::fillBy, 0);
    EXPECT_EQ(t->frontToBack, 0);
    EXPECT_EQ(t->textFlags & 0x8000, 0);
    EXPECT_EQ(lv::typesetting_choice(TypesettingChoice::overlap), 1);
    // The reverse direction: fusing raises the flag, and the fill-by control moves from 0 to 1
    // without having been touched.
    lv::typesetting_choice_made(TypesettingChoice::overlap, 0);
    EXPECT_NE(t->textFlags & 0x8000, 0) << "fused";
    EXPECT_EQ(lv::typesetting_choice(TypesettingChoice::fillBy), 1);
    lv::typesetting_choice_made(TypesettingChoice::hyphenation, 2);
    EXPECT_EQ((*h)->hyphenationRadioSetting(), 2u);

    struct Shape {
        UInt16 id;
        SInt16 item;
    };
    // The menu item is one more than the shape's number above 1000, since item 1 stands for no
    // shape: 1005 gives item 6 and 0 gives item 1.
    for (const Shape& c : { Shape { 1005, 6 }, Shape { 0, 1 } }) {
        (*h)->zqExtraInfo.staticWackyResID = c.id;
        SyncTypesettingPaletteToObject(h);
        EXPECT_EQ(gDistortionSettings.menuItem, c.item) << c.id;
    }
    // Written into the record directly, so the load itself has to add the 1 between a stored
    // position and a shown start.
    t->style.set_fillSeriesStartPos(4);
    SyncTypesettingPaletteToObject(h);
    EXPECT_FLOAT_EQ(lv::typesetting_slider_value(TypesettingControl::fillSeriesStart), 5)
        << "a stored start position loads as the start index it stands for";
}

// The palette window exists once made; its controls drive the same actions.
TEST_F(TypesettingPaletteTest, PaletteWindowIsAFloater)
{
    // An earlier test may already have made the palette; the call then has to hand back that same
    // window, and the checks hold either way.
    WindowRef w = lv::make_typesetting_palette();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(lv::make_typesetting_palette(), w) << "one palette";
    EXPECT_EQ(lv::typesetting_palette_window(), w);
}

// Text > Typesetting Palette opens the palette the first time below the document
// window's title and menu bars, and beside the tool palette's column, so that the menus
// stay in reach; moved by the user, it opens again where it was left.
TEST_F(TypesettingPaletteTest, ThePaletteFirstOpensBelowTheDocumentsMenuBarThenWhereItWasLeft)
{
    StartCocoaLayer();
    WindowRef w = lv::typesetting_palette_window();
    ASSERT_TRUE(w);
    // A Rect lists top, left, bottom, right, so the document's content begins 99 pixels down and
    // leaves room above it for its title and menu bars.
    Rect content { 99, 0, 790, 1000 };
    WindowRef document = nullptr;
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardDocumentAttributes, &content, &document), noErr);
    ShowWindow(document);
    // The control block is pointed at the test's own window so that the palette has a document to
    // be placed against; the old reference goes back at the end.
    const auto saved = gCurDocControlBlock->wWindow;
    gCurDocControlBlock->wWindow = { lv::window_reference(document) };
    ToggleCocoaTextAttributesPanel(false);
    ASSERT_TRUE(IsWindowVisible(w));
    Rect frame {};
    // The structure region includes the palette's own title bar, so its top edge is the highest
    // part that could cover the menus.
    GetWindowBounds(w, kWindowStructureRgn, &frame);
    EXPECT_GE(frame.top, content.top) << "the palette covers the document's title or menu bar";
    // The calls alternate between showing and hiding. This one closes the palette, the move
    // happens while it is closed, and the next one opens it again; a repeated first placement
    // would lose the position 260, 120.
    ToggleCocoaTextAttributesPanel(false);
    ASSERT_EQ(MoveWindowStructure(w, 260, 120), noErr);
    ToggleCocoaTextAttributesPanel(false);
    GetWindowBounds(w, kWindowStructureRgn, &frame);
    EXPECT_EQ(frame.left, 260);
    EXPECT_EQ(frame.top, 120);
    // Closes the palette again, since it stays in existence for the tests that follow.
    ToggleCocoaTextAttributesPanel(false);
    // Comes before the disposal, so that the control block does not refer to a window that is
    // gone.
    gCurDocControlBlock->wWindow = saved;
    DisposeWindow(document);
}

// The kind and letter-shape preview wells show the choice in effect, follow the pointer
// through their menus (told apart by title, in any case) without changing the text, and
// a choice from their menus applies to the selected text.
TEST_F(TypesettingPaletteTest, PreviewWellsShowTheChoiceAndFollowTheirMenus)
{
    ASSERT_NE(lv::make_typesetting_palette(), nullptr);
    ControlRef kind = lv::typesetting_kind_display(), shape = lv::typesetting_shape_display();
    ASSERT_TRUE(kind && shape);
    // The palette outlives each test; a plain text selected shows the wells' "none" items.
    ObjectRecHandle h = text_object(u"Vane");
    // Loads the new text explicitly, so that the indexes below do not depend on what an earlier
    // test left in the wells.
    SyncTypesettingPaletteToObject(h);
    EXPECT_EQ(lv::preview_well_index(kind), 3) << "No Series";
    EXPECT_EQ(lv::preview_well_index(shape), 10) << "No Effect";
    lv::typesetting_fill_series_kind_chosen(5);
    EXPECT_EQ(lv::text_data(h)->style.fillSeriesType, 5) << "images by word";
    // The well's index is 3 plus the kind, 3 + 5 = 8; for shapes the base is 10.
    EXPECT_EQ(lv::preview_well_index(kind), 8);

    // The program's menu globals are replaced by menus made here and put back at the end.
    const MenuRef savedSeries = gFillSeriesMenu, savedShapes = gLetterShapeMenu;
    auto menu = [](MenuID id, const char* title) {
        Str255 t{};
        lv::set_pstring(t, title);
        return NewMenu(id, t);
    };
    gFillSeriesMenu = menu(147, "Fill Series");
    gLetterShapeMenu = menu(141, "Letter Shape");
    // One menu has another ID and other letter case but the series menu's title, so it must be
    // recognised; the other has an unrelated title and must be ignored.
    MenuRef same = menu(1470, "FILL SERIES"), text = menu(1440, "Text");
    // Each step gives a menu item and the indexes both wells should show afterwards. Wells keep
    // their picture when the other menu is tracked, so the steps depend on their order. Item 2 of
    // the series menu is kind 1 and shows 3 + 1 = 4; item 7 is kind 6 and shows 9; item 3 of the
    // shape menu is shape 2 and shows 12. Item 0, no item, changes nothing.
    struct Step {
        MenuRef menu;
        SInt16 item;
        SInt32 kindShown, shapeShown;
    } steps[] = {
        { gFillSeriesMenu, 2, 4, 10 }, { gLetterShapeMenu, 3, 4, 12 }, { same, 7, 9, 12 }, { text, 5, 9, 12 },
        { gFillSeriesMenu, 0, 9, 12 },
    };
    for (const Step& st : steps) {
        EXPECT_EQ(ShowCocoaMenuItemPreview(st.menu, st.item), 0);
        EXPECT_EQ(lv::preview_well_index(kind), st.kindShown) << st.item;
        EXPECT_EQ(lv::preview_well_index(shape), st.shapeShown) << st.item;
    }
    EXPECT_EQ(lv::text_data(h)->style.fillSeriesType, 5) << "the pointer only previews";
    // The well was left previewing kind 6, yet the control still holds the kind in effect.
    EXPECT_EQ(lv::fill_series_controls().kind, 5);
    // An unknown kind stores nothing but still refreshes the well, which ends the preview at 9 and
    // returns to 3 + 5 = 8.
    lv::typesetting_fill_series_kind_chosen(9);
    EXPECT_EQ(lv::text_data(h)->style.fillSeriesType, 5) << "no such kind";
    EXPECT_EQ(lv::preview_well_index(kind), 8) << "back to the kind in effect";

    // Shape 2 is stored as 1000 + 2 and shown at 10 + 2.
    lv::typesetting_letter_shape_chosen(2);
    EXPECT_EQ((*h)->zqExtraInfo.staticWackyResID, 1002) << "Bounce, as the Text menu chooses it";
    EXPECT_EQ(lv::preview_well_index(shape), 12);
    for (MenuRef m : { gFillSeriesMenu, gLetterShapeMenu, same, text })
        DisposeMenu(m);
    // The globals still name menus that have just been disposed of, so they need their earlier
    // handles back before other code reads them.
    gFillSeriesMenu = savedSeries;
    gLetterShapeMenu = savedShapes;
}

} // namespace
