/*
 * Translates the workshop's page and element into one part of gCurrentStyleSettings and lets pages
 * and popups read and change that part. CurrentWorkshopPart makes the choice and current_part
 * turns it into a pointer, so accessors write straight into the shared settings and do nothing
 * where no part applies. Opacity, noise and fuzziness pass through global copies instead: load,
 * edit, store, with page and element unchanged in between. A reload runs from
 * LoadWorkshopFromSelection to RefreshWorkshopFromStyle, which fills the settings first and then
 * refreshes the page on show.
 */
#include "palettes/workshop/StyleWorkshop.h"

#include "cocoa/CocoaServices.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "palettes/popups/FillChoices.h"
#include "palettes/workshop/WorkshopLiveApply.h"
#include "palettes/workshop/WorkshopPages.h"
#include "platform/core/SafeMath.h"
#include "render/ColorTableEntry.h"
#include "model/WindowTable.h"
#include "styles/ColorSlots.h"
#include "styles/StyleSettingsRules.h"

#include <cstring>

UInt32 gWorkshopEffectKind = 1;
UInt8 gColorPopupEditsFore = 1;
UInt8 gForeColorKind = 0;
UInt8 gBackColorKind = 0;
SInt16 gForeColorTint = 0;
SInt16 gBackColorTint = 0;
UInt8 gWorkshopHasSelection = 0;
SInt32 gCurElementSettingCache = 0;
// Borrowed pointer into gCurrentStyleSettings.extraStyleInfo, null until
// SelectLightingRecForEffectKind runs; nothing here frees it.
LightingRec* gWorkshopLightingRec = nullptr;
SInt32 gLightDialElevation = 0;
SInt32 gLightDialAzimuth = 0;
SInt16 gElementTitleMessage = 0;
OpacityInfo gOpacityBeingEdited {};
NoiseInfo gNoiseBeingEdited {};
SInt16 gFuzzinessBeingEdited = 0;

namespace {
unsigned s_refreshes = 0;

// Null on the effects page and for an element beyond 2, so callers have to test it. Otherwise it
// points into the live settings, and a write through it needs no separate store.
CurrentStylePart* current_part()
{
    const int part = CurrentWorkshopPart();
    return part < 0 ? nullptr : &gCurrentStyleSettings.parts[part];
}

bool colour_output()
{
    return gColorDrawingEnabled && gScreenDepth > 1;
}

LightingRec* lighting_rec_of(UInt32 kind)
{
    ExtraStyleInfo& x = gCurrentStyleSettings.extraStyleInfo;
    switch (kind) {
    case 1:
        return &x.embossRecord;
    case 2:
        return &x.bevelRecord;
    case 3:
        return &x.textureRecord;
    default:
        return &x.glossRecord;
    }
}

// Three destinations: with colour drawing on, the lighting record on page 2 or the part's slot on
// the other pages; without it, the slot's qdColor, with rgb left alone. The part branch takes kind
// and tint from the slot, so SetCurrentElementColor has to store them before this runs, while page
// 2 reads the globally chosen kind and tints by a fixed 50.
void update_element_rgb(bool fore, SInt16 n)
{
    if (colour_output()) {
        if (gWorkshopPage == 2) {
            // Chosen anew each time, because gWorkshopLightingRec may be null or still belong to
            // an earlier effect kind.
            SelectLightingRecForEffectKind();
            RGBColor& target = fore ? gWorkshopLightingRec->hiLightColor : gWorkshopLightingRec->loLightColor;
            if ((fore ? gForeColorKind : gBackColorKind) == 0)
                (void)GetCustomColorTableEntry(&target, n); // a missing entry leaves the colour as it was
            else
                TintRGBColor(&target, n, 50);
            return;
        }
        CurrentStylePart* p = current_part();
        if (!p)
            return;
        CurrentColorSlot& slot = fore ? p->fore : p->back;
        if (slot.isSpot == 0)
            (void)GetCustomColorTableEntry(&slot.rgb, n); // a missing entry leaves the colour as it was
        else
            TintRGBColor(&slot.rgb, n, SInt16(slot.tint));
        return;
    }
    if (CurrentStylePart* p = current_part()) {
        CurrentColorSlot& slot = fore ? p->fore : p->back;
        slot.qdColor = SInt16(ClassicQDColorForIndex(fore ? 1 : 0, n));
    }
}

// Looks at the shared tile editing copy, not at the current part's own tile, so the answer fits
// whatever was last loaded into that copy. One departure is enough, for example a scale of 99 or
// two horizontal tiles.
bool tiling_untouched()
{
    const TileEditingCopy& t = gTileEditingCopy;
    return t.tilingMethod <= 1 && t.tileRotationAngle == 0 && t.tileScale == 100 && t.numHorTiles == 1
        && t.numVertTiles == 1 && t.horBias == 0 && t.vertBias == 0;
}
}

int CurrentWorkshopPart()
{
    static const int kPartOfElement[2][3] = {
        { kPartMainFill, kPartMainPinStripe, kPartMainOutline },
        { kPartShadowFill, kPartShadowPinStripe, kPartShadowOutline },
    };
    if (gWorkshopPage > 1 || gWorkshopElement > 2)
        return -1;
    return kPartOfElement[gWorkshopPage][gWorkshopElement];
}

SInt16 GetCurrentElementSetting()
{
    const CurrentStylePart* p = current_part();
    return p ? p->partValue : 0;
}

void SetCurrentElementSetting(SInt16 value)
{
    if (CurrentStylePart* p = current_part())
        p->partValue = value;
}

SInt16 GetPartSetting(SInt32 part)
{
    if (part < 0 || part >= kStylePartCount)
        return 0;
    return gCurrentStyleSettings.parts[part].partValue;
}

void SetCurrentElementThickness(SInt16 value)
{
    if (CurrentStylePart* p = current_part())
        p->thickness = value;
}

// Leaves the slot's rgb and qdColor alone; UpdateCurrentElementForeRGB or its back twin has to
// follow with the same number to bring the display colour into line.
void SetCurrentElementColor(Boolean isFore, SInt16 colorNumber)
{
    CurrentStylePart* p = current_part();
    if (!p)
        return;
    CurrentColorSlot& slot = isFore ? p->fore : p->back;
    slot.colorIndex = colorNumber;
    slot.isSpot = isFore ? gForeColorKind : gBackColorKind;
    slot.tint = UInt16(isFore ? gForeColorTint : gBackColorTint);
}

void SetCurrentColorKind(Boolean isFore, UInt8 kind)
{
    (isFore ? gForeColorKind : gBackColorKind) = kind;
}

void UpdateCurrentElementForeRGB(SInt16 colorNumber) { update_element_rgb(true, colorNumber); }
void UpdateCurrentElementBackRGB(SInt16 colorNumber) { update_element_rgb(false, colorNumber); }

ControlRef GetCurrentElementImage(SInt32* imageID)
{
    const CurrentStylePart* p = current_part();
    if (p && imageID)
        *imageID = p->imageID;
    return GetCurrentFillKindButton();
}

void SetCurrentShaderIndex(SInt32 index)
{
    if (gWorkshopPage != 0 || index < 0)
        return;
    ShaderFillInfo& s = gCurrentStyleSettings.shaderFillInfo;
    // Index 13 gives row 2 and column 3.
    const unsigned row = unsigned(index / 5), column = unsigned(index % 5);
    bool switchedOn = false;
    switch (gWorkshopElement) {
    case 0:
        // Read before the flag is set, so that RefreshCurrentShaderCheck runs on a change from off
        // to on and not on each new pick.
        switchedOn = !s.fillShader_OnOff();
        s.set_fillShader_OnOff(1);
        s.set_fillShaderRowIndex(row);
        s.set_fillShaderColumnIndex(column);
        break;
    case 1:
        switchedOn = !s.inlineShader_OnOff();
        s.set_inlineShader_OnOff(1);
        s.set_inlineShaderRowIndex(row);
        s.set_inlineShaderColumnIndex(column);
        break;
    case 2:
        switchedOn = !s.outlineShader_OnOff();
        s.set_outlineShader_OnOff(1);
        s.set_outlineShaderRowIndex(row);
        s.set_outlineShaderColumnIndex(column);
        break;
    default:
        return;
    }
    if (switchedOn)
        RefreshCurrentShaderCheck();
}

void SetCurrentShaderRotation(SInt32 angle)
{
    if (gWorkshopPage != 0)
        return;
    // The field holds 0-359; a negative remainder would not fit its nine bits.
    SInt32 r = angle % 360;
    // The remainder keeps the sign of the angle: -450 % 360 is -90, which becomes 270.
    if (r < 0)
        r += 360;
    ShaderFillInfo& s = gCurrentStyleSettings.shaderFillInfo;
    switch (gWorkshopElement) {
    case 0:
        s.set_fillShaderRotation(unsigned(r));
        break;
    case 1:
        s.set_inlineShaderRotation(unsigned(r));
        break;
    case 2:
        s.set_outlineShaderRotation(unsigned(r));
        break;
    default:
        break;
    }
}

Boolean GetCurrentShaderOnOff(SInt32 element)
{
    const ShaderFillInfo& s = gCurrentStyleSettings.shaderFillInfo;
    switch (element) {
    case 0:
        return s.fillShader_OnOff() != 0;
    case 1:
        return s.inlineShader_OnOff() != 0;
    case 2:
        return s.outlineShader_OnOff() != 0;
    default:
        return false;
    }
}

void LoadOpacityForEditing()
{
    const CurrentStylePart* p = current_part();
    if (!p)
        return;
    gOpacityBeingEdited = p->opacity;
    // Without a mask the end value follows the start value. The change is made in the copy and
    // reaches the part when StoreOpacityFromEditing runs.
    if (gOpacityBeingEdited.maskIndex() == 0)
        gOpacityBeingEdited.set_endValue(gOpacityBeingEdited.startValue());
}

// The part is looked up again at store time; if page or element changed since the load, the copy
// would land in a different part.
void StoreOpacityFromEditing()
{
    if (CurrentStylePart* p = current_part())
        p->opacity = gOpacityBeingEdited;
}

void LoadNoiseForEditing()
{
    if (const CurrentStylePart* p = current_part()) {
        gNoiseBeingEdited = p->noise;
        gFuzzinessBeingEdited = p->fuzziness;
    }
}

void StoreNoiseFromEditing()
{
    if (CurrentStylePart* p = current_part()) {
        p->noise = gNoiseBeingEdited;
        p->fuzziness = gFuzzinessBeingEdited;
    }
}



void LoadTileEditCopyForPart(SInt32 part)
{
    if (part < 0 || part >= kStylePartCount)
        return;
    LoadTileInfoForEditing(&gCurrentStyleSettings.parts[part].tile, true, false);
}

void SelectLightingRecForEffectKind()
{
    gWorkshopLightingRec = lighting_rec_of(gWorkshopEffectKind);
    gLightDialElevation = gWorkshopLightingRec->elevation;
    gLightDialAzimuth = gWorkshopLightingRec->azimuth;
}

void SetElementTitleMessage()
{
    if (gWorkshopPage > 1)
        return;
    static const SInt16 kTitles[3] = { 191, 131, 130 };
    if (gWorkshopElement <= 2)
        gElementTitleMessage = kTitles[gWorkshopElement];
}

// True when the tiling differs from its defaults or the part value is above 1. Failing that, the
// fill element still answers true if its page's fill type is not 1, while pinstripe and outline
// answer false.
Boolean CurrentElementShowsFillPreview()
{
    const CurrentStylePart* p = current_part();
    if (!p)
        return false;
    if (!tiling_untouched() || p->partValue > 1)
        return true;
    if (gWorkshopElement == 0)
        return (gWorkshopPage == 0 ? gCurrentStyleSettings.mainFillType : gCurrentStyleSettings.shadowFillType) != 1;
    return false;
}

Boolean MainElementShowsFillPreview() { return true; }

// Fill types above 4 decide by themselves: 5 gives 3, anything higher gives 4. Up to 4, the cast
// flag chooses between 2 and 1.
SInt32 GetCurrentShadowKind()
{
    const SInt16 type = gCurrentStyleSettings.shadowFillType;
    if (type > 4)
        return type == 5 ? 3 : 4;
    return gCurrentStyleSettings.castShadow ? 2 : 1;
}

// The two flags combine: with resetAngles, a requested offset reset goes to 0, 0; resetOffset
// alone sets 10 horizontally and -10 vertically, and is skipped when the shadow fill is a stroke.
// ConvertShadowOffsetToPolar follows each offset change so that the polar form agrees with it.
// Angles are stored shifted by 16 bits, so 225 becomes 14745600.
void ResetLightingDefaults(Boolean resetAngles, Boolean resetOffset)
{
    CurrentStyleSettings& s = gCurrentStyleSettings;
    if (resetAngles) {
        s.castShadowAzimuth = 225 << 16;
        s.castShadowElevation = 60 << 16;
        s.flipContour = 0;
        s.perspectiveBalance = 100;
        if (resetOffset) {
            s.shadowHorOffset = 0;
            s.shadowVertOffset = 0;
            ConvertShadowOffsetToPolar();
        }
        return;
    }
    if (resetOffset && !s.shadowFillIsStroke) {
        s.shadowVertOffset = -10;
        s.shadowHorOffset = 10;
        ConvertShadowOffsetToPolar();
    }
}

void RefreshWorkshopFromStyle(StyleRecord* style)
{
    if (!style)
        return;
    // Edits after a reload are a new step of undo.
    EndWorkshopEditRun();
    MakeStyleRecordCurrent(style);
    switch (gWorkshopPage) {
    case 0:
        RefreshMainPageFromSettings();
        break;
    case 1:
        RefreshShadowPage();
        break;
    default:
        RefreshEffectsPage();
        break;
    }
    WindowRef workshop = GetStyleWorkshopWindowRef();
    if (workshop && IsWindowVisible(workshop))
        InvalidateWindowContent(workshop);
    SetColorPanelFromColorSpec(gColorPopupEditsFore);
}

void LoadWorkshopFromSelection()
{
    ObjectRecHandle found = nullptr;
    PanelObjectData* prefix = GetFirstSelectedStyledObject(&found) ? lv::styled_prefix(found) : nullptr;
    if (!prefix) {
        gWorkshopHasSelection = 0;
        return;
    }
    // The block is locked while a raw pointer into it is in use, since a relocatable block could
    // move during the refresh. The prefix is fetched again after HLock for the same reason, and
    // restoring the saved state keeps a handle locked if it was locked before.
    Handle data = (*found)->dataHandle;
    const SInt8 state = HGetState(data);
    HLock(data);
    RefreshWorkshopFromStyle(&lv::styled_prefix(found)->style);
    HSetState(data, state);
    gWorkshopHasSelection = 1;
}

void ResetStyleWorkshop()
{
    SelectMainWorkshopPage();
    gWorkshopElement = 0;
    gWorkshopEffectKind = 1;
    ResetWorkshopTabs();
    gColorPopupEditsFore = 1;
    RefreshEffectsPage();
    RefreshShadowPage();
    RefreshMainPageFromSettings();
}

namespace {
void count_fill_type_button_refresh() { ++s_refreshes; }
}

const lv::InstallUpwardCall g_install_fill_type_buttons(lv::refresh_workshop_fill_type_buttons, count_fill_type_button_refresh);


// Two null pointers are equal, one null is not. The comparison is bytewise, so differing padding
// or unused bytes also make records unequal.
Boolean EqualStyleRecords(const StyleRecord* a, const StyleRecord* b)
{
    if (!a || !b)
        return a == b;
    return std::memcmp(a, b, sizeof(StyleRecord)) == 0;
}

unsigned lv::workshop_button_refresh_count() { return s_refreshes; }

// The refresh count stays as it is, so a caller measuring refreshes has to compare the count
// before and after.
void lv::reset_style_workshop_globals()
{
    lv::reset_workshop_selection();
    gWorkshopEffectKind = 1;
    gColorPopupEditsFore = 1;
    gForeColorKind = gBackColorKind = 0;
    gForeColorTint = gBackColorTint = 0;
    gWorkshopHasSelection = 0;
    gCurElementSettingCache = 0;
    gWorkshopLightingRec = nullptr;
    gLightDialElevation = gLightDialAzimuth = 0;
    gElementTitleMessage = 0;
    gOpacityBeingEdited = {};
    gNoiseBeingEdited = {};
    gFuzzinessBeingEdited = 0;
}
