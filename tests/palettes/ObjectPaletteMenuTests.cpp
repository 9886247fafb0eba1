// The object menu's own commands: the die-cut switch of the one selected styled object.
#include "palettes/ObjectPaletteMenu.h"

#include "palettes/PaletteDocumentFixture.h"

#include <gtest/gtest.h>

namespace {

struct ObjectPaletteMenuTest : lv::test::PaletteDocumentTest { };

TEST_F(ObjectPaletteMenuTest, DieCutTogglesOnlyForOneSelectedStyledObject)
{
    ObjectRecHandle a = make(kPanelObject);
    const SInt32 changes = gCurDocControlBlock->wChangeCount;
    HandleObjectPaletteMenu(kObjectPaletteMenuID, 50, nullptr);
    EXPECT_EQ((*a)->isDieCutObject(), 1u);
    EXPECT_GT(gCurDocControlBlock->wChangeCount, changes);
    HandleObjectPaletteMenu(kObjectPaletteMenuID, 50, nullptr);
    EXPECT_EQ((*a)->isDieCutObject(), 0u);
    // With two selected objects the command does nothing.
    ObjectRecHandle b = make(kPanelObject, { 100, 100, 150, 150 });
    HandleObjectPaletteMenu(kObjectPaletteMenuID, 50, nullptr);
    EXPECT_EQ((*a)->isDieCutObject(), 0u);
    EXPECT_EQ((*b)->isDieCutObject(), 0u);
    // Another menu's item 50 is not this command.
    (*a)->set_active(0);
    HandleObjectPaletteMenu(kObjectPaletteMenuID + 1, 50, nullptr);
    EXPECT_EQ((*b)->isDieCutObject(), 0u);
}

}
