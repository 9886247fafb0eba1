// Paste Attributes: the groups of the copied attributes onto the selected objects, and
// the current state's attributes onto the other states of a multi-state object.
#include "ToolTestSupport.h"
#include "support/DocumentFixture.h"

#include "model/AlternateStates.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "paths/ShapeEnvelopes.h"
#include "shell/menus/EditCommands.h"
#include "tools/PasteAttributes.h"

namespace {

using lv::test::DocumentTest;

// Copies attributes from a source object into the global gStyleClipboard, pastes them, and checks
// the shape, style and kind of the objects that receive them. The first fixture calls the paste
// functions directly, with copy_from filling the clipboard. The second works through the dialog,
// with scripts queued before it runs. Both share the one global clipboard, so each clears it in
// TearDown. Sources are made with false as the last argument and targets with true, which keeps a
// source out of its own paste.
struct PasteAttributes : DocumentTest {
    // The attribute clipboard as Copy Style leaves it for the object.
    void copy_from(ObjectRecHandle h)
    {
        StyleClipboardRec c {};
        c.envelopeValid = c.styleValid = 1;
        c.bounds = (*h)->totalImageRect;
        PanelObjectData* d = lv::styled_prefix(h);
        c.envelope = d->shape;
        c.shapeIndex = d->shapeIndex;
        c.style = d->style;
        c.fromText = IsTextKind(lv::kind_of(h)) ? 1 : 0;
        // The kind is tested first, so panelShapeKind is read only from a kPanelObject. Kinds 3
        // and 5 both raise the flag, and the spikes test depends on it.
        c.panelShapeFlag = lv::kind_of(h) == kPanelObject
            && (lv::panel_data(h)->panelShapeKind == 3 || lv::panel_data(h)->panelShapeKind == 5);
        gStyleClipboard = c;
    }
    // Measures the distortion record rather than totalImageRect, so the expectations are about the
    // shape alone.
    static Rect shape_rect(ObjectRecHandle h)
    {
        Rect r {};
        GetDistortionRecBounds(&lv::styled_prefix(h)->shape, &r);
        return r;
    }
    void TearDown() override
    {
        // The clipboard outlives the fixture; left filled, it would reach the next test with its
        // valid flags still on.
        gStyleClipboard = {};
        DocumentTest::TearDown();
    }
};

TEST_F(PasteAttributes, GroupsGoOntoTheSelectedObjects)
{
    // Rects run top, left, bottom, right. In the position case the source's centre is (50, 50) and
    // the target is 40 high and 60 wide, so it lands at 50 - 20 = 30, 50 - 30 = 20, 70 and 80.
    // Size takes over the source's bounds whole, place included.
    struct Case {
        const char* what;
        bool style, size, position;
        Rect expectedShape; // of the target, whose shape was { 200, 200, 240, 260 }
        SInt16 expectedFill;
    } const cases[] = {
        { "style only", true, false, false, { 200, 200, 240, 260 }, 77 },
        { "size: the source's shape bounds", false, true, false, { 0, 0, 100, 100 }, 5 },
        { "position: centred on the source", false, false, true, { 30, 20, 70, 80 }, 5 },
    };
    for (const Case& c : cases) {
        ObjectRecHandle source = make(kPanelObject, { 0, 0, 100, 100 }, false);
        lv::panel_data(source)->style.mainFill = 77;
        lv::panel_data(source)->style.ShadowFill = 1; // shadowed: sizes are matched by shapes
        copy_from(source);
        ObjectRecHandle target = make(kPanelObject, { 200, 200, 240, 260 }, true);
        lv::panel_data(target)->style.mainFill = 5;
        // Selected like the target, so groupingLevel 1 is what must protect it. Only the style
        // case puts this to the test, since the other two paste no fill.
        ObjectRecHandle grouped = make(kPanelObject, { 300, 300, 310, 310 }, true);
        (*grouped)->set_groupingLevel(1);
        lv::panel_data(grouped)->style.mainFill = 5;
        ASSERT_TRUE(CanPasteAttributes());
        // The second flag, off here, is the shape group that the circle test turns on.
        EXPECT_EQ(PasteAttributesToSelection(false, false, c.style, c.size, c.position), 1);
        const Rect got = shape_rect(target);
        EXPECT_EQ(got.top, c.expectedShape.top) << c.what;
        EXPECT_EQ(got.left, c.expectedShape.left) << c.what;
        EXPECT_EQ(got.bottom, c.expectedShape.bottom) << c.what;
        EXPECT_EQ(got.right, c.expectedShape.right) << c.what;
        EXPECT_EQ(lv::panel_data(target)->style.mainFill, c.expectedFill) << c.what;
        EXPECT_EQ(lv::panel_data(grouped)->style.mainFill, 5) << c.what << ": objects in groups are left alone";
        // Each case builds its own three objects, so the list is emptied to keep this target out
        // of the next paste.
        lv::test::dispose_current_list();
    }
}

TEST_F(PasteAttributes, ACircleShapeTurnsTheTargetIntoACircleObject)
{
    ObjectRecHandle circle = make(kCirclePanelObject, { 0, 0, 100, 100 }, false);
    copy_from(circle);
    ObjectRecHandle panel = make(kPanelObject, { 200, 200, 300, 300 }, true);
    PasteAttributesToSelection(false, true, false, false, false);
    EXPECT_EQ(lv::kind_of(panel), unsigned(kCirclePanelObject));
    EXPECT_EQ(lv::panel_data(panel)->shape.IsCircleRec, 1);
    // The new source is not selected, so the second paste still goes to the same panel, by now a
    // circle.
    copy_from(make(kPanelObject, { 0, 0, 50, 50 }, false));
    PasteAttributesToSelection(false, true, false, false, false);
    EXPECT_EQ(lv::kind_of(panel), unsigned(kPanelObject)) << "and back";
}

TEST_F(PasteAttributes, StarSettingsComeOnlyFromAStarPanel)
{
    ObjectRecHandle plain = make(kPanelObject, { 0, 0, 50, 50 }, false);
    lv::panel_data(plain)->style.numOfSpikes = 9;
    copy_from(plain);
    ObjectRecHandle star = make(kPanelObject, { 100, 100, 150, 150 }, true);
    lv::panel_data(star)->panelShapeKind = 5;
    lv::panel_data(star)->style.numOfSpikes = 4;
    PasteAttributesToSelection(false, false, true, false, false);
    EXPECT_EQ(lv::panel_data(star)->style.numOfSpikes, 4) << "a plain panel's style keeps the star's spikes";
    lv::panel_data(plain)->panelShapeKind = 3;
    // The clipboard holds values taken at copy time, so the new panelShapeKind counts only after
    // another copy. Kind 3 then passes its 9 spikes to a target of kind 5.
    copy_from(plain);
    PasteAttributesToSelection(false, false, true, false, false);
    EXPECT_EQ(lv::panel_data(star)->style.numOfSpikes, 9);
}

TEST_F(PasteAttributes, TheCurrentStatesStyleReachesTheOtherStates)
{
    ObjectRecHandle button = make(kPanelObject, { 10, 10, 60, 40 }, true);
    auto series = make_series(button, 2, { true, true, true });
    lv::panel_data(button)->style.mainFill = 42;
    // Index 0 is the button itself, the state on show, so the loops start at 1.
    for (UInt32 i = 1; i < 3; ++i) {
        lv::panel_data((*series)->states[i])->style.mainFill = 3;
        // The places differ, 1 and 2, so a style copied whole with a single start position would
        // fail for at least one state.
        lv::panel_data((*series)->states[i])->style.set_fillSeriesStartPos(i);
    }
    // The call below is given no object, so the button has to be the active one first.
    SetActiveObject(button);
    copy_from(button);
    EXPECT_EQ(ApplyAttributesToOtherStates(false, false, true, false, false, false), 1);
    for (UInt32 i = 1; i < 3; ++i) {
        ObjectRecHandle s = (*series)->states[i];
        EXPECT_EQ(lv::panel_data(s)->style.mainFill, 42) << "state " << i;
        EXPECT_EQ(lv::panel_data(s)->style.fillSeriesStartPos(), i) << "state " << i << " keeps its series place";
        // A cache made with fill 3 would no longer match the pasted style, so each state must be
        // marked.
        EXPECT_EQ((*s)->needsCacheReMade(), 1u);
    }
    // Starting at -1 proves that the 0 expected below was really written by the call.
    SInt32 count = 0, shown = -1;
    GetAlternateStateIndex(gTopObjectHandle, &count, &shown);
    EXPECT_EQ(shown, 0) << "the state shown before is shown again";
    EXPECT_EQ(gTopObjectHandle, button);
}

TEST_F(PasteAttributes, PasteStyleLeavesShapesAndMarksTheTargets)
{
    ObjectRecHandle source = make(kPanelObject, { 0, 0, 100, 100 }, false);
    lv::panel_data(source)->style.mainFill = 31;
    copy_from(source);
    ObjectRecHandle target = make(kPanelObject, { 200, 200, 240, 260 }, true);
    const Rect before = shape_rect(target);
    PasteStyleToSelection();
    EXPECT_EQ(lv::panel_data(target)->style.mainFill, 31);
    const Rect after = shape_rect(target);
    EXPECT_TRUE(EqualRect(&before, &after));
    // The target is still selected, so the emptied clipboard alone must make the answer false.
    gStyleClipboard = {};
    EXPECT_FALSE(CanPasteAttributes()) << "nothing copied";
}

}

namespace {

struct PasteAttributesDialog : lv::test::ToolTest {
    void TearDown() override
    {
        lv::test::end_dialog_scripts();
        gStyleClipboard = {};
        ToolTest::TearDown();
    }
};

// Through the dialog: Size then Position (which unchecks Size), Style off, OK: the target
// is centred on the source's place and keeps its own size and style. With nothing
// checked Return does nothing, and Cancel pastes nothing.
TEST_F(PasteAttributesDialog, PositionUnchecksSizeAndOkPastesTheCheckedGroups)
{
    ObjectRecHandle source = make_panel({ 0, 0, 100, 100 }, false);
    lv::panel_data(source)->style.mainFill = 77;
    ObjectRecHandle target = make_panel({ 200, 200, 240, 260 }, true);
    lv::panel_data(target)->style.mainFill = 5;
    StyleClipboardRec c {};
    c.envelopeValid = c.styleValid = c.fromText = 1; // a text's attributes enable every group
    c.bounds = (*source)->totalImageRect;
    c.envelope = lv::panel_data(source)->shape;
    c.style = lv::panel_data(source)->style;
    gStyleClipboard = c;
    const Rect before = (*target)->totalImageRect;
    // The script is set first because the dialog runs to its end inside the call below.
    lv::test::when_dialog_shown([] { lv::test::click_dialog_item(2); });
    RunPasteAttributesDialog();
    EXPECT_TRUE(EqualRect(&(*target)->totalImageRect, &before)) << "Cancel pastes nothing";
    lv::test::when_dialog_shown([] {
        // The click toggles: Style is on when the dialog opens.
        lv::test::click_dialog_item(3); // Style off: nothing checked
        lv::test::type_keys("\r");      // does nothing
        lv::test::click_dialog_item(6); // Size
        lv::test::click_dialog_item(7); // Position unchecks Size
        lv::test::click_dialog_item(1);
    });
    RunPasteAttributesDialog();
    Rect shape {};
    GetDistortionRecBounds(&lv::panel_data(target)->shape, &shape);
    // 260 - 200 = 60; had Size stayed checked, the width would be the source's 100.
    EXPECT_EQ(shape.right - shape.left, 60) << "the size is kept";
    // The source's middle is (0 + 100) / 2 = 50, which the 60 wide target meets from 20 to 80.
    EXPECT_EQ((shape.left + shape.right) / 2, (c.envelope.boundsR.left + c.envelope.boundsR.right) / 2);
    EXPECT_EQ(lv::panel_data(target)->style.mainFill, 5) << "the style was unchecked";
}

}
