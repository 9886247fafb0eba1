// Keeping the palettes in step: one popup window closed at a time in a fixed order, the
// colour palette that belongs to a panel or to the shape tool's variant, and the panel
// kind given to the selected panels only.
#include "support/DocumentFixture.h"

#include "cocoa/AboutBoxCredits.h"
#include "cocoa/CocoaController.h"
#include "cocoa/CocoaCursors.h"
#include "cocoa/ColorPanelBridge.h"
#include "cocoa/text/CocoaTypes.h"
#include "cocoa/FontMenus.h"
#include "cocoa/GlyphToolRenderer.h"
#include "cocoa/PhotoLibraryImport.h"
#include "cocoa/PrinterPopupMenus.h"
#include "cocoa/TextEditorWindow.h"
#include "cocoa/TypesettingPalette.h"
#include "cocoa/DelayedAlerts.h"
#include "palettes/ColorPaletteWindows.h"
#include "palettes/popups/ColorPopup.h"
#include "palettes/shapes/CornerPalette.h"
#include "palettes/popups/FillPreview.h"
#include "palettes/popups/FillTypeSegment.h"
#include "views/HIObjectList.h"
#include "foundation/InterfaceSounds.h"
#include "palettes/PaletteCursors.h"
#include "palettes/PaletteRedraw.h"
#include "paths/PolygonShape.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/shapes/ShapePopups.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "styles/StyledRegionPainting.h"
#include "palettes/ToolPalette.h"
#include "palettes/WindowContentClicks.h"
#include "palettes/popups/PopupPlacement.h"
#include "palettes/workshop/WorkshopControls.h"
#include "palettes/workshop/WorkshopDials.h"
#include "palettes/workshop/WorkshopLighting.h"
#include "palettes/workshop/WorkshopListServices.h"
#include "palettes/workshop/WorkshopPages.h"
#include "palettes/workshop/WorkshopPopupState.h"
#include "palettes/StyleLibraryContents.h"
#include "palettes/PatternListStorage.h"
#include "palettes/objects/ObjectPaletteMenu.h"
#include "palettes/objects/ObjectPaletteWindow.h"
#include "palettes/StyleLibraryResources.h"
#include "palettes/popups/StyleLibraryPopup.h"
#include "palettes/LibraryApply.h"
#include "palettes/shapes/ShapePaletteFrame.h"
#include "shell/menus/EditCommands.h"
#include "shell/PaletteRefresh.h"
#include "tools/PathPointSelection.h"
#include "tools/PathCuttingTools.h"
#include "tools/PathNodeMarks.h"
#include "tools/state/ToolTypes.h"
#include "tools/AlignPalette.h"
#include "tools/OptionsDialog.h"
#include "tools/GuideTracking.h"
#include "tools/OverlayWindow.h"
#include "tools/PenPaths.h"
#include "tools/RotateAngleDialog.h"
#include "tools/RotateTracking.h"
#include "tools/ShaperHandleState.h"
#include "tools/SubpathCrossings.h"
#include "foundation/geometry/AnchorAngle.h"
#include "tools/CreationTracking.h"
#include "tools/SelectionTracking.h"
#include "tools/PasteAttributes.h"
#include "tools/PoofAnimation.h"

#include <gtest/gtest.h>

namespace {

// Floating windows made here stand in for the palettes: each test stores them in the global
// palette pointers, sets the tool, panel kind or current object, calls the shell routine and
// checks which window, counter, alert or object field changed. The windows are real, so visibility
// can be read back after a close. The fixture remembers each one and disposes of them after the
// test. The state under test is global, so a test sets the globals it relies on first, and
// compares running counts with a value read just before the call.
struct PaletteRefresh : lv::test::DocumentTest {
    // With visible false the window is created but not shown, which is enough where a test
    // compares only window references.
    WindowRef window(bool visible)
    {
        Rect content { 100, 100, 160, 200 };
        WindowRef w = nullptr;
        EXPECT_EQ(CreateNewWindow(kFloatingWindowClass, kWindowNoAttributes, &content, &w), noErr);
        if (visible)
            ShowWindow(w);
        m_windows.push_back(w);
        return w;
    }
    void TearDown() override
    {
        // Windows go before the base fixture is torn down, the reverse of the order in which they
        // were set up.
        for (WindowRef w : m_windows)
            DisposeWindow(w);
        DocumentTest::TearDown();
    }
    std::vector<WindowRef> m_windows;
};

// The first argument is the popup whose button was clicked, the second one to leave open, and the
// third receives the window that was closed. The result is true only when the closed window is the
// clicked one.
TEST_F(PaletteRefresh, PopupWindowsCloseOneAtATimeInTheirOrder)
{
    gSpectrumPaletteWindow = window(true);
    gOpacityPaletteWindow = window(true);
    gColorBlendPaletteWindow = window(false); // never shown: skipped
    gPopupWindows.floatingPalettes[4] = window(true); // the styles popup, last in order

    WindowRef hidden = nullptr;
    // The opacity popup is named, but the spectrum popup is also visible and comes earlier in the
    // order, so it is the one closed. One call closes one window, hence false and an opacity popup
    // still open.
    EXPECT_FALSE(HideFloatingPaletteWindow(gOpacityPaletteWindow, nullptr, &hidden));
    EXPECT_EQ(hidden, gSpectrumPaletteWindow);
    EXPECT_FALSE(IsWindowVisible(gSpectrumPaletteWindow));
    EXPECT_TRUE(IsWindowVisible(gOpacityPaletteWindow));

    // The click on the open popup's own button closes it and says so.
    EXPECT_TRUE(HideFloatingPaletteWindow(gOpacityPaletteWindow, nullptr, &hidden));
    EXPECT_EQ(hidden, gOpacityPaletteWindow);

    // The window to keep is passed over.
    hidden = nullptr;
    // Spectrum and opacity are closed by now and the blend popup was never shown, so the styles
    // popup is the only candidate. As it is also the window to keep, nothing closes; hidden was
    // set to null beforehand so that a leftover value could not pass the next check.
    EXPECT_FALSE(HideFloatingPaletteWindow(nullptr, gPopupWindows.floatingPalettes[4], &hidden));
    EXPECT_EQ(hidden, nullptr);
    EXPECT_TRUE(IsWindowVisible(gPopupWindows.floatingPalettes[4]));
    // The same popup closes once no window is to be kept. The result is still false, because no
    // clicked popup was named for it to match.
    EXPECT_FALSE(HideFloatingPaletteWindow(nullptr, nullptr, &hidden));
    EXPECT_EQ(hidden, gPopupWindows.floatingPalettes[4]);
}

// Despite its name, GetActiveObjectToolCursor returns a palette window. Four distinct windows are
// stored so that a wrong choice shows up as a different reference.
TEST_F(PaletteRefresh, ThePaletteOfAPanelOrOfTheShapeToolsVariant)
{
    gSpectrumPaletteWindow = window(false);
    gColorBlendPaletteWindow = window(false);
    gColorSliderPaletteWindow = window(false);
    gOpacityPaletteWindow = window(false);
    gEffectiveTool = kShapeTool;
    // Neighbouring variants share a palette, such as 3 and 4 with the slider, while 2 and 8 have
    // none and must give null.
    const struct {
        SInt32 variant;
        WindowRef expected;
    } variants[] = { { 0, gColorBlendPaletteWindow }, { 1, gColorBlendPaletteWindow }, { 2, nullptr },
        { 3, gColorSliderPaletteWindow }, { 4, gColorSliderPaletteWindow }, { 5, gOpacityPaletteWindow },
        { 6, gSpectrumPaletteWindow }, { 7, gSpectrumPaletteWindow }, { 8, nullptr } };
    make(kPanelObject);
    for (const auto& v : variants) {
        gCurrentShapeVariant = v.variant;
        EXPECT_EQ(GetActiveObjectToolCursor(), v.expected) << v.variant << ": the variant alone decides";
    }

    // With the shape tool no longer in effect the panel kind decides. The variant is still 8 from
    // the last pass above, which would give null for every kind if it were still consulted.
    gEffectiveTool = 9;
    const struct {
        SInt16 kind;
        WindowRef expected;
    } kinds[] = { { 1, gColorBlendPaletteWindow }, { 11, gColorBlendPaletteWindow }, { 2, gColorSliderPaletteWindow },
        { 7, gColorSliderPaletteWindow }, { 3, gOpacityPaletteWindow }, { 4, gSpectrumPaletteWindow },
        { 5, gSpectrumPaletteWindow }, { 12, nullptr }, { 13, nullptr }, { 0, nullptr } };
    for (const auto& k : kinds) {
        gCurrentPanelKind = k.kind;
        EXPECT_EQ(GetActiveObjectToolCursor(), k.expected) << k.kind;
    }
    // A circle panel has the slider palette whatever its kind; a text has none.
    ObjectRecHandle circle = make(kCirclePanelObject);
    (*circle)->set_active(1);
    // Kind 4 gave the spectrum palette in the table above, so getting the slider here shows that
    // the circle panel takes precedence over the kind.
    gCurrentPanelKind = 4;
    EXPECT_EQ(GetActiveObjectToolCursor(), gColorSliderPaletteWindow);
}

TEST_F(PaletteRefresh, PanelKindGoesToTheSelectedPanelsOnly)
{
    ObjectRecHandle text = make(kTextObject, { 10, 10, 50, 100 }, false);
    (*text)->set_active(1);
    gCurObjectHandle = text;
    // Only a text is selected, so no panel can take the kind and alert 442 is left pending. The
    // current kind still becomes 5.
    ApplyColorToTextObjects(5, true);
    EXPECT_EQ(gCurrentPanelKind, 5);
    EXPECT_EQ(lv::take_pending_cocoa_alert(), 442) << "no panel: the selection alert, nothing changed";

    ObjectRecHandle chosen = make(kPanelObject, { 60, 10, 100, 100 }, false);
    ObjectRecHandle other = make(kPanelObject, { 110, 10, 150, 100 }, false);
    (*chosen)->set_active(1);
    // Read before the call, so the check does not depend on which kind a new panel starts with.
    const SInt16 otherKind = lv::panel_data(other)->panelShapeKind;
    gCurObjectHandle = chosen;
    // Cleared first, so that a style left valid in the clipboard by the call would be noticed.
    gStyleClipboard.styleValid = 0;
    ApplyColorToTextObjects(3, false);
    EXPECT_EQ(gStyleClipboard.styleValid, 0) << "the user's style clipboard is left alone";
    EXPECT_EQ(lv::panel_data(chosen)->panelShapeKind, 3);
    EXPECT_EQ(lv::panel_data(other)->panelShapeKind, otherKind) << "not selected";
    EXPECT_TRUE(gCurObjectHandle == chosen) << "the active object is put back";
}

TEST_F(PaletteRefresh, WithoutAnActiveObjectTheLibraryEntryAndFloatersAreRefreshed)
{
    gCurObjectHandle = nullptr;
    gNewObjectLibraryStyle = 0;
    gCurStyleLibraryIndex = 7;
    // The refresh count keeps running, so only its rise across the call is compared.
    unsigned before = lv::palette_refresh_count();
    RefreshAllPalettes();
    EXPECT_EQ(lv::palette_refresh_count(), before + 1);
    EXPECT_EQ(lv::color_palette_refreshes(), "y") << "only the style palette without a styled object";

    ObjectRecHandle panel = make(kPanelObject);
    (*panel)->set_active(1);
    // The kind is set on the panel itself, not in gCurrentPanelKind; the refresh has to carry the
    // 4 across to the global.
    lv::panel_data(panel)->panelShapeKind = 4;
    gCurObjectHandle = panel;
    RefreshAllPalettes();
    // The whole string is compared, so the order of the letters and the second y count as much as
    // their presence.
    EXPECT_EQ(lv::color_palette_refreshes(), "yosbcty");
    EXPECT_EQ(gCurrentPanelKind, 4);
}

TEST_F(PaletteRefresh, EachShapePaletteIsRefreshedOncePerRefresh)
{
    gCurObjectHandle = nullptr;
    unsigned before = lv::shape_palette_refresh_count();
    RefreshAllPalettes();
    EXPECT_EQ(lv::shape_palette_refresh_count(), before + 4) << "they hide when nothing is left to follow";

    ObjectRecHandle panel = make(kPanelObject);
    (*panel)->set_active(1);
    gCurObjectHandle = panel;
    // Read again after the panel is made, so that any refresh caused by making it is not counted
    // among the four.
    before = lv::shape_palette_refresh_count();
    RefreshAllPalettes();
    EXPECT_EQ(lv::shape_palette_refresh_count(), before + 4);
}

}
