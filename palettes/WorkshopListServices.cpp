#include "palettes/WorkshopListServices.h"

#include "model/CurrentObject.h"
#include "model/ObjectList.h"
#include "palettes/FillChoices.h"
#include "palettes/FillTypePopup.h"
#include "palettes/LibraryApply.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "styles/ColorUsage.h"
#include "views/ShaderListView.h"
#include "views/StyleListView.h"

#include <algorithm>
#include <cmath>

SInt32 gCurrentShaderIndex = 0;
SInt16 gStyleLibraryChoice = 0;
SInt16 gCurrentLibraryStyle = 0;

namespace {

constexpr double kListWait = 0.111;

// The mouse position of the event in the view's coordinates.
HIPoint event_point(HIViewRef view, EventRef event)
{
    HIPoint p {};
    GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof p, nullptr, &p);
    (void)view;
    return p;
}

HIPoint global_to_view(Point global, HIViewRef view)
{
    WindowRef window = GetControlOwner(view);
    Rect content {};
    if (window)
        GetWindowBounds(window, kWindowContentRgn, &content);
    HIPoint p { float(global.h - content.left), float(global.v - content.top) };
    HIViewConvertPoint(&p, nullptr, view);
    return p;
}

// Follows the press until the release; the point of the release in the view's
// coordinates, or the press's own point when the button is already up.
HIPoint follow_release(HIViewRef view, HIPoint start)
{
    if (!StillDown())
        return start;
    HIPoint at = start;
    for (;;) {
        MouseTrackingResult result = 0;
        Point p {};
        if (TrackMouseLocationWithOptions(nullptr, 0, kListWait, &p, nullptr, &result) != noErr)
            break;
        if (result == kMouseTrackingUserCancelled)
            return { -1, -1 };
        at = global_to_view(p, view);
        if (result == kMouseTrackingMouseUp)
            break;
    }
    return at;
}

float view_width(HIViewRef view)
{
    HIRect b {};
    HIViewGetBounds(view, &b);
    return b.size.width;
}

}

SInt32 ListCellAt(HIPoint p, float cellWidth, float rowHeight, float originY, UInt32 columns, float viewWidth)
{
    if (p.x < 0 || p.x >= viewWidth || cellWidth <= 0 || rowHeight <= 0 || columns == 0)
        return -1;
    const float y = p.y + originY;
    if (y < 0)
        return -1;
    const SInt32 column = std::min<SInt32>(SInt32(p.x / cellWidth), SInt32(columns) - 1);
    return SInt32(y / rowHeight) * SInt32(columns) + column;
}

void SetWorkshopElementImage(SInt32 index, SInt32 imageID)
{
    ApplyFillTypeChoice(SInt16(index), SInt16(imageID));
    RefreshFillTypePopup(false);
}

void SetWorkshopElementShader(SInt32 index, SInt32 shader) { ApplyShaderChoice(index, shader); }

SInt32 TrackShaderListClick(ShaderListData* list, EventRef event, SInt32 current, SInt32)
{
    if (!list || !list->view || list->itemCount == 0)
        return current;
    const HIPoint at = follow_release(list->view, event_point(list->view, event));
    const SInt32 cell
        = ListCellAt(at, list->cellWidth, list->rowHeight, list->originY, list->columnCount, view_width(list->view));
    if (cell < 0)
        return current;
    return std::min<SInt32>(cell, SInt32(list->itemCount) - 1);
}

namespace lv {

void reset_workshop_list_services()
{
    gCurrentShaderIndex = 0;
    gStyleLibraryChoice = 0;
    gCurrentLibraryStyle = 0;
}

}
