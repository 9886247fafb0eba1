// What the list views of the fill-type and style library popups ask of the style
// workshop: the values they choose and the workshop's reaction to a choice.
#pragma once

#include "palettes/PaletteServices.h"  // what other folders call here is declared there
#include "palettes/workshop/WorkshopLiveApply.h"

#include "platform/core/MacTypes.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

struct IPhotoListData;
struct ShaderListData;
struct StyleListData;

extern SInt16 gCurrentLibraryStyle;

// The album picture (2000 + photo) a press in the album list is on.
extern SInt32 gChosenListValue;
// Follows a press in the album list until the release. The photo under the mouse is
// highlighted as it moves and, when the preferences ask for updates while tracking, shown
// at once on the current element and the selected object; held above or below the list,
// the list scrolls a row at a time. Answers the image id (2000 + photo) under the release,
// or -1 when the press ends outside the list or is cancelled, after putting back the
// element's setting the press found.
SInt32 TrackAlbumListDrag(IPhotoListData* list, EventRef event, SInt16 current);
// The album photo (from 0, pinned to the album) under a point of the list view, or -1
// outside the view or in an empty album.
SInt32 AlbumPhotoAt(const IPhotoListData* list, HIPoint p);

// The cell (row-major, `columns` a row) under a point of a list view scrolled by
// `originY`; -1 outside the view's width or above its first row.
SInt32 ListCellAt(HIPoint p, float cellWidth, float rowHeight, float originY, UInt32 columns, float viewWidth);

// Makes the image list in the image pane, 15 pixels below the pane's top; null (with a
// debugger message) when the list cannot be made.
HIViewRef CreateFillImageListPane(WindowRef window, HIViewRef pane);
// Brings the album menu's names after its five fixed items up to the library; nothing
// without rebuild.
void RebuildAlbumMenu(Boolean rebuild);
// Shows the name of library picture `picture` in the static text.
void SetStaticTextToPictureName(SInt16 picture, ControlRef text);

namespace lv {
}
