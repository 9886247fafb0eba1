/*
 * Tests the questions asked about the selection and the active object before a style or text
 * command runs. Objects are built through the document fixture, and results are read from return
 * values and shared globals such as gCurObjectHandle and the text settings.
 */
#include "support/DocumentFixture.h"
#include "model/ActiveObject.h"
#include "model/SelectionQueries.h"

namespace {

using lv::test::DocumentTest;
using SelectionQueriesTest = DocumentTest;

TEST_F(SelectionQueriesTest, SingleStyledSelectionRemembersTheShape)
{
    make(kPanelObject, { 0, 0, 5, 5 }, true);
    make(kTextObject, { 0, 0, 5, 5 }, true);
    // Two styled objects are selected, so the single check fails, yet it still stores 7 as the
    // default shape index.
    EXPECT_FALSE(CheckSingleStyledSelection(7));
    EXPECT_EQ(gDefaultShapeIndex, 7);
    EXPECT_TRUE(CheckStyledSelection(3));
}

TEST_F(SelectionQueriesTest, ActiveTextTargetOfAContainerPair)
{
    ObjectRecHandle end = make(kGroupEndMarker);
    ObjectRecHandle panel = make(kPanelObject);
    ObjectRecHandle text = make(kTextObject);
    ObjectRecHandle begin = make(kGroupBeginMarker);
    for (ObjectRecHandle h : { end, panel, text, begin })
        (*h)->set_groupingLevel(1);
    (*text)->containerPartner = panel;
    (*panel)->containerPartner = text;
    (*text)->set_canBeRenderedWithPureType(1);
    // The search starts at the group's begin marker and must find the text inside, not its panel
    // partner.
    gCurObjectHandle = begin;
    ObjectRecHandle found;
    EXPECT_TRUE(GetActiveTextTarget(&found));
    EXPECT_TRUE(found == text);
    EXPECT_TRUE(gActiveTextTarget == text);
    EXPECT_TRUE(IsTextContainerPairPart(end));
    ActivateTextContainerPartner();
    EXPECT_TRUE(gCurObjectHandle == panel);
}

TEST_F(SelectionQueriesTest, TextSettersNeedAPlainText)
{
    ObjectRecHandle panel = make(kPanelObject, { 0, 0, 5, 5 }, true);
    SetTextOverlapMode(3); // no plain text: nothing
    EXPECT_EQ(gFusionSetting, 0);
    ObjectRecHandle text = make(kTextObject, { 0, 0, 5, 5 }, true);
    SetTextOverlapMode(3);
    // Mode 3 sets the fusion setting and the 0x8000 text flag; mode 2 then replaces fusion with
    // front-to-back.
    EXPECT_EQ(gFusionSetting, 1);
    EXPECT_TRUE(lv::text_data(text)->textFlags & 0x8000);
    SetTextOverlapMode(2);
    EXPECT_EQ(gFrontToBackSetting, 1);
    EXPECT_EQ(gFusionSetting, 0);
    SetTextHyphenation(1);
    EXPECT_EQ((*text)->hyphenationRadioSetting(), 1u);

    SetActiveObject(text);
    EXPECT_FALSE(ValidatePanelSelection(false)) << "a selected panel but an active text";
    SetActiveObject(panel);
    EXPECT_TRUE(ValidatePanelSelection(false));
}

}
