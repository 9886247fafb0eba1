// The style workshop's view of the current style settings: which part its pages edit
// (page and element), the accessors every page, popup and preview goes through, the
// editing copies that live while a popup edits one value, and the operations that reset
// the workshop and reload it from a style or from the selection. The workshop keeps no
// style of its own; everything it shows is gCurrentStyleSettings.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/toolbox/HIView.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/StyleRecord.h"

// 0 main page, 1 shadow page, 2 effects page.
extern UInt32 gWorkshopPage;
// Element of the main and shadow pages: 0 fill, 1 inline (the pin stripe), 2 outline.
extern UInt32 gWorkshopElement;
// Effect of the effects page: 1 emboss, 2 bevel, 3 texture (bump), 4 gloss.
extern UInt32 gWorkshopEffectKind;
// 1: the colour controls edit the part's fore colour; 0: its back colour.
extern UInt8 gColorPopupEditsFore;
// Colour kind chosen for the fore and back colour (1 a colour-list colour with a tint,
// 0 a plain colour) and the tint percent that goes with a kind-1 colour.
extern UInt8 gForeColorKind;
extern UInt8 gBackColorKind;
extern SInt16 gForeColorTint;
extern SInt16 gBackColorTint;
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

// The tile settings being edited, one variable per TileInfo field in editable form.
struct TileEditingCopy {
    float tileRotationAngle = 0;
    float tileScale = 100;
    float numHorTiles = 1;
    float numVertTiles = 1;
    float horBias = 0;
    float vertBias = 0;
    UInt8 independentNumTilesSliders = 0;
    UInt8 recurseTiles = 0;
    UInt8 mirrorTiles = 0;
    UInt8 distortTiles = 0;
    UInt32 textureRotationType = 1;
    UInt32 tilingMethod = 1;
};
extern TileEditingCopy gTileEditingCopy;
// The tile record the tile controls edit (null until one is remembered).
extern TileInfo* gEditedTileInfoPtr;

// The part index (kPartMainFill ... kPartShadowPinStripe) the page and element choose;
// -1 on the effects page or for an element outside 0-2.
int CurrentWorkshopPart();

// ---- Accessors of the current part (main and shadow pages; nothing on the effects page)

SInt16 GetCurrentElementSetting();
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
// The part's image id, and the element's fill popup button on that page (the source
// button of its pane; null while the page is not built).
ControlRef GetCurrentElementImage(SInt32* imageID);
// Sets the element's shader (a grid five columns wide), switching the shader on first.
void SetCurrentShaderIndex(SInt32 index);
void SetCurrentShaderRotation(SInt32 angle);
Boolean GetCurrentShaderOnOff(SInt32 element);

void LoadOpacityForEditing();
void StoreOpacityFromEditing();
void LoadNoiseForEditing();
void StoreNoiseFromEditing();
// Nothing for a null record; with `remember` the record becomes the one being edited;
// with `load` its fields fill the editing copy.
void LoadTileInfoForEditing(TileInfo* tile, Boolean load, Boolean remember);
// Writes the editing copy into the record. Only the record the copy was last loaded
// from takes it: the copy never lands in another part's tiling.
void StoreTileInfoFromEditing(TileInfo* tile, Boolean store);
void LoadTileEditCopyForPart(SInt32 part);

void SelectLightingRecForEffectKind();
void SetElementTitleMessage();
Boolean CurrentElementShowsFillPreview();
Boolean MainElementShowsFillPreview();
// 1 drop, 2 cast, 3 block, 4 zoom shadow.
SInt32 GetCurrentShadowKind();
void ResetLightingDefaults(Boolean resetAngles, Boolean resetOffset);

// ---- Reloading --------------------------------------------------------------------

// Makes the style current and reloads the current page from it.
void RefreshWorkshopFromStyle(StyleRecord* style);
// RefreshWorkshopFromStyle with the first selected styled object's style.
void LoadWorkshopFromSelection();
// Back to the main page, fill element, emboss effect, fore colour; every page reloaded.
void ResetStyleWorkshop();
// Sets the four fill-type buttons from the current main fill settings.
void RefreshWorkshopFillTypeButtons();

// Colour number of a classic QuickDraw colour constant: 205 gives 5, 69 gives 7, 137
// gives 2, 341 gives 3, 409 gives 6, 273 gives 4, anything else 1.
SInt16 ClassicColorToColorNumber(SInt16 qdColor);
// The two 812-byte records compared as 406 16-bit words.
Boolean EqualStyleRecords(const StyleRecord* a, const StyleRecord* b);

namespace lv {
unsigned workshop_button_refresh_count();
// Start-up values of every selector and editing copy (tests; start-up).
void reset_style_workshop_globals();
}
