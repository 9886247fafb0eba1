// The style workshop's view of the current style settings: which part its pages edit
// (page and element), the accessors every page, popup and preview goes through, the
// editing copies that live while a popup edits one value, and the operations that reset
// the workshop and reload it from a style or from the selection. The workshop keeps no
// style of its own; everything it shows is gCurrentStyleSettings.
#pragma once

#include "palettes/PaletteServices.h"  // what other folders call here is declared there
#include "platform/core/MacTypes.h"
#include "platform/toolbox/HIView.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/StyleRecord.h"
#include "styles/WorkshopSelection.h"

// 1: the colour controls edit the part's fore colour; 0: its back colour.
extern UInt8 gColorPopupEditsFore;
// Colour kind chosen for the fore and back colour (1 a colour-list colour with a tint,
// 0 a plain colour) and the tint percent that goes with a kind-1 colour.
extern UInt8 gForeColorKind;
extern UInt8 gBackColorKind;
// 1 after the workshop was loaded from a selected styled object.
extern UInt8 gWorkshopHasSelection;
// The current element's part setting as last read by the pages and popups.
extern SInt32 gCurElementSettingCache;
// The lighting record of the current effect kind, and the light dial's direction.
extern LightingRec* gWorkshopLightingRec;
extern SInt32 gLightDialElevation;
extern SInt32 gLightDialAzimuth;
// Message number of the current element's title (191 fill, 131 inline, 130 outline).
extern SInt16 gElementTitleMessage;

// Editing copies of the current part's opacity, noise and fuzziness.
extern OpacityInfo gOpacityBeingEdited;
extern NoiseInfo gNoiseBeingEdited;
extern SInt16 gFuzzinessBeingEdited;

// The part index (kPartMainFill ... kPartShadowPinStripe) the page and element choose;
// -1 on the effects page or for an element outside 0-2.
int CurrentWorkshopPart();

// ---- Accessors of the current part (main and shadow pages; nothing on the effects page)

void SetCurrentElementSetting(SInt16 value);
// The part setting of part 0-5; 0 for any other index.
SInt16 GetPartSetting(SInt32 part);
void SetCurrentElementThickness(SInt16 value);
// Stores the colour number as the part's fore or back colour, with the kind and tint
// chosen for that colour.
void SetCurrentElementColor(Boolean isFore, SInt16 colorNumber);
void SetCurrentColorKind(Boolean isFore, UInt8 kind);
// Recompute the display colour of the part's fore (back) colour from a colour number; on
// the effects page the lighting record's highlight (shadow) colour.
void UpdateCurrentElementForeRGB(SInt16 colorNumber);
void UpdateCurrentElementBackRGB(SInt16 colorNumber);
// Sets the element's shader (a grid five columns wide), switching the shader on first.
void SetCurrentShaderIndex(SInt32 index);
Boolean GetCurrentShaderOnOff(SInt32 element);

void LoadOpacityForEditing();
void StoreOpacityFromEditing();
void LoadNoiseForEditing();
void StoreNoiseFromEditing();
void LoadTileEditCopyForPart(SInt32 part);

void SelectLightingRecForEffectKind();
void SetElementTitleMessage();
Boolean CurrentElementShowsFillPreview();
Boolean MainElementShowsFillPreview();
// 1 drop, 2 cast, 3 block, 4 zoom shadow.
SInt32 GetCurrentShadowKind();
void ResetLightingDefaults(Boolean resetAngles, Boolean resetOffset);

// ---- Reloading --------------------------------------------------------------------

// The two 812-byte records compared as 406 16-bit words.
Boolean EqualStyleRecords(const StyleRecord* a, const StyleRecord* b);

namespace lv {
unsigned workshop_button_refresh_count();
// Start-up values of every selector and editing copy (tests; start-up).
void reset_style_workshop_globals();
}
