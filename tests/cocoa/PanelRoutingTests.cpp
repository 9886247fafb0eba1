// The panels around text, and where what a user does in them goes: the typesetting
// palette into the editor's selection while the editor is open (and into the selected text
// otherwise, to the same attributes); a colour from the colour panel by its target into
// the editor's selection, a fill-series well or the style; the progress panel stepping and
// cancelled; and the font panel refusing choices under a modal dialog.
#include "cocoa/ColorPanelBridge.h"
#include "cocoa/CocoaController.h"
#include "cocoa/FillSeriesControls.h"
#include "cocoa/FontPanelClasses.h"
#include "cocoa/ProgressPanel.h"
#include "cocoa/TextEditorWindow.h"
#include "cocoa/TypesettingPalette.h"
#include "cocoa/ZQTextView.h"
#include "cocoa/text/ObjectTextBridge.h"
#include "cocoa/text/PlainFunctionBridge.h"
#include "cocoa/text/ZQTextStorage.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/SelectionQueries.h"
#include "platform/toolbox/ColorPanel.h"
#include "platform/toolbox/FontChooser.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/ProgressPanel.h"
#include "styles/StyleRecord.h"
#include "support/DocumentFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using lv::TypesettingControl;

class PanelRoutingTest : public lv::test::PathDocumentTest {
protected:
    ObjectRecHandle text_object(std::u16string_view characters, Rect r = { 40, 60, 140, 360 })
    {
        ObjectRecHandle h = make(kTextObject, r, true);
        ZQTextStorage* s = storage(h);
        TextAttributes a;
        a.font = NSFont::named("DejaVu Sans", 24);
        s->setAttributedString(NSAttributedString(std::u16string(characters), a));
        gCurObjectHandle = h;
        return h;
    }
    static ZQTextStorage* storage(ObjectRecHandle h) { return lv::text_storage((*h)->nsTextStorage); }
    static void select_only(ObjectRecHandle h)
    {
        SetAllObjectsSelected(false);
        (*h)->set_active(1);
        gCurObjectHandle = h;
    }
    // The palette shown, as the Text menu shows it.
    static void show_palette()
    {
        WindowRef w = lv::make_typesetting_palette();
        ASSERT_TRUE(w);
        ShowWindow(w);
    }
};

struct AttributeCase {
    const char* what;
    TypesettingControl control;
    float value;
    bool paragraph;
};
const AttributeCase kAttributeCases[] = {
    { "letter spacing", TypesettingControl::letterSpacing, 60, false },
    { "width expansion", TypesettingControl::widthExpansion, -40, false },
    { "leading", TypesettingControl::leading, -8, true },
    { "paragraph spacing", TypesettingControl::paragraphSpacing, 30, true },
};

// While the editor is open the palette changes the editor's selection, not the object's
// own text, which only takes the change when the editor writes it back; with the editor
// closed a selected text takes each change over its whole text, and both end alike.
TEST_F(PanelRoutingTest, ThePaletteEditsTheEditorsSelectionAndASelectedTextAlike)
{
    for (const AttributeCase& c : kAttributeCases) {
        SCOPED_TRACE(c.what);
        ObjectRecHandle edited = text_object(u"Edited");
        ASSERT_EQ(ShowCocoaTextEditorForObject(edited, nullptr, true), noErr);
        ZQTextStorage* editor = lv::cocoa_text_editor_text();
        ASSERT_TRUE(editor);
        const TextAttributes before = storage(edited)->attributesAtIndex(0);
        lv::typesetting_slider_moved(c.control, c.value);
        const TextAttributes inEditor = editor->attributesAtIndex(0);
        EXPECT_FALSE(inEditor == before) << "the editor's selection changed";
        EXPECT_TRUE(storage(edited)->attributesAtIndex(0) == before) << "the object waits for the editor";
        HideTextEditingWindow();

        ObjectRecHandle selected = text_object(u"Picked", { 200, 60, 300, 360 });
        select_only(selected);
        lv::typesetting_slider_moved(c.control, 0); // back to the start, then the same move
        lv::typesetting_slider_moved(c.control, c.value);
        const TextAttributes onObject = storage(selected)->attributesAtIndex(0);
        EXPECT_EQ(onObject.kern, inEditor.kern);
        EXPECT_EQ(onObject.expansion, inEditor.expansion);
        EXPECT_TRUE(onObject.paragraphStyle == inEditor.paragraphStyle);
        lv::typesetting_slider_moved(c.control, 0);
    }
}

// A character change covers the selection only; a paragraph change every paragraph the
// selection touches; at a caret a character change becomes the typing attributes.
TEST_F(PanelRoutingTest, EditorChangesCoverTheSelectionOrItsParagraphs)
{
    ObjectRecHandle h = text_object(u"one\ntwo\nthree");
    ASSERT_EQ(ShowCocoaTextEditorForObject(h, nullptr, false), noErr);
    ZQTextView* view = lv::cocoa_text_view();
    ZQTextStorage* text = lv::cocoa_text_editor_text();
    ASSERT_TRUE(view && text);
    view->setSelectedRange({ 5, 1 }); // the "w" of "two"
    lv::typesetting_slider_moved(TypesettingControl::letterSpacing, 100);
    EXPECT_FALSE(text->attributesAtIndex(4).kern) << "t before the selection";
    EXPECT_TRUE(text->attributesAtIndex(5).kern) << "the selected w";
    EXPECT_FALSE(text->attributesAtIndex(6).kern) << "o after the selection";
    lv::typesetting_slider_moved(TypesettingControl::leading, -10);
    EXPECT_FALSE(text->attributesAtIndex(2).paragraphStyle) << "the first paragraph";
    for (UInt32 i : { 4u, 5u, 7u })
        EXPECT_TRUE(text->attributesAtIndex(i).paragraphStyle) << i << " in the second paragraph";
    EXPECT_FALSE(text->attributesAtIndex(9).paragraphStyle) << "the third paragraph";
    view->setSelectedRange({ 13, 0 });
    lv::typesetting_slider_moved(TypesettingControl::widthExpansion, 50);
    EXPECT_TRUE(view->typingAttributes().expansion) << "typing at the caret takes the width";
    EXPECT_FALSE(text->attributesAtIndex(12).expansion);
    HideTextEditingWindow();
}

// Each target takes a picked colour to its own slot, and to no other.
TEST_F(PanelRoutingTest, APickedColourGoesWhereTheTargetSays)
{
    const RGBColor picked { 40000, 10000, 20000 };
    enum class Slot { editor, well, none };
    struct Case {
        const char* what;
        UInt32 target;
        bool editorOpen;
        SInt32 well;
        Slot slot;
    };
    const Case cases[] = {
        { "the editor's selection", kColorPanelTargetTextEditor, true, -1, Slot::editor },
        { "target 1 with the editor closed", kColorPanelTargetTextEditor, false, -1, Slot::none },
        { "a fill-series well", kColorPanelTargetStyle, false, 3, Slot::well },
        { "the visualizer", kColorPanelTargetVisualizer, false, 3, Slot::none },
        { "nothing", kColorPanelTargetNothing, false, 3, Slot::none },
        { "a caller's own target", 5, false, 3, Slot::none },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectRecHandle h = text_object(u"Colour");
        select_only(h);
        lv::text_data(h)->style.set_useFillSeriesSpec(1);
        show_palette();
        SyncTypesettingPaletteToObject(h);
        if (c.well >= 0)
            lv::typesetting_color_well_clicked(c.well);
        else
            lv::typesetting_deactivate_color_well();
        if (c.editorOpen) {
            ASSERT_EQ(ShowCocoaTextEditorForObject(h, nullptr, true), noErr);
        }
        const StyleRecord styleBefore = lv::text_data(h)->style;
        const RGBColor swatch3 = lv::text_data(h)->fillSeriesSwatches[3].rgb;
        gColorPanelTarget = c.target;
        NSColorPanel::sharedColorPanel().setChangeHandler(ChangeColorViaNotification);
        NSColorPanel::sharedColorPanel().userChoseColor(picked);

        ZQTextStorage* editor = lv::cocoa_text_editor_text();
        const bool editorColoured = editor && editor->length() && editor->attributesAtIndex(0).foregroundColor
            && editor->attributesAtIndex(0).foregroundColor->red == picked.red / 65535.0;
        EXPECT_EQ(editorColoured, c.slot == Slot::editor);
        const RGBColor now3 = lv::text_data(h)->fillSeriesSwatches[3].rgb;
        EXPECT_EQ(std::memcmp(&now3, &picked, sizeof picked) == 0, c.slot == Slot::well);
        if (c.slot != Slot::well) {
            EXPECT_EQ(std::memcmp(&now3, &swatch3, sizeof swatch3), 0);
        }
        if (c.slot == Slot::well) {
            EXPECT_TRUE(lv::text_data(h)->style.useFillSeriesSpec()) << "the series is on";
            EXPECT_GT(lv::text_data(h)->fillSeriesCount(), 3u);
            EXPECT_EQ(lv::typesetting_color_well_color(3).green, picked.green) << "the well shows it";
        }
        if (c.slot == Slot::editor) {
            EXPECT_FALSE(lv::text_data(h)->style.useFillSeriesSpec()) << "the letters' colour shows";
        }
        {
            StyleRecord styleNow = lv::text_data(h)->style;
            styleNow.fillSeriesType = styleBefore.fillSeriesType;
            styleNow.word152 = styleBefore.word152;
            EXPECT_EQ(std::memcmp(&styleNow, &styleBefore, sizeof styleBefore), 0) << "the style is untouched";
        }
        if (c.editorOpen)
            HideTextEditingWindow();
        lv::typesetting_deactivate_color_well();
    }
}

// A series well is only the panel's target while the palette shows colours: hidden, or
// showing an image series, the colour goes to the active object.
TEST_F(PanelRoutingTest, AWellTakesColoursOnlyWhileThePaletteShowsColours)
{
    ObjectRecHandle h = text_object(u"Wells");
    select_only(h);
    show_palette();
    lv::typesetting_color_well_clicked(7);
    SInt32 well = -1;
    EXPECT_TRUE(colorChangeIsForFillSeries(&well));
    EXPECT_EQ(well, 7);
    EXPECT_TRUE(NSColorPanel::sharedColorPanel().isVisible()) << "a click on a well shows the panel";
    lv::typesetting_choice_made(lv::TypesettingChoice::series, 2);
    EXPECT_FALSE(colorChangeIsForFillSeries(&well)) << "an image series";
    lv::typesetting_choice_made(lv::TypesettingChoice::series, 1);
    EXPECT_TRUE(colorChangeIsForFillSeries(&well));
    HideWindow(lv::typesetting_palette_window());
    EXPECT_FALSE(colorChangeIsForFillSeries(&well)) << "the palette hidden";
    ShowColorPanelForWorkshop();
    EXPECT_FALSE(fillSeriesColorWellIsActive(&well)) << "a workshop colour takes the panel back";
    const RGBColor black { 0, 0, 0 };
    EXPECT_FALSE(applyFillSeriesColorChange(nullptr, &black, 1, 0)) << "no text";
}

// The stepping object shows the share done, then counts the step.
TEST(ProgressPanel, AdvancingShowsTheShareDoneBeforeTheStep)
{
    lv::test::reset_program_state();
    ZQXProgress progress;
    progress.showProgress();
    ZQXProgressAction action(&progress, 4);
    std::vector<double> shown;
    for (int i = 0; i < 4; ++i) {
        action.advanceProgress();
        shown.push_back(progress.progressPanel()->doubleValue());
    }
    EXPECT_EQ(shown, (std::vector<double> { 0.0, 0.25, 0.5, 0.75 }));
    ZQXProgressAction none(&progress, 0);
    none.advanceProgress();
    EXPECT_EQ(progress.progressPanel()->doubleValue(), 0.0) << "no steps in all shows nothing done";
}

// The Help menu's check steps in tenths to 1.0 and closes; Cancel stops it where it is.
TEST(ProgressPanel, TheCheckStepsInTenthsAndCancelStopsIt)
{
    lv::test::reset_program_state();
    lv::set_progress_test_pause(0);
    std::vector<double> values;
    std::string title, activity;
    lv::set_progress_test_step_hook([&](int) {
        NSProgressPanel* panel = lv::shown_progress_panel();
        ASSERT_TRUE(panel);
        values.push_back(panel->doubleValue());
        title = panel->title();
        activity = panel->activity();
    });
    EXPECT_EQ(RunProgressTest(), 10);
    ASSERT_EQ(values.size(), 10u);
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR(values[i], 0.1 * double(i + 1), 1e-9);
    EXPECT_EQ(title, "Progress Title Test");
    EXPECT_EQ(activity, "Progress Activity Test");
    EXPECT_EQ(lv::shown_progress_panel(), nullptr) << "closed at the end";

    values.clear();
    lv::set_progress_test_step_hook([&](int step) {
        values.push_back(lv::shown_progress_panel()->doubleValue());
        if (step == 3)
            lv::shown_progress_panel()->userPressedCancel();
    });
    EXPECT_EQ(RunProgressTest(), 3) << "no step after Cancel";
    EXPECT_EQ(values.size(), 3u);
    EXPECT_EQ(lv::shown_progress_panel(), nullptr);
    lv::test::reset_program_state();
}

// The layer's font panel takes no choice while a modal dialog waits; it does before and
// after.
TEST_F(PanelRoutingTest, TheFontPanelRefusesChoicesUnderAModalDialog)
{
    lv::set_font_panel_works_when_modal(true); // the system panel's own answer
    ZQFontPanel::installAsSharedFontPanelClass();
    EXPECT_FALSE(lv::font_panel_works_when_modal());
    EXPECT_FALSE(ZQFontManager::worksWhenModal());
    EXPECT_EQ(lv::font_panel_choose("DejaVu Sans", 0, 18), noErr);
    EXPECT_EQ(lv::font_panel_size(), 18);
    const Rect bounds { 100, 100, 200, 300 };
    WindowRef dialog = nullptr;
    ASSERT_EQ(CreateNewWindow(kMovableModalWindowClass, 0, &bounds, &dialog), noErr);
    ShowWindow(dialog);
    EXPECT_TRUE(lv::modal_window_shown());
    EXPECT_EQ(lv::font_panel_choose("DejaVu Sans", 0, 30), eventNotHandledErr);
    EXPECT_EQ(lv::font_panel_size(), 18) << "the choice was not taken";
    lv::set_font_panel_works_when_modal(true);
    EXPECT_EQ(lv::font_panel_choose("DejaVu Sans", 0, 30), noErr) << "a panel that works when modal";
    lv::set_font_panel_works_when_modal(false);
    DisposeWindow(dialog);
    EXPECT_FALSE(lv::modal_window_shown());
    EXPECT_EQ(lv::font_panel_choose("DejaVu Sans", 0, 24), noErr);
    EXPECT_EQ(lv::font_panel_size(), 24);
}

} // namespace
