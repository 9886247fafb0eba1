/*
 * Sends the Make Paths item through the menu dispatcher with four objects selected and one not,
 * then checks what became of each. The circle panel and circle text change type and gain path
 * data, while an existing path, the picture and the unselected panel stay as they were.
 */
#include "support/DocumentFixture.h"
#include "cocoa/text/ObjectTextBridge.h"
#include "cocoa/TextEditorWindow.h"
#include "model/PathShapes.h"
#include "model/ShapeConversions.h"
#include "paths/PathNodeList.h"
#include "paths/ShapeOutlines.h"
#include "platform/core/TextEdit.h"
#include "shell/menus/MenuCommands.h"

#include <gtest/gtest.h>

namespace {

using MakePathsCommandTest = lv::test::PathDocumentTest;

TEST_F(MakePathsCommandTest, SelectedStyledObjectsWithoutPathsBecomePathObjects)
{
    ObjectRecHandle unselected = make(kPanelObject, { 0, 0, 50, 50 }, false);
    ObjectRecHandle withPath = make(kPanelObject, { 0, 100, 50, 150 }, false);
    ObjectRecHandle circle = make(kCirclePanelObject, { 100, 0, 200, 100 }, false);
    ObjectRecHandle text = make(kCircleTextObject, { 100, 200, 300, 400 }, false);
    lv::set_object_text(text, u"Go");
    (*TEHandle(lv::text_data(text)->teHandle))->txSize = 40;
    ObjectRecHandle picture = make(kPictureObject, { 300, 0, 350, 50 }, false);
    for (ObjectRecHandle h : { withPath, circle, text, picture })
        (*h)->set_active(1);
    ASSERT_EQ(RebuildObjectPathGeometry(withPath, false, 0), 1);
    // Kept from before the command so that the same handle can be recognised afterwards; a rebuilt
    // path would fail the comparison even with equal contents.
    const Handle keptPath = (*withPath)->customPathHandle;
    // Shown first, so that the later check proves the command hides it.
    lv::set_cocoa_text_editor_visible(true);

    // A menu choice is one number: the menu's ID in the high 16 bits, the item in the low 16.
    HandleMenuCommand((SInt32(kObjectMenuID) << 16) | kObjectMenuMakePathsItem);

    EXPECT_FALSE(IsCocoaTextEditorVisible());
    EXPECT_EQ((*circle)->type(), unsigned(kPanelObject));
    EXPECT_EQ(lv::panel_data(circle)->panelShapeKind, kShapePathObject);
    EXPECT_EQ((*text)->type(), unsigned(kTextObject));
    EXPECT_TRUE((*text)->customPathHandle);
    EXPECT_TRUE(Handle((*withPath)->customPathHandle) == keptPath) << "an object with a path keeps it";
    EXPECT_FALSE((*unselected)->customPathHandle);
    EXPECT_FALSE((*picture)->customPathHandle);
}

} // namespace
