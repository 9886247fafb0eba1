// What the toolbar's glyph and fonts buttons open: the shape palette of the shape tool's
// variant or of the selected panel, and the font panel, whose choice gives its font and
// face to the selected texts only and reaches the application from any window.
#include "palettes/PaletteDocumentFixture.h"

#include "foundation/strings/FontScript.h"
#include "foundation/ToolSelection.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "palettes/shapes/ArcPalette.h"
#include "palettes/shapes/CornerPalette.h"
#include "palettes/shapes/ShapePopups.h"
#include "palettes/shapes/PolygonPalette.h"
#include "palettes/shapes/StarPalette.h"
#include "platform/core/TextEdit.h"
#include "platform/core/TextEncodings.h"
#include "platform/fonts/ATSFonts.h"
#include "platform/fonts/Fonts.h"
#include "platform/toolbox/FontChooser.h"
#include "platform/appkit/FontManager.h"
#include "platform/core/PascalStrings.h"
#include "platform/toolbox/Menus.h"
#include "shell/events/ApplicationEvents.h"
#include "shell/menus/DocumentCommands.h"
#include "shell/window/FontPanel.h"
#include "shell/window/ToolPopupWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The palette windows live in globals and are made on demand, so they are reset after each test,
// while the document fixture is still in place.
struct ToolbarPopups : lv::test::PaletteDocumentTest {
    void TearDown() override
    {
        lv::reset_shape_popups();
        PaletteDocumentTest::TearDown();
    }
};

TEST_F(ToolbarPopups, TheShapeToolsVariantOrTheSelectedPanelNamesThePalette)
{
    gCurrentTool = kShapeTool;
    enum Expect { None, Corners, Arcs, Stars, Polygons };
    // Reads the globals when called, not when the tables are built. The windows do not exist until
    // first asked for, so a table of window references would hold nulls.
    auto window_of = [](Expect e) -> WindowRef {
        switch (e) {
        case Corners: return gCornerPaletteWindow;
        case Arcs: return gArcPaletteWindow;
        case Stars: return gStarPaletteWindow;
        case Polygons: return gPolygonPaletteWindow;
        default: return nullptr;
        }
    };
    // Neighbouring variants share a palette: 0 and 1 the corners, 3 and 4 the arcs, 6 and 7 the
    // stars. Variants 2 and 8 have none.
    const struct {
        SInt32 variant;
        Expect expected;
    } variants[] = { { 0, Corners }, { 1, Corners }, { 2, None }, { 3, Arcs }, { 4, Arcs }, { 5, Polygons },
        { 6, Stars }, { 7, Stars }, { 8, None } };
    for (const auto& v : variants) {
        gCurrentShapeVariant = v.variant;
        // Must run before window_of, since this call is what creates the window and fills the
        // global it is compared with.
        WindowRef popup = GetCurrentToolPopupWindow();
        EXPECT_EQ(popup, window_of(v.expected)) << v.variant;
        // Needed besides the comparison: if no window were made, a null popup would equal a null
        // global and pass.
        if (v.expected != None) {
            EXPECT_NE(popup, nullptr) << v.variant << ": the window is made on first use";
        }
    }

    // Another tool: the selected panel's shape decides; nothing selected, no palette.
    gCurrentTool = 9;
    // Checked before any object is made, so there is no selection to fall back on.
    EXPECT_EQ(GetCurrentToolPopupWindow(), nullptr);
    // Selected as it is made, unlike the objects below, which are made with false and activated by
    // hand.
    ObjectRecHandle panel = make(kPanelObject);
    const struct {
        SInt16 shapeKind;
        // These are shape kinds, numbered differently from the tool's variants: 3 means polygons
        // here but arcs in the table above.
        Expect expected;
    } kinds[] = { { 1, Corners }, { 11, Corners }, { 13, Corners }, { 3, Polygons }, { 5, Stars }, { 4, None } };
    for (const auto& k : kinds) {
        // The same selected panel is changed in place, so each answer has to come from its current
        // kind and not from one remembered at selection.
        lv::panel_data(panel)->panelShapeKind = k.shapeKind;
        EXPECT_EQ(GetCurrentToolPopupWindow(), window_of(k.expected)) << k.shapeKind;
    }
    ObjectRecHandle circle = make(kCirclePanelObject, { 70, 20, 120, 120 }, false);
    (*panel)->set_active(0);
    (*circle)->set_active(1);
    // Kind 5 gave the star palette for the ordinary panel above, so getting the arcs here shows
    // that the object's type is looked at before its kind.
    lv::panel_data(circle)->panelShapeKind = 5;
    EXPECT_EQ(GetCurrentToolPopupWindow(), gArcPaletteWindow) << "a circle panel has the arcs whatever its kind";
    (*circle)->set_active(0);
    (*make(kTextObject, { 130, 20, 170, 120 }, false))->set_active(1);
    EXPECT_EQ(GetCurrentToolPopupWindow(), nullptr) << "a text has no shape palette";
}

// Font and face are read from each text's own TextEdit record, not from the current-font globals,
// so a test can tell a changed text from a changed default.
struct FontPanel : lv::test::PaletteDocumentTest {
    static SInt16 font_of(ObjectRecHandle h) { return (*TEHandle(lv::text_data(h)->teHandle))->txFont; }
    static Style face_of(ObjectRecHandle h) { return (*TEHandle(lv::text_data(h)->teHandle))->txFace; }
    // Asks the system for the family's name instead of spelling it out, so the tests follow
    // whatever is installed under that number. The first byte of a Str255 is its length and the
    // characters start at index 1; an empty result means no such family.
    static std::string installed_family(SInt16 number)
    {
        Str255 name {};
        GetFontName(number, name);
        return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
    }
};

TEST_F(FontPanel, AChoiceGivesItsFontAndFaceToTheSelectedTextsOnly)
{
    // The choice travels as an event, so without these handlers it would never reach the selected
    // texts.
    ASSERT_EQ(InstallApplicationEventHandlers(), noErr);
    ObjectRecHandle chosen = make(kTextObject, { 10, 10, 50, 200 }, false);
    ObjectRecHandle other = make(kTextObject, { 60, 10, 100, 200 }, false);
    // Selected along with the text below, so the choice also meets an object that holds no text.
    ObjectRecHandle panel = make(kPanelObject, { 110, 10, 150, 200 }, false);
    (*chosen)->set_active(1);
    (*panel)->set_active(1);
    gCurObjectHandle = chosen;
    const SInt16 otherFont = font_of(other);
    // Different from the Times chosen later, so the change of the current font can be seen.
    gCurTextFont = kFontIDHelvetica;
    gCurTextSize = 30;
    // Compared as a difference, so requests made earlier do not matter.
    const int before = lv::font_panel_requests();
    ShowFontPanel();
    EXPECT_EQ(lv::font_panel_requests(), before + 1);
    EXPECT_TRUE(FPIsFontPanelVisible());
    EXPECT_EQ(lv::font_panel_size(), 30) << "the panel shows the current text size";
    EXPECT_EQ(lv::font_panel_family(), installed_family(kFontIDHelvetica));

    // The user picks Times, bold: the event reaches the application's handler.
    const std::string times = installed_family(kFontIDTimes);
    ASSERT_FALSE(times.empty());
    // Stands in for the user's click and returns the result of handling the event.
    ASSERT_EQ(lv::font_panel_choose(times, bold, 24), noErr);
    EXPECT_EQ(font_of(chosen), kFontIDTimes);
    EXPECT_EQ(face_of(chosen), bold);
    EXPECT_EQ(font_of(other), otherFont) << "not selected";
    EXPECT_EQ(gCurTextFont, kFontIDTimes);
    EXPECT_EQ(gCurTextFace, bold);
    EXPECT_EQ(gFontPanelChoice.family, kFontIDTimes);
    // Sizes are 16.16 fixed-point, so 24 points is 24 << 16, or 0x180000.
    EXPECT_EQ(gFontPanelChoice.size, Fixed(24) << 16);
    EXPECT_NE(gFontPanelChoice.fontID, 0u);
    // Giving the font to the selected texts may change the current object on the way, so the
    // handler has to restore it.
    EXPECT_TRUE(gCurObjectHandle == chosen) << "the active object is put back";

    // A family the system does not have is no choice.
    EXPECT_EQ(lv::font_panel_choose("No Such Family Anywhere", 0, 12), paramErr);
    // The refused choice must leave the text with the Times it already had.
    EXPECT_EQ(font_of(chosen), kFontIDTimes);
}

// A text written in another script than the chosen font's is converted into the font's
// script with its new font; one already in it, or not selected, keeps its bytes.
TEST_F(FontPanel, AChosenFontConvertsTheSelectedTextsIntoItsScript)
{
    ASSERT_EQ(InstallApplicationEventHandlers(), noErr);
    ObjectRecHandle chosen = make(kTextObject, { 10, 10, 50, 200 }, false);
    ObjectRecHandle other = make(kTextObject, { 60, 10, 100, 200 }, false);
    // The last letter takes two bytes in UTF-8, C3 A9, but one in Mac Roman, 8E. A converted text
    // therefore shrinks from 5 bytes to 4, which tells it apart from one left alone.
    const std::string utf8 = "Caf\xC3\xA9";
    for (ObjectRecHandle h : { chosen, other })
        TESetText(utf8.data(), SInt32(utf8.size()), TEHandle(lv::text_data(h)->teHandle));
    (*chosen)->set_active(1);
    // The texts are filled directly, so the script they were written in has to be declared by hand
    // below; the conversion takes its source encoding from that global.
    gCurObjectHandle = chosen;
    // The texts were written while the current font read them as UTF-8.
    gCurrentFontScript = SInt32(CreateTextEncoding(kTextEncodingUnicodeDefault, kTextEncodingDefaultVariant,
        kUnicodeUTF8Format));
    // TextEdit keeps its text without a terminator, so the length comes from teLength.
    auto bytes_of = [](ObjectRecHandle h) {
        TEHandle te(lv::text_data(h)->teHandle);
        return std::string(reinterpret_cast<const char*>(*(*te)->hText), std::size_t((*te)->teLength));
    };
    ASSERT_EQ(lv::font_panel_choose(installed_family(kFontIDTimes), 0, 24), noErr);
    EXPECT_EQ(gCurrentFontScript, SInt32(kFontRomanScript)) << "the chosen font's script is the current one";
    EXPECT_EQ(bytes_of(chosen), "Caf\x8E") << "e acute in the Roman script";
    EXPECT_EQ(bytes_of(other), utf8) << "not selected";
    // Courier is Roman as well. Were the bytes still taken for UTF-8, the lone 8E would be
    // malformed; since the first choice made Roman the current script, nothing is converted a
    // second time.
    ASSERT_EQ(lv::font_panel_choose(installed_family(kFontIDCourier), 0, 24), noErr);
    EXPECT_EQ(bytes_of(chosen), "Caf\x8E") << "already in the font's script";
}

TEST_F(FontPanel, TheEventsFontFamilyOrATSUIFontIsReadAndNothingSelectedChangesNoText)
{
    // Made but not selected, and the events go straight to the handler, so the current font may
    // change while this text must not.
    ObjectRecHandle text = make(kTextObject, { 10, 10, 50, 200 }, false);
    const SInt16 before = font_of(text);
    ATSUFontID courier = 0;
    // Finds the ATSUI id for Courier italic, so both forms of the event describe the same font and
    // face and can share the checks below.
    ASSERT_EQ(ATSUFONDtoFontID(kFontIDCourier, italic, &courier), noErr);
    // An event naming an ATSUI font returns noErr and one naming a family returns
    // eventNotHandledErr, yet both update the current font. The result does not tell whether the
    // choice was taken.
    struct Case {
        bool byID;
        OSStatus result;
    } cases[] = { { true, noErr }, { false, eventNotHandledErr } };
    for (const Case& c : cases) {
        EventRef e = nullptr;
        ASSERT_EQ(CreateEvent(nullptr, kEventClassFont, kEventFontSelection, 0, 0, &e), noErr);
        if (c.byID) {
            SetEventParameter(e, kEventParamATSUFontID, typeATSUFontID, sizeof courier, &courier);
        } else {
            // Locals of this block are enough, because SetEventParameter copies the bytes into the
            // event.
            const SInt16 family = kFontIDCourier, face = italic;
            SetEventParameter(e, kEventParamFMFontFamily, typeFMFontFamily, sizeof family, &family);
            SetEventParameter(e, kEventParamFMFontStyle, typeFMFontStyle, sizeof face, &face);
        }
        const SInt16 size = 18;
        SetEventParameter(e, kEventParamFMFontSize, typeFMFontSize, sizeof size, &size);
        const RGBColor red { 0xFFFF, 0, 0 };
        SetEventParameter(e, kEventParamFontColor, typeFontColor, sizeof red, &red);
        // Called before the event is released, since the handler reads its parameters from it.
        EXPECT_EQ(HandleFontPanelSelection(e), c.result) << c.byID;
        ReleaseEvent(e);
        EXPECT_EQ(gCurTextFont, kFontIDCourier) << c.byID;
        EXPECT_EQ(gCurTextFace, italic) << c.byID;
        EXPECT_EQ(gFontPanelChoice.size, Fixed(18) << 16);
        EXPECT_TRUE(gFontPanelChoice.hasColor);
        EXPECT_EQ(gFontPanelChoice.color.red, 0xFFFF);
        EXPECT_EQ(font_of(text), before) << "nothing is selected";
    }
}

}

namespace {

// The user data points to a counter local to the test, so the handler must be gone before that
// variable is.
OSStatus count_font_choice(EventHandlerCallRef, EventRef, void* count)
{
    ++*static_cast<int*>(count);
    return eventNotHandledErr; // the application's handler takes it on
}

// The font panel learns the current font and size through a window, whose target sees the
// choices before the application does; the forwarders order the panel front (without
// hiding a shown one) and check the Font menu's item of the font new text takes.
TEST_F(FontPanel, TheSelectionAndTheForwardersReachThePanelAndTheFontMenu)
{
    ASSERT_EQ(InstallApplicationEventHandlers(), noErr);
    const std::string times = installed_family(kFontIDTimes), helvetica = installed_family(kFontIDHelvetica);
    ASSERT_FALSE(times.empty());
    // If both numbers led to one installed family, neither the change of font nor the menu check
    // could be seen.
    ASSERT_NE(times, helvetica);
    // These globals are what SetFontPanelSelection passes on; the panel must then report Times at
    // 30.
    gCurTextFont = kFontIDTimes;
    gCurTextFace = 0;
    gCurTextSize = 30;
    WindowRef window = nullptr;
    const Rect bounds { 100, 100, 200, 300 };
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, 0, &bounds, &window), noErr);
    // Has to outlive the window whose handler increments it; the window is disposed of further
    // down.
    int seen = 0;
    const EventTypeSpec choice { kEventClassFont, kEventFontSelection };
    ASSERT_EQ(InstallWindowEventHandler(window, count_font_choice, 1, &choice, &seen, nullptr), noErr);
    SetFontPanelSelection(window);
    EXPECT_EQ(lv::font_panel_family(), times);
    EXPECT_EQ(lv::font_panel_size(), 30);
    ASSERT_EQ(lv::font_panel_choose(helvetica, 0, 18), noErr);
    EXPECT_EQ(seen, 1) << "the window's target sees the choice";
    EXPECT_EQ(gCurTextFont, kFontIDHelvetica) << "and the application takes it";

    // Telling the panel the selection does not open it.
    EXPECT_FALSE(FPIsFontPanelVisible());
    // The second pass matters: a plain toggle would hide the panel again.
    for (int i = 0; i < 2; ++i) {
        ShowFontPanelForwarder();
        EXPECT_TRUE(FPIsFontPanelVisible()) << "call " << i;
    }
    DisposeWindow(window);
    lv::reset_font_panel();

    Str255 text {};
    lv::set_pstring(text, "Font");
    MenuRef menu = NewMenu(140, text);
    // Times is listed twice, as items 2 and 3, to show that only the first match is checked.
    for (const std::string& family : { helvetica, times, times }) {
        lv::set_pstring(text, family);
        AppendMenu(menu, text);
    }
    // The forwarder is handed no menu, so this one has to be in the menu bar to be found.
    InsertMenu(menu, 0);
    // Helvetica starts out checked, so the update must also remove an old check, not just add one.
    CheckMenuItem(menu, 1, true);
    // The last choice made Helvetica the current text font. A check on Times therefore shows that
    // the menu follows the font manager's selection.
    NSFontManager::sharedFontManager().setSelectedFont(NSFont::named(times, 12));
    UpdateFontMenuForwarder();
    for (MenuItemIndex item = 1; item <= 3; ++item) {
        // A mark of 0 means the item has none.
        CharParameter mark = 0;
        GetItemMark(menu, item, &mark);
        EXPECT_EQ(mark != 0, item == 2) << "item " << item << ": the first item of the selected family";
    }
    NSFontManager::sharedFontManager().setSelectedFont(std::nullopt);
    UpdateFontMenuForwarder();
    CharParameter mark = 0;
    GetItemMark(menu, 2, &mark);
    EXPECT_EQ(mark, 0) << "no selected font, no check";
    // Takes the menu out of the menu bar by its id before the reference is given up.
    DeleteMenu(140);
    DisposeMenu(menu);
}

}
