// What the list views of the fill-type and style library popups ask of the style
// workshop: the values they choose and the workshop's reaction to a choice.
//
// LV_STANDIN("palettes") FIXME: the least the list views need; the style workshop completes them (choosing applies the image, shader or library style to the element and redraws the preview).
#pragma once

#include "palettes/WorkshopLiveApply.h"

#include "platform/core/MacTypes.h"
#include "platform/toolbox/CarbonEvents.h"

struct ShaderListData;
struct StyleListData;

// The workshop's current shader (0..111).
extern SInt32 gCurrentShaderIndex;
// The style library entry (from 0) to apply, and the library style the workshop shows.
extern SInt16 gStyleLibraryChoice;
extern SInt16 gCurrentLibraryStyle;

// Makes the image id (library image r: 286 + r) the current element's image.
void SetWorkshopElementImage(SInt32 index, SInt32 imageID);
// Makes the shader the current element's shader.
void SetWorkshopElementShader(SInt32 index, SInt32 shader);
// Redraws the preview of the current workshop page.
// Follows the mouse in the shader list and answers the chosen shader index.
SInt32 TrackShaderListClick(ShaderListData* list, EventRef event, SInt32 current, SInt32 reserved);
// Follows a click in the style library popup, applies the chosen library style and answers
// the chosen entry, or -1.
SInt16 TrackStyleLibraryPopupClick(StyleListData* list, EventRef event, SInt32 current, Boolean reserved);

namespace lv {
void reset_workshop_list_services();
// What the stand-ins were last asked (tests).
struct WorkshopListCalls {
    SInt32 imageIndex = 0, imageID = 0;
    SInt32 shaderIndex = 0, shader = 0;
    int previewRedraws = 0;
};
const WorkshopListCalls& workshop_list_calls();
}
