/*
 * Making an object active points gCurObjectHandle and gCurDataHandle at it and loads its settings
 * into globals, while StoreTextSettingsInObject carries text settings the other way. The tests
 * write to a record or to the globals, activate, and read the globals back, so a change to a
 * record shows after the next SetActiveObject. The object name tests use the same fixture: names
 * go in as Pascal strings, are kept as UTF-16 units and come back in Mac Roman.
 */
#include "support/DocumentFixture.h"
#include "model/ActiveObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectNames.h"
#include "platform/core/TextEdit.h"
#include "styles/CurrentStyle.h"

#include <cstring>

namespace {

using lv::test::DocumentTest;
using ActiveObjectTest = DocumentTest;

TEST_F(ActiveObjectTest, ActivationFallsBackToTheHead)
{
    // The list is still empty, so there is no head to fall back on and both globals end up null.
    SetActiveObject(nullptr);
    EXPECT_TRUE(gCurObjectHandle == nullptr);
    EXPECT_TRUE(gCurDataHandle == nullptr);
    ObjectRecHandle back = make(kPanelObject);
    ObjectRecHandle front = make(kTextObject);
    SetActiveObject(back);
    EXPECT_TRUE(gCurObjectHandle == back);
    EXPECT_TRUE(gCurDataHandle == (*back)->dataHandle);
    // front was made last and heads the list. The fallback must pick it, not leave back active.
    SetActiveObject(detached());
    EXPECT_TRUE(gCurObjectHandle == front);
}

TEST_F(ActiveObjectTest, PictureActivationKeepsTheStyle)
{
    ObjectRecHandle text = make(kTextObject);
    lv::text_data(text)->style.mainFill = 42;
    SetActiveObject(text);
    EXPECT_EQ(gCurrentStyle.mainFill, 42);
    // Plants a text edit handle so that the null seen below can only come from activating the
    // picture.
    gCurTEHandle = lv::text_data(text)->teHandle;
    // Nothing here disposes of pic, so the teardown's handle count balances only if disposing of
    // the picture object frees it.
    Handle pic = NewHandleClear(8);
    ASSERT_EQ(NewObject(Rect { 0, 0, 5, 5 }, kPictureObject, pic, true, 0), 1);
    SetActiveObject(gTopObjectHandle);
    EXPECT_TRUE(gCurTEHandle == nullptr);
    EXPECT_EQ(gCurrentStyle.mainFill, 42);
}

TEST_F(ActiveObjectTest, TextOnAPathIsShapeKindTen)
{
    ObjectRecHandle text = make(kTextObject);
    (*text)->customPathHandle = TypedHandle<CustomPathRecord>(NewHandleClear(80));
    // A value other than 10, so the result must come from the activation.
    gCurPanelShapeKind = 3;
    gCurFontMenuItem = 0; // once made activation loop without end
    SetActiveObject(text);
    EXPECT_EQ(gCurPanelShapeKind, 10);
}

TEST_F(ActiveObjectTest, OutlineRegionFlagThresholdsDifferForTextAndPanels)
{
    // The same style gives different answers by kind: shadow fill type 5 raises the flag for text
    // but not for a panel, and type 6 raises it for both.
    for (unsigned kind : { unsigned(kTextObject), unsigned(kPanelObject) }) {
        ObjectRecHandle h = make(kind);
        StyleRecord& style = lv::styled_prefix(h)->style;
        style.set_shadowOnOffSwitch(1);
        style.ShadowFill = 3;
        style.set_ShadowFillType(5);
        SetActiveObject(h);
        EXPECT_EQ(gOutlineRegionFlag, kind == kTextObject ? 1 : 0) << kind;
        style.set_ShadowFillType(6);
        // h is already active, yet its record must be read again. Returning early for the same
        // handle would leave the panel's flag at 0.
        SetActiveObject(h);
        EXPECT_EQ(gOutlineRegionFlag, 1) << kind;
    }
}

TEST_F(ActiveObjectTest, TextSettingsRoundTripIncludingHyphenation)
{
    ObjectRecHandle h = make(kTextObject);
    for (float factor : { 0.0f, 0.9f, 1.0f }) {
        gHyphenationFactor = factor;
        gCurLetterSpacing = 7;
        gCurWordSpacing = -3;
        gCurLineSpacing = 12;
        gJustSetting = teFlushRight;
        gFusionSetting = 1;
        gFrontToBackSetting = 1;
        StoreTextSettingsInObject(h);
        // These values differ from the stored ones, and 0.5 is none of the three factors, so the
        // checks below pass only if activation really loads the object.
        gHyphenationFactor = 0.5f;
        gCurLetterSpacing = gCurWordSpacing = gCurLineSpacing = 0;
        gJustSetting = 0;
        gFusionSetting = gFrontToBackSetting = 0;
        SetActiveObject(h);
        EXPECT_FLOAT_EQ(gHyphenationFactor, factor) << "the hyphenation choice must survive a store and load";
        EXPECT_EQ(gCurLetterSpacing, 7);
        EXPECT_EQ(gCurWordSpacing, -3);
        EXPECT_EQ(gCurLineSpacing, 12);
        EXPECT_EQ(gJustSetting, teFlushRight);
        EXPECT_EQ(gFusionSetting, 1);
        EXPECT_EQ(gFrontToBackSetting, 1);
    }
}

TEST_F(ActiveObjectTest, ShapeOptionsLoadAndSyncToTheFixedShape)
{
    ObjectRecHandle h = make(kPanelObject);
    PanelObjectData* p = lv::panel_data(h);
    p->shape.set_mirrorTopAndBot(1);
    p->shape.set_curveStraightLines(1);
    p->shape.curveTop = 1;
    // The low bits hold option 7; the top bit must not leak into gPanelShapeOption.
    p->panelFlags = 0x8007;
    SetActiveObject(h);
    EXPECT_EQ(gMirrorTopAndBot, 1);
    EXPECT_EQ(gLinkTopAndBot, 0);
    EXPECT_EQ(gCurveStraightLines, 1);
    EXPECT_EQ(gPanelShapeOption, 7);
    // The flags were set on shape alone; after the sync the same values must stand in shapeF.
    SyncShapeFlagsToFixedShape();
    EXPECT_EQ(p->shapeF.mirrorTopAndBot(), 1u);
    EXPECT_EQ(p->shapeF.curveTop, 1);
}

using ObjectNamesTest = DocumentTest;

TEST_F(ObjectNamesTest, NamesAreCutAndKeepTheirCharacters)
{
    ObjectRecHandle h = make(kPanelObject);
    Str255 in, out;
    // Byte 0 of a Pascal string is its length, so the text starts at in + 1. Of these 30
    // characters 23 are kept, and the last, out[23], is the 23rd letter, 'w'.
    std::memcpy(in + 1, "abcdefghijklmnopqrstuvwxyz1234", 30);
    in[0] = 30;
    SetObjectName(h, in);
    EXPECT_EQ((*h)->objectName.length, 23);
    GetObjectNamePString(h, out);
    EXPECT_EQ(out[0], 23);
    EXPECT_EQ(out[23], 'w');

    const UInt8 accented[] = { 4, 'C', 0x8E, 't', 0xA5 }; // "Cét•" in Mac Roman
    SetObjectName(h, accented);
    // The stored units count from 0 and the Pascal bytes from 1: accented[2], 0x8E, lands in
    // unicode[1] as U+00E9, and accented[4], 0xA5, in unicode[3] as U+2022.
    EXPECT_EQ((*h)->objectName.unicode[1], 0x00E9);
    EXPECT_EQ((*h)->objectName.unicode[3], 0x2022);
    GetObjectNamePString(h, out);
    EXPECT_EQ(std::memcmp(out, accented, 5), 0);

    (*h)->objectName.unicode[0] = 0x4E2D; // no Mac Roman form
    GetObjectNamePString(h, out);
    EXPECT_EQ(out[1], '?');
}

TEST_F(ObjectNamesTest, DefaultNames)
{
    ObjectRecHandle text = make(kTextObject);
    // The text has 34 units, so the default name is cut to 23, and the leading return has to
    // become a space.
    lv::set_object_text(text, u"\rHello there, a long headline text");
    SetDefaultObjectName(text);
    EXPECT_EQ((*text)->objectName.unicode[0], u' ');
    EXPECT_EQ((*text)->objectName.length, 23);
    ObjectRecHandle marker = detached(kGroupBeginMarker);
    SetInitialObjectName(marker);
    EXPECT_EQ((*marker)->objectName.length, 0);
    // No naming routine is called for this panel: creation itself has to name it.
    ObjectRecHandle panel = make(kPanelObject);
    EXPECT_GT((*panel)->objectName.length, 0);
}

}
