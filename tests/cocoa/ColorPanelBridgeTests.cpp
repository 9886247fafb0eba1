// The shared colour panel's target and routing: what a request resolves to, how colours
// resolve by mode, and a colour picked in the panel reaching the selected object's style
// through the workshop, undoably.
#include "cocoa/ColorPanelBridge.h"

#include "cocoa/text/PlainFunctionBridge.h"
#include "model/CurrentDocument.h"
#include "model/Undo.h"
#include "palettes/PaletteDocumentFixture.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "palettes/workshop/WorkshopCommands.h"
#include "platform/toolbox/ColorPanel.h"
#include "shell/events/ApplicationEvents.h"
#include "styles/CurrentStyleSettings.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Gives the tests a document and a panel whose style the workshop edits. style() returns a
// reference into the object's relocatable block, so the tests fetch it anew after calls that may
// change the object.
struct ColorPanelBridgeTest : lv::test::PaletteDocumentTest {
    static StyleRecord& style(ObjectRecHandle h) { return lv::styled_prefix(h)->style; }
    // A selected panel, active, with the workshop loaded from it.
    ObjectRecHandle selected_panel()
    {
        ObjectRecHandle panel = make(9);
        // The panel has to be active before the workshop is loaded, because the workshop takes its
        // settings from the selection.
        SetActiveObject(panel);
        LoadWorkshopFromSelection();
        return panel;
    }
};

TEST_F(ColorPanelBridgeTest, RequestsResolveToTheTargetTheSelectionAllows)
{
    // Small numbers are stored unchanged, even with nothing selected.
    for (UInt32 request : { 0u, 1u, 2u, 3u }) {
        SetColorPanelTarget(request);
        EXPECT_EQ(GetColorPanelTarget(), request) << "stored as asked";
    }
    SetColorPanelTarget(5);
    EXPECT_EQ(GetColorPanelTarget(), 5u);
    // 1000 is not a target itself but asks for one to be worked out, so it does not come back from
    // GetColorPanelTarget. The answer follows the selection at the moment of the request.
    SetColorPanelTarget(1000);
    EXPECT_EQ(GetColorPanelTarget(), kColorPanelTargetNothing) << "no object to colour";
    ObjectRecHandle panel = selected_panel();
    SetColorPanelTarget(1000);
    EXPECT_EQ(GetColorPanelTarget(), kColorPanelTargetStyle);
    (*panel)->set_active(0);
    // The request is made again because the target is worked out when it is set; this call is what
    // sees that the panel is no longer selected.
    SetColorPanelTarget(1000);
    EXPECT_EQ(GetColorPanelTarget(), kColorPanelTargetNothing) << "an unselected object is no target";
}

TEST_F(ColorPanelBridgeTest, ColoursResolveByMode)
{
    const ColorModeRecord record { 65535, 0, 100, 10 };
    RGBColor out {};
    // Mode 1 takes the first three values as red, green and blue.
    ResolveColorByMode(&out, 1, record);
    EXPECT_EQ(out.red, 65535);
    EXPECT_EQ(out.blue, 100);
    // Read as cyan, magenta, yellow and black: each channel lightened, then inverted.
    ResolveColorByMode(&out, 2, record);
    // Black is added to each ink and the sum is held at 65535 before it is inverted. For red,
    // 65535 + 10 would overflow and is held, giving 0; for blue, 100 + 10 = 110 gives 65535 - 110.
    EXPECT_EQ(out.red, 0);
    EXPECT_EQ(out.green, 65535 - 10);
    EXPECT_EQ(out.blue, 65535 - 110);
    // A mode that is neither of the two above falls back to black and does not look at the record.
    ResolveColorByMode(&out, 7, record);
    EXPECT_EQ(out.red + out.green + out.blue, 0) << "the default fill colour";
}

TEST_F(ColorPanelBridgeTest, APickedColourBecomesTheSelectedObjectsFillAndUndoes)
{
    ObjectRecHandle panel = selected_panel();
    SetColorPanelTarget(0);
    const SInt32 changes = gCurDocControlBlock->wChangeCount;
    // Copied by value before the edit, since the style itself is about to change.
    const ZQXColorSpec before = style(panel).slotColorSpec(0);

    ShowColorPanelForWorkshop();
    NSColorPanel& colours = NSColorPanel::sharedColorPanel();
    ASSERT_TRUE(colours.isVisible());
    const RGBColor shown = gCurrentStyleSettings.parts[kPartMainFill].fore.rgb;
    EXPECT_EQ(colours.color().red, shown.red) << "the panel opens on the fill's colour";
    EXPECT_EQ(colours.color().blue, shown.blue);

    const RGBColor orange { 65535, 32768, 4096 };
    // Stands for the user's pick: the colour goes through the panel's own notification to the
    // workshop and from there to the object.
    colours.userChoseColor(orange);
    StyleRecord& s = style(panel);
    EXPECT_TRUE(s.slotColorInfo(0).isSpecColor());
    EXPECT_EQ(s.slotColorSpec(0).rgbColor.red, orange.red);
    EXPECT_EQ(s.slotColorSpec(0).rgbColor.green, orange.green);
    EXPECT_EQ(s.slotColorSpec(0).rgbColor.blue, orange.blue);
    EXPECT_GT(gCurDocControlBlock->wChangeCount, changes);

    // The back colour next, on the same object: still one run of edits.
    gColorPopupEditsFore = 0;
    const RGBColor teal { 0, 30000, 30000 };
    colours.userChoseColor(teal);
    // Slot 1 is the back colour and slot 0 the fore colour; the flag cleared above decides which
    // of them a pick changes.
    EXPECT_EQ(style(panel).slotColorSpec(1).rgbColor.green, teal.green);
    EXPECT_EQ(style(panel).slotColorSpec(0).rgbColor.red, orange.red) << "the fore colour stays";

    // Both picks make up one run, so a single undo must go back past the teal and the orange to
    // the colour from before.
    PerformUndo();
    ASSERT_TRUE(gTopObjectHandle && *gTopObjectHandle);
    // The object is reached through the document's top handle, because undo may put another handle
    // in the place of the one held in panel.
    EXPECT_EQ(style(gTopObjectHandle).slotColorSpec(0).rgbColor.red, before.rgbColor.red);
    EXPECT_EQ(style(gTopObjectHandle).slotColorSpec(0).rgbColor.green, before.rgbColor.green);
}

// A colour button released over itself sends 'SHCP' to the application; the workshop's
// own command routing answers it the same way.
TEST_F(ColorPanelBridgeTest, TheShowColoursCommandOpensThePanelOnTheEditedColour)
{
    // Each route is a lambda without captures, which converts to a plain function pointer.
    struct Route {
        const char* name;
        bool (*send)();
    };
    static const Route kRoutes[] = {
        { "application", [] {
             EventRef e = nullptr;
             if (CreateEvent(nullptr, kEventClassCommand, kEventCommandProcess, 0, 0, &e) != noErr)
                 return false;
             HICommand command {};
             command.commandID = FOUR_CHAR_CODE("SHCP");
             // The handler reads the command from the event's direct object, so the command has to
             // be attached before the event is handed over.
             SetEventParameter(e, kEventParamDirectObject, typeHICommand, sizeof command, &command);
             const OSStatus status = HandleApplicationEvent(nullptr, e, nullptr);
             // The event is released before the status is judged, so it is freed on failure too.
             ReleaseEvent(e);
             return status == noErr;
         } },
        { "workshop", [] { return bool(RouteWorkshopCommand(FOUR_CHAR_CODE("SHCP"))); } },
    };
    ObjectRecHandle panel = selected_panel();
    for (const Route& route : kRoutes) {
        // Hidden before each round, so that finding it visible proves that this route opened it.
        // Asking whether it exists first avoids creating it only to hide it.
        if (NSColorPanel::sharedColorPanelExists())
            NSColorPanel::sharedColorPanel().orderOut();
        // Read again in each round, because the colour picked in the round before has changed the
        // fill.
        const RGBColor fill = gCurrentStyleSettings.parts[kPartMainFill].fore.rgb;
        ASSERT_TRUE(route.send()) << route.name;
        ASSERT_TRUE(NSColorPanel::sharedColorPanelExists()) << route.name;
        NSColorPanel& colours = NSColorPanel::sharedColorPanel();
        EXPECT_TRUE(colours.isVisible()) << route.name;
        EXPECT_FALSE(gPopupWindows.colorPopup && IsWindowVisible(gPopupWindows.colorPopup)) << "not the popup";
        EXPECT_EQ(colours.color().red, fill.red) << route.name;
        EXPECT_EQ(colours.color().green, fill.green) << route.name;
        // A colour picked there reaches the object: the panel is wired to the workshop.
        const RGBColor plum { 40000, 5000, 40000 };
        colours.userChoseColor(plum);
        EXPECT_EQ(style(panel).slotColorSpec(0).rgbColor.red, plum.red) << route.name;
    }
}

TEST_F(ColorPanelBridgeTest, OtherTargetsLeaveTheStyleAlone)
{
    ObjectRecHandle panel = selected_panel();
    ShowColorPanelForWorkshop();
    // A full copy of the record, so the byte comparison below catches a change in any field and
    // not just in the colours.
    const StyleRecord before = style(panel);
    const RGBColor green { 0, 65535, 0 };
    for (UInt32 target : { kColorPanelTargetTextEditor, kColorPanelTargetVisualizer, kColorPanelTargetNothing }) {
        // The target is set directly, so no request is resolved against the selection, which would
        // point to the style here.
        gColorPanelTarget = target;
        NSColorPanel::sharedColorPanel().userChoseColor(green);
        EXPECT_EQ(std::memcmp(&style(panel), &before, sizeof before), 0) << target;
    }
    gColorPanelTarget = kColorPanelTargetNothing;
    // The answer tells whether a target took the colour: none for nothing, but the text editor
    // counts as one although the style stays the same.
    EXPECT_FALSE(ApplyColorPanelColorToTarget(&green, 0, true));
    gColorPanelTarget = kColorPanelTargetTextEditor;
    EXPECT_TRUE(ApplyColorPanelColorToTarget(&green, 0, true));
}

TEST_F(ColorPanelBridgeTest, OnTheEffectsPageThePanelEditsTheLighting)
{
    selected_panel();
    gWorkshopPage = 2;
    gWorkshopEffectKind = 1;
    // Page and effect kind must be set first, since the lighting record is chosen from them.
    // Without a record the colours below would have nowhere to go.
    SelectLightingRecForEffectKind();
    ASSERT_NE(gWorkshopLightingRec, nullptr);
    gColorPanelTarget = 0;
    const RGBColor gold { 60000, 50000, 10000 };
    EXPECT_TRUE(ApplyColorPanelColorToTarget(&gold, 0, false));
    EXPECT_EQ(gWorkshopLightingRec->hiLightColor.green, gold.green);
    gColorPopupEditsFore = 0;
    const RGBColor navy { 0, 0, 20000 };
    // With the flag at 0 the same target edits the low light, and the high light must keep its
    // gold.
    EXPECT_TRUE(ApplyColorPanelColorToTarget(&navy, 0, false));
    EXPECT_EQ(gWorkshopLightingRec->loLightColor.blue, navy.blue);
    EXPECT_EQ(gWorkshopLightingRec->hiLightColor.green, gold.green);
}

TEST_F(ColorPanelBridgeTest, AHiddenPanelIsNotLoaded)
{
    selected_panel();
    // Loading a colour must not bring the panel up by itself.
    SetColorPanelFromColorSpec(1);
    EXPECT_FALSE(NSColorPanel::sharedColorPanelExists() && NSColorPanel::sharedColorPanel().isVisible());
    ShowColorPanelForWorkshop();
    NSColorPanel::sharedColorPanel().orderOut();
    // An easily recognised colour: had the load below gone through, red would no longer be 1.
    NSColorPanel::sharedColorPanel().setColor({ 1, 2, 3 }, 1);
    SetColorPanelFromColorSpec(1);
    EXPECT_EQ(NSColorPanel::sharedColorPanel().color().red, 1) << "a hidden panel keeps its colour";
}

}
