/*
 * Turns a choice of fill, texture, picture or shader into changes to the current style settings,
 * for the fill, pin stripe or outline of the workshop's main or shadow page. A choice is first
 * stored as the current element's setting; the sync step then reads it back from the part and
 * derives the fill kind, tile kind and image number. Page and element come from the shared
 * workshop globals, so these must be right before a call. Previews are redrawn last, once the
 * settings agree.
 */
#include "palettes/popups/FillChoices.h"

#include "model/CurrentObject.h"
#include "model/ImageFills.h"
#include "model/SelectionQueries.h"
#include "palettes/popups/FillTypePopup.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "palettes/workshop/WorkshopCommands.h"
#include "palettes/workshop/WorkshopControls.h"
#include "palettes/workshop/WorkshopLiveApply.h"
#include "palettes/workshop/WorkshopMainPage.h"
#include "palettes/workshop/WorkshopPages.h"
#include "palettes/workshop/WorkshopShadowPage.h"
#include "render/LibraryPictures.h"

SInt16 gRememberedFillSetting = 0;

namespace {

// Application textures are the first image list's entries, library pictures the second's.
constexpr SInt16 kFirstTexture = kFirstTextureSetting;
constexpr SInt16 kFirstLibraryPicture = kFirstLibraryPictureSetting;
constexpr SInt16 kFirstAlbumPicture = 2000;

CurrentStyleSettings& s() { return gCurrentStyleSettings; }

// Maps element 0, 1 or 2 on page 0 or 1 to its index in the parts array. Other pages give -1,
// which callers must test before indexing; the element itself is not range-checked.
int part_for(SInt32 element)
{
    if (gWorkshopPage > 1)
        return -1;
    static const int kMain[3] = { kPartMainFill, kPartMainPinStripe, kPartMainOutline };
    static const int kShadow[3] = { kPartShadowFill, kPartShadowPinStripe, kPartShadowOutline };
    return gWorkshopPage == 0 ? kMain[element] : kShadow[element];
}

// The setting is read from the part, not from value, which serves only to detect a change. It must
// therefore be stored before this runs.
void sync_part(SInt32 element, SInt16 previous, SInt16 value)
{
    const int index = part_for(element);
    if (index < 0 || previous == value)
        return;
    CurrentStylePart& part = s().parts[index];
    const SInt16 setting = part.partValue;
    const bool fill = element == 0;
    if (setting < kFirstTexture || (fill && setting >= 32766)) {
        part.fillInfo.set_fillKind(1);
    } else if (setting < kFirstLibraryPicture) {
        part.fillInfo.set_fillKind(2);
        part.fillInfo.set_tileKind(UInt16(GetImageListEntryKind(setting - 259, false) & 7));
        // Image numbers run downwards: the first texture gets 0, the next one -1.
        part.imageID = kFirstTexture - setting;
        // A texture only fills plainly: blends give way to it.
        SInt16& fillType = gWorkshopPage == 0 ? s().mainFillType : s().shadowFillType;
        if (fill && fillType != 1) {
            fillType = 1;
            RefreshWorkshopPageView(true);
            SetWorkshopValue(gWorkshopPage == 0 ? gFillTypeMenuPopup : gShadowFillTypePopup, 1);
        }
    } else {
        // On the main fill, setting 2000 becomes image -2001; elsewhere it is counted from the
        // first texture like the others.
        part.fillInfo.set_fillKind(2);
        part.fillInfo.set_tileKind(UInt16(GetImageListEntryKind(setting - kFirstLibraryPicture, true) & 7));
        // Album pictures keep their own numbers on the main fill only.
        if (fill && gWorkshopPage == 0 && setting >= kFirstAlbumPicture)
            part.imageID = -(SInt32(setting) + 1);
        else
            part.imageID = kFirstTexture - setting;
    }
    // Comparing pictures with 0 instead of the previous setting keeps them from leaving early
    // here, so their previews are redrawn.
    const SInt16 known = setting >= kFirstLibraryPicture ? 0 : previous;
    if (setting == known)
        return;
    // A nonzero shadow fill switches the shadow on. A zero one switches it off only when outline
    // and pin stripe are zero too, since either still needs the shadow.
    if (gWorkshopPage == 1 && fill) {
        if (s().parts[kPartShadowFill].partValue != 0)
            EnsureShadowOn(true);
        else if (s().parts[kPartShadowOutline].partValue == 0 && s().parts[kPartShadowPinStripe].partValue == 0)
            s().shadowOn = 0;
    }
    RefreshTilePreviews(true);
}

void follow_active_object()
{
    if (gCurObjectHandle && IsStyledObject(gCurObjectHandle))
        UpdateImageSrcReferenceRect(gCurObjectHandle);
    RedrawWorkshopPreview(true);
}

}

void SyncFillTextureFromSetting(SInt16 previous, SInt16 value) { sync_part(0, previous, value); }
void SyncInlineTextureFromSetting(SInt16 previous, SInt16 value) { sync_part(1, previous, value); }
void SyncOutlineTextureFromSetting(SInt16 previous, SInt16 value) { sync_part(2, previous, value); }

void ApplyFillTypeChoice(SInt16 previous, SInt16 value)
{
    // Zero stands for the remembered setting, and is replaced before anything is stored or
    // compared.
    if (value == 0)
        value = gRememberedFillSetting;
    SetCurrentElementSetting(value);
    gCurElementSettingCache = value;
    if (gWorkshopPage > 1)
        return;
    switch (gWorkshopElement) {
    case 0:
        SyncFillTextureFromSetting(previous, value);
        if (gWorkshopPage == 0)
            RefreshMainPageFromSettings();
        break;
    case 1:
        SyncInlineTextureFromSetting(previous, value);
        break;
    case 2:
        SyncOutlineTextureFromSetting(previous, value);
        break;
    }
}

void ApplyShaderChoice(SInt32 previous, SInt32 index)
{
    SetCurrentShaderIndex(index);
    if (gWorkshopPage != 0)
        return;
    // The switch to kind 3 is made even when the index is unchanged, so picking the same shader
    // again still applies it to an element of another kind.
    switch (gWorkshopElement) {
    case 0:
        SelectMainFillKind(3);
        break;
    case 1:
        SwitchInlineKind(3);
        break;
    case 2:
        SwitchOutlineKind(3);
        break;
    }
    if (index != previous)
        RefreshShaderPreviews(true);
    if (gWorkshopElement == 0)
        RefreshMainPageFromSettings();
}

void RefreshTilePreviews(Boolean updateWorkshop)
{
    if (updateWorkshop)
        follow_active_object();
    InvalidateFillTypePreviews();
}

void RefreshShaderPreviews(Boolean updateWorkshop)
{
    ActivateTextContainerPartner();
    if (updateWorkshop)
        follow_active_object();
    InvalidateFillTypePreviews();
}

HIViewRef GetCurrentFillKindButton()
{
    if (gWorkshopElement > 2)
        return nullptr;
    if (gWorkshopPage == 0)
        return gElementKindButtons[gWorkshopElement];
    if (gWorkshopPage == 1)
        return gShadowKindButtons[gWorkshopElement];
    return nullptr;
}

// Outside the main page's three elements this falls back to the main fill's kind button, where the
// function above returns null.
HIViewRef GetCurrentShaderButton()
{
    if (gWorkshopPage == 0 && gWorkshopElement <= 2)
        return gElementShaderButtons[gWorkshopElement];
    return gElementKindButtons[0];
}
