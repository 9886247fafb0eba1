/*
 * Tracks a press on an opacity button from mouse-down to release and keeps the page redrawn
 * meanwhile. TrackObjectOpacityButton checks the row, raises the global flags that mark the drag
 * and hands the loop to follow_press, with the live overlay begun around it where there is one.
 * All paths past the first parameter check meet at the end, where the hilite and the flags are put
 * back.
 */
#include "views/ObjectOpacityDrag.h"

#include "foundation/ui/BusyCursor.h"
#include "model/ObjectList.h"
#include "palettes/PaletteServices.h"
#include "platform/toolbox/Events.h"
#include "views/framework/ControlSupport.h"
#include "views/LiveOverlay.h"
#include "views/lists/ObjectListRecord.h"

namespace {

// 4.001 seconds: a press held still redraws the page now and then.
constexpr double kRestRedraw = 4.001;

// Blocks until the button comes up, tracking is cancelled or tracking fails. A press that never
// moves opens no popup and leaves `dragged` as it was.
void follow_press(SliderPopupButtonData* record)
{
    CGrafPtr port = GetWindowPort(GetControlOwner(record->view));
    for (;;) {
        Point where {};
        UInt32 modifiers = 0;
        MouseTrackingResult result = 0;
        if (TrackMouseLocationWithOptions(port, 0, kRestRedraw, &where, &modifiers, &result) != noErr
            || result == kMouseTrackingMouseUp || result == kMouseTrackingUserCancelled)
            break;
        if (result == kMouseTrackingMouseDragged) {
            OpenSliderPopupForButton(record);
            record->dragged = 1;
            RedrawLiveOverlay();
        } else if (result == kMouseTrackingTimedOut) {
            RedrawLiveOverlay();
        }
    }
}

}

OSStatus TrackObjectOpacityButton(EventRef event, SliderPopupButtonData* record, Boolean selectRowObject)
{
    HIPoint where {};
    OSStatus status = GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where);
    if (status) {
        gBusyCursorEnabled = 1;
        return status;
    }
    // Taken once from the press point; the release point does not change the part answered at the
    // end.
    const bool inside = rect_holds(view_bounds(record->view), where);
    HiliteControl(record->view, inside ? 1 : 0);
    RedrawWorkshopPreview(false);
    gBusyCursorEnabled = 0;
    // The template is the last row: with rowCount 5 it is rowIndex 4.
    const bool templateRow = record->rowIndex == record->rowCount - 1;
    if (selectRowObject && !templateRow && !ObjectIsInList(ObjectRecHandle(record->object))) {
        status = paramErr;
    } else if (StillDown()) {
        if (selectRowObject)
            gObjectListSliderTracking = 1;
        if (BeginLiveOverlay()) {
            follow_press(record);
            EndLiveOverlay();
        } else {
            // Without a document to show, the popup still follows the press.
            follow_press(record);
        }
        gObjectListSliderTracking = 0;
    }
    HiliteControl(record->view, kControlNoPart);
    (void)answer_release_part(event, inside);
    gBusyCursorEnabled = 1;
    return status;
}
