// Workshop edits pushed into the active object: only a selected object takes them, a run
// of edits is one step of undo, and every edit marks the document changed.
#include "palettes/workshop/WorkshopLiveApply.h"

#include "model/CurrentDocument.h"
#include "model/Undo.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "palettes/PaletteDocumentFixture.h"

#include <gtest/gtest.h>

namespace {

struct WorkshopLiveApplyTest : lv::test::PaletteDocumentTest {
    // The reference points into the object's own record, so it is fetched afresh through a handle
    // for each check instead of being kept across edits or an undo.
    static StyleRecord& style(ObjectRecHandle h) { return lv::styled_prefix(h)->style; }
};

TEST_F(WorkshopLiveApplyTest, AnEditReachesTheSelectedObjectAndIsOneUndoStep)
{
    ObjectRecHandle panel = make(9);
    SetActiveObject(panel);
    LoadWorkshopFromSelection();
    ASSERT_EQ(gWorkshopHasSelection, 1);
    // Both baselines are read after the workshop has loaded the selection, so the later
    // comparisons measure the edits alone.
    const SInt16 before = style(panel).mainFillThickness;
    const SInt32 changes = gCurDocControlBlock->wChangeCount;

    // Two edits of one run: the opacity, then the thickness.
    LoadOpacityForEditing();
    // The opacity is edited through a shared global: load it, change its start value, then store
    // it back before the redraw.
    gOpacityBeingEdited.set_startValue(40);
    StoreOpacityFromEditing();
    RedrawWorkshopPreview(true);
    SetCurrentElementThickness(SInt16(before + 5));
    ApplyTileSettingsToActiveObject(true);
    EXPECT_EQ(style(panel).mainFillOpacityInfo.startValue(), 40u);
    EXPECT_EQ(style(panel).mainFillThickness, before + 5);
    EXPECT_GT(gCurDocControlBlock->wChangeCount, changes);
    EXPECT_EQ(gFileIsDirty, 1);

    PerformUndo();
    // After the undo the object is reached through the top handle, not through panel, and the
    // check stops the test before a null handle is dereferenced.
    ASSERT_TRUE(gTopObjectHandle && *gTopObjectHandle);
    EXPECT_EQ(style(gTopObjectHandle).mainFillThickness, before) << "the whole run undoes at once";
    // The starting opacity was not recorded, so this only shows that 40 is gone, while the
    // thickness must match its old value exactly.
    EXPECT_NE(style(gTopObjectHandle).mainFillOpacityInfo.startValue(), 40u);
}

TEST_F(WorkshopLiveApplyTest, AnUnselectedActiveObjectIsNotEdited)
{
    ObjectRecHandle panel = make(9);
    SetActiveObject(panel);
    // The workshop loads while the object is still selected; clearing the flag afterwards leaves
    // it the active object but unselected.
    LoadWorkshopFromSelection();
    (*panel)->set_active(0);
    const SInt16 before = style(panel).mainFillThickness;
    const SInt32 changes = gCurDocControlBlock->wChangeCount;
    // The new thickness differs from the stored one by 9, so a write by either call below would
    // show.
    SetCurrentElementThickness(SInt16(before + 9));
    ApplyTileSettingsToActiveObject(true);
    RedrawWorkshopPreview(true);
    EXPECT_EQ(style(panel).mainFillThickness, before);
    EXPECT_EQ(gCurDocControlBlock->wChangeCount, changes);
}

}
