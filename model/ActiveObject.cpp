/*
 * Copies an object's stored style, shape options and text parameters into the global current
 * settings, and writes part of the text ones back. SetActiveObject picks the object and passes it
 * to LoadObjectSettings, which chooses the text or the panel loader by kind. Both loaders make the
 * style record current first and test its shadow afterwards, because that test reads the globals.
 * StoreTextSettingsInObject goes the other way, from globals to object.
 */
#include "model/ActiveObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "platform/core/TextEdit.h"
#include "styles/StyleServices.h"
#include "text/TextServices.h"

using lv::kind_of;

namespace {

// Top bit of textFlags; the loader tests it and StoreTextSettingsInObject sets or clears it.
constexpr UInt16 kFusedTextFlag = 0x8000;

// For circle kinds the shape's point fields hold parameters, not coordinates: topPt1 carries start
// angle and sweep, topPt2.v the depth percent.
void load_circle_settings(const DistortionRec& shape)
{
    gBuildFromTop = shape.buildFromTop;
    gCircleStartAngle = shape.topPt1.v;
    gCircleSweep = shape.topPt1.h;
    gCircleDepthPercent = shape.topPt2.v;
}

// Reads gCurrentStyle, so the object's style must be current before the call. The bound is
// exclusive: 4 accepts fill types from 5 up.
bool shadow_fill_on(SInt16 typeAbove)
{
    return gCurrentStyle.shadowOnOffSwitch() && gCurrentStyle.ShadowFill != 0
        && SInt32(gCurrentStyle.ShadowFillType()) > typeAbove;
}

void load_text_settings(ObjectRecHandle h)
{
    Handle content = (*h)->dataHandle;
    // The content stays locked because t points into it and is used across calls that could move
    // memory.
    HLock(content);
    TextObjectData* t = lv::text_data(h);
    gCurShapeHeightChar = UInt16(t->shape.shapeHeightChar());
    // The font menu is asked only for a real item: an item of 0 or below once made
    // activation retry without end.
    if ((*h)->customPathHandle)
        gCurPanelShapeKind = 10;
    else if (gCurFontMenuItem > 0)
        IsCurrentFontMenuItem(gCurFontMenuItem);
    gCurStyleIndex = t->styleIndex;
    gCurShapeIndex = t->shapeIndex;
    gCurKernTable = t->kernTable;
    gCurNSTextStoragePtr = (*h)->nsTextStorage.ref;
    if ((*h)->type() == kCircleTextObject)
        load_circle_settings(t->shape);
    // Must come before the shadow test below, which would otherwise judge the previously active
    // object's style.
    MakeStyleRecordCurrent(&t->style);
    gHyphenationFactor = GetHyphenationFactor((*h)->hyphenationRadioSetting());
    gFrontToBackSetting = t->frontToBack;
    gCurLetterSpacing = t->letterSpacing;
    gCurWordSpacing = t->wordSpacing;
    gCurLineSpacing = t->lineSpacing;
    // Without a TextEdit record gJustSetting keeps its earlier value.
    TEHandle te(t->teHandle);
    if (te && *te)
        gJustSetting = (*te)->just;
    gFusionSetting = (t->textFlags & kFusedTextFlag) ? 1 : 0;
    // Fused text needs the outline region even when no shadow fill asks for it.
    gOutlineRegionFlag = (gFusionSetting || shadow_fill_on(4)) ? 1 : 0;
    LoadShapeOptionFlags(&t->shape);
    HUnlock(content);
}

void load_panel_settings(ObjectRecHandle h)
{
    // A panel has no text being edited, so the text globals are reset rather than left pointing at
    // the last text object.
    gTextDrawOptionFlag = 0;
    gCurTEHandle = nullptr;
    Handle content = (*h)->dataHandle;
    HLock(content);
    PanelObjectData* p = lv::panel_data(h);
    gCurStyleIndex = p->styleIndex;
    gCurShapeIndex = p->shapeIndex;
    MakeStyleRecordCurrent(&p->style);
    gCurPanelShapeKind = p->panelShapeKind;
    gCurShapeKind = p->panelShapeKind;
    // Circle panels leave gPanelShapeOption as it was; the other panels take it from the low byte
    // of panelFlags.
    if ((*h)->type() == kCirclePanelObject)
        load_circle_settings(p->shape);
    else
        gPanelShapeOption = UInt8(p->panelFlags & 0xFF);
    LoadShapeOptionFlags(&p->shape);
    gOutlineRegionFlag = shadow_fill_on(5) ? 1 : 0;
    HUnlock(content);
}

}

void SetActiveObject(ObjectRecHandle h)
{
    if (lv::list_is_empty())
        gCurObjectHandle = nullptr;
    else
        gCurObjectHandle = ObjectIsInList(h) ? h : gTopObjectHandle;
    // With nothing to activate, the style and shape settings keep their last values; just the two
    // handles are cleared.
    if (!gCurObjectHandle) {
        gCurDataHandle = nullptr;
        return;
    }
    gCurDataHandle = (*gCurObjectHandle)->dataHandle;
    LoadObjectSettings(gCurObjectHandle);
}

void LoadObjectSettings(ObjectRecHandle h)
{
    // A styled object whose data is absent matches none of the branches below, so the current
    // settings stay unchanged.
    if (!h || !*h)
        return;
    unsigned k = kind_of(h);
    if (IsTextKind(k) && lv::text_data(h))
        load_text_settings(h);
    else if (IsPanelKind(k) && lv::panel_data(h))
        load_panel_settings(h);
    else if (!IsStyledKind(k)) {
        gCurTEHandle = nullptr;
        gTextDrawOptionFlag = 0;
    }
}

// Writes back neither the style nor the shape options. An object without text data is left alone.
void StoreTextSettingsInObject(ObjectRecHandle h)
{
    TextObjectData* t = lv::text_data(h);
    if (!t)
        return;
    t->frontToBack = gFrontToBackSetting;
    // Touches the top bit alone: 0x0003 becomes 0x8003 with fusion on and returns to 0x0003 with
    // it off.
    t->textFlags = UInt16(gFusionSetting ? (t->textFlags | kFusedTextFlag) : (t->textFlags & ~kFusedTextFlag));
    TEHandle te(t->teHandle);
    if (te && *te)
        (*te)->just = gJustSetting;
    t->letterSpacing = gCurLetterSpacing;
    t->wordSpacing = gCurWordSpacing;
    t->lineSpacing = gCurLineSpacing;
    // Each factor is stored as the setting that loads it again (0.9 as 1, not as 2, which
    // would load as 1.0 and lose the user's choice).
    unsigned setting = gHyphenationFactor >= 0.95f ? 2 : (gHyphenationFactor >= 0.5f ? 1 : 0);
    (*h)->set_hyphenationRadioSetting(setting);
}

// Refreshes the content handle after the object's data handle has changed, without reloading
// settings and so without overwriting current edits.
void UpdateActiveContentHandle()
{
    gCurDataHandle = (gCurObjectHandle && *gCurObjectHandle && !lv::list_is_empty())
        ? (*gCurObjectHandle)->dataHandle
        : Handle();
}

void LoadShapeOptionFlags(const DistortionRec* shape)
{
    gLinkTopAndBot = shape->linkTopAndBot();
    gLinkLeftAndRight = shape->linkLeftAndRight();
    gMirrorTopAndBot = shape->mirrorTopAndBot();
    gMirrorLeftAndRight = shape->mirrorLeftAndRight();
    gPrecisionMapping = shape->precisionMapping();
    gParallelCharacters = shape->parallelCharacters();
    gSquareShapeSides = shape->squareShapeSides();
    gCurveStraightLines = shape->curveStraightLines();
}

// Copies the flags and the two curve values from the active object's shape to its DistortionRecF,
// taking them from the object and not from the globals. Does nothing if either record is absent.
void SyncShapeFlagsToFixedShape()
{
    if (!gCurDataHandle)
        return;
    PanelObjectData* d = lv::styled_prefix(gCurObjectHandle);
    DistortionRecF* f = lv::shape_f_of(gCurObjectHandle);
    if (!d || !f)
        return;
    const DistortionRec& s = d->shape;
    f->set_linkTopAndBot(s.linkTopAndBot());
    f->set_linkLeftAndRight(s.linkLeftAndRight());
    f->set_mirrorTopAndBot(s.mirrorTopAndBot());
    f->set_mirrorLeftAndRight(s.mirrorLeftAndRight());
    f->set_precisionMapping(s.precisionMapping());
    f->set_parallelCharacters(s.parallelCharacters());
    f->set_squareShapeSides(s.squareShapeSides());
    f->set_curveStraightLines(s.curveStraightLines());
    f->curveTop = s.curveTop;
    f->curveBottom = s.curveBottom;
}

Float32 GetHyphenationFactor(unsigned setting)
{
    if (setting == 0)
        return 0.0f;
    return setting == 1 ? 0.9f : 1.0f;
}

UInt8 GetNewTextOptionFlag() { return gNewTextOptionFlag; }
