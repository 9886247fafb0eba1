// A choice made in the fill-type popup, one part setting or one shader index, turned into
// the current style settings: the part's texture type and image id follow the setting,
// a texture forces a plain fill type, and every preview that shows the part is redrawn.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/toolbox/HIView.h"

// Part settings 258-285 are the image library's textures (entry setting - 259), 286 and
// up the background library's pictures (entry setting - 286).
constexpr SInt16 kFirstTextureSetting = 258;
constexpr SInt16 kFirstLibraryPictureSetting = 286;

// The current element's setting when the fill-type popup was last shown; a choice of 0
// stands for it.
extern SInt16 gRememberedFillSetting;

// Stores the value as the current element's setting and derives the rest of the part.
void ApplyFillTypeChoice(SInt16 previous, SInt16 value);
// The fill, outline and inline element of the current page take their texture type and
// image from their stored setting; nothing when previous equals value.
void SyncFillTextureFromSetting(SInt16 previous, SInt16 value);
void SyncOutlineTextureFromSetting(SInt16 previous, SInt16 value);
void SyncInlineTextureFromSetting(SInt16 previous, SInt16 value);
// A shader of the shader list (five a row) becomes the current element's source.
void ApplyShaderChoice(SInt32 previous, SInt32 index);
// With updateWorkshop the active object and the workshop preview follow; the fill-type
// popup's own previews always do.
void RefreshTilePreviews(Boolean updateWorkshop);
void RefreshShaderPreviews(Boolean updateWorkshop);
// The kind and shader swatch buttons of the current element (keys of the fill previews).
HIViewRef GetCurrentFillKindButton();
HIViewRef GetCurrentShaderButton();
