/*
 * Implements the behaviour shared by scrolling row lists and grids, working through pointers into
 * each list's own record. Events enter at list_view_event, which sends them to a shared routine or
 * to the list's callbacks. The scroll view asks for sizes and sends back a new origin; drawing and
 * hit testing then turn that origin into row numbers. A changed item count updates the layout and
 * origin before the scroll view is told, so it reads consistent values. The creation helpers build
 * the scroll view and place it in a window.
 */
#include "views/lists/ListViewShape.h"

#include "views/framework/ControlSupport.h"
#include "views/framework/PlainHIObjectView.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {


}

void SetListRowFillColor(CGContextRef context, UInt32 row, bool selected)
{
    // Selection wins over the stripes. Even rows are pale blue and odd rows white, counted from
    // the start of the list so that stripes move with their rows when scrolling.
    if (selected)
        CGContextSetRGBFillColor(context, 0.239, 0.502, 1.0, 1);
    else if (row % 2 == 0)
        CGContextSetRGBFillColor(context, 0.929, 0.953, 0.996, 1);
    else
        CGContextSetRGBFillColor(context, 1, 1, 1, 1);
}

UInt32 list_rows(const ListShape& shape)
{
    // A non-null rowCount is what marks a grid here.
    return shape.rowCount ? *shape.rowCount : *shape.itemCount;
}

void layout_grid(const ListShape& shape, float width)
{
    if (!shape.columnCount)
        return;
    // A width of 250 with a pitch of 80 gives 3 columns, and 10 items then need 4 rows, the last
    // holding one. A pitch of zero or less counts as 1, which keeps the division valid.
    const float pitch = *shape.cellWidth > 0 ? *shape.cellWidth : 1;
    *shape.columnCount = std::max<UInt32>(1, UInt32(std::max(0.0f, std::trunc(width / pitch))));
    *shape.rowCount = *shape.itemCount / *shape.columnCount + (*shape.itemCount % *shape.columnCount ? 1 : 0);
}

OSStatus list_get_info(const ListShape& shape, EventRef event)
{
    const HIRect bounds = view_bounds(shape.view);
    // The height covers the whole content, not just the visible part; the scroll view compares it
    // with the view size to set up its scroll bar.
    const HISize image { *shape.lineWidth, float(list_rows(shape)) * *shape.rowHeight };
    const HISize line { *shape.lineWidth, *shape.rowHeight };
    const HIPoint origin { 0, *shape.originY };
    SetEventParameter(event, kEventParamImageSize, typeHISize, sizeof image, &image);
    SetEventParameter(event, kEventParamViewSize, typeHISize, sizeof bounds.size, &bounds.size);
    SetEventParameter(event, kEventParamLineSize, typeHISize, sizeof line, &line);
    SetEventParameter(event, kEventParamOrigin, typeHIPoint, sizeof origin, &origin);
    return noErr;
}

OSStatus list_scroll_to(const ListShape& shape, EventRef event)
{
    HIPoint where {};
    // Without an origin in the event the current position is kept.
    if (GetEventParameter(event, kEventParamOrigin, typeHIPoint, nullptr, sizeof where, nullptr, &where) != noErr)
        return eventNotHandledErr;
    // With rows 20 high, a request for 45 goes to 60, while 40.1 goes back to 40. Negative results
    // end at 0; there is no upper limit here.
    float y = where.y;
    // A position more than a hundredth of a row past a boundary goes on to the next row.
    if (shape.snapRows && *shape.rowHeight > 0)
        y = *shape.rowHeight * std::trunc(y / *shape.rowHeight + 0.99f);
    *shape.originY = std::max(0.0f, y);
    HIViewSetNeedsDisplay(shape.view, true);
    return eventNotHandledErr;
}

OSStatus list_set_data(const ListShape& shape, EventRef event, OSType countTag)
{
    OSType tag = 0;
    void* buffer = nullptr;
    // Control data with another tag is left to other handlers. The buffer must hold at least four
    // bytes, as its size is not read.
    if (GetEventParameter(event, kEventParamControlDataTag, typeEnumeration, nullptr, sizeof tag, nullptr, &tag) != noErr
        || GetEventParameter(event, kEventParamControlDataBuffer, typePtr, nullptr, sizeof buffer, nullptr, &buffer)
            != noErr
        || tag != countTag || !buffer)
        return eventNotHandledErr;
    UInt32 count = 0;
    std::memcpy(&count, buffer, sizeof count);
    // An unchanged count ends here, without a new layout, notification or redraw.
    if (count == *shape.itemCount)
        return eventNotHandledErr;
    *shape.itemCount = count;
    // A grid's row count must be renewed before list_rows is used for the image height below.
    if (shape.columnCount)
        layout_grid(shape, *shape.lineWidth);
    const float imageHeight = float(list_rows(shape)) * *shape.rowHeight;
    const float viewHeight = view_bounds(shape.view).size.height;
    // With the origin at 500 and a view 100 high, shrinking the image to 200 moves the origin to
    // 100, so the last rows fill the view.
    if (imageHeight < *shape.originY + viewHeight)
        *shape.originY = imageHeight - viewHeight;
    // An image shorter than the view gives a negative origin above: 60 - 100 is -40, which becomes
    // 0.
    if (*shape.originY < 0)
        *shape.originY = 0;
    // Sent after the count and origin are final, because the scroll view answers by asking for
    // them again through list_get_info.
    EventRef changed = nullptr;
    if (CreateEvent(nullptr, kEventClassScrollable, kEventScrollableInfoChanged, GetCurrentEventTime(),
            kEventAttributeNone, &changed)
        == noErr) {
        SendEventToEventTarget(changed, GetControlEventTarget(shape.view));
        ReleaseEvent(changed);
    }
    HIViewSetNeedsDisplay(shape.view, true);
    return eventNotHandledErr;
}

OSStatus list_hit_test(const ListShape& shape, EventRef event)
{
    HIPoint where {};
    if (GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where) != noErr)
        return eventNotHandledErr;
    const HIRect bounds = view_bounds(shape.view);
    // Points outside the view are refused, and so is a row height that could not be divided by.
    if (!rect_holds(bounds, where) || *shape.rowHeight <= 0)
        return eventNotHandledErr;
    // Rows scrolled off the top plus rows down from the view's top: origin 40, row height 20 and a
    // point 25 down give 2 + 1 = row 3.
    SInt32 index = SInt32(std::trunc(*shape.originY / *shape.rowHeight))
        + SInt32(std::trunc((where.y - bounds.origin.y) / *shape.rowHeight));
    if (shape.columnCount) {
        const SInt32 columns = SInt32(std::max<UInt32>(1, *shape.columnCount));
        // The strip left over at the right belongs to the last column: with 3 columns of 80 in a
        // width of 250, x = 245 gives 3, cut to 2. In row 3 that is cell 2 + 3 * 3 = 11.
        const SInt32 column = std::min(columns - 1, SInt32(std::trunc((where.x - bounds.origin.x) / *shape.cellWidth)));
        index = column + index * columns;
    }
    if (shape.hitIndex)
        *shape.hitIndex = index;
    // This part code comes back with the later hit event, where list_hit looks for it.
    const ControlPartCode part = kListViewRowPart;
    SetEventParameter(event, kEventParamControlPart, typeControlPartCode, sizeof part, &part);
    return noErr;
}

bool list_hit(const ListShape& shape, EventRef event)
{
    // Stays 0, which is no row part, when the event carries no part.
    ControlPartCode part = 0;
    GetEventParameter(event, kEventParamControlPart, typeControlPartCode, nullptr, sizeof part, nullptr, &part);
    if (part != kListViewRowPart)
        return false;
    // A value already at 0 is not set again, which spares a value-changed event and its redraw.
    if (GetControl32BitValue(shape.view) != 0)
        SetControl32BitValue(shape.view, 0);
    return true;
}

OSStatus list_draw(const ListShape& shape, EventRef event, ListDrawProc draw, void* record)
{
    CGContextRef context = nullptr;
    const OSStatus err
        = GetEventParameter(event, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof context, nullptr, &context);
    if (err) {
        report_to_debugger("GetEventParameter failed for kEventControlDraw");
        return err;
    }
    const HIRect bounds = view_bounds(shape.view);
    // Saved and restored around the callback so that its colours and clipping do not leak into
    // later drawing.
    CGContextSaveGState(context);
    // Text stands upright in the view's flipped coordinates.
    CGContextSetTextMatrix(context, CGAffineTransformMakeScale(1, -1));
    draw(context, &bounds, record);
    CGContextRestoreGState(context);
    return noErr;
}

void draw_grid_cells(const ListShape& shape, CGContextRef context, const HIRect& bounds, UInt32 maxRows,
    GridCellProc content, void* data)
{
    UInt32 first = 0, last = 0;
    float top = 0;
    list_visible_rows(shape, bounds, &first, &last, &top);
    // The range includes its last row: starting at row 4 with maxRows 3 ends at row 6.
    if (maxRows > 0)
        last = first + maxRows - 1;
    const float width = *shape.cellWidth;
    // The row count check is needed because the visible range can run past the end of the content.
    // The top advances together with the row.
    for (UInt32 row = first; row <= last && row < *shape.rowCount; ++row, top += *shape.rowHeight) {
        for (UInt32 c = 0; c < *shape.columnCount; ++c) {
            const UInt32 n = row * *shape.columnCount + c;
            // The last row may be partly filled: 10 items in 3 columns leave just cell 9 in row 3.
            if (n >= *shape.itemCount)
                break;
            const CGRect cell = CGRectMake(c * width, top, width, *shape.rowHeight);
            // The stripe follows the row and the selection follows the cell, so one cell is
            // highlighted rather than its whole row.
            SetListRowFillColor(context, row, shape.hitIndex && SInt32(n) == *shape.hitIndex);
            CGContextFillRect(context, cell);
            content(context, n, cell, data);
        }
    }
}

void list_visible_rows(const ListShape& shape, const HIRect& bounds, UInt32* first, UInt32* last, float* top)
{
    // With rows 20 high, origin 50 and a view 100 high, first is 2, last is 8 and top is -10, as
    // row 2 is half scrolled away. Last is inclusive and is not limited to the number of rows, so
    // callers must check that themselves.
    const float height = *shape.rowHeight > 0 ? *shape.rowHeight : 1;
    *first = UInt32(std::max(0.0f, std::trunc(*shape.originY / height)));
    *last = UInt32(std::max(0.0f, std::trunc((*shape.originY + bounds.size.height) / height + 1)));
    *top = float(*first) * height - *shape.originY;
}

OSStatus create_list_scroll_view(CFStringRef classID, bool allowGrow, HIViewRef* outScrollView, HIViewRef* outListView)
{
    *outScrollView = nullptr;
    HIViewRef scroll = nullptr;
    OptionBits options = kHIScrollViewOptionsVertScroll;
    if (allowGrow)
        options |= kHIScrollViewOptionsAllowGrow;
    OSStatus err = HIScrollViewCreate(options, &scroll);
    if (err)
        return err;
    HIViewRef list = nullptr;
    // The class has to be registered before this call, or no view can be made.
    err = HIObjectCreate(classID, nullptr, &list);
    if (err == noErr)
        err = HIViewAddSubview(scroll, list);
    // A list that failed to join the scroll view is not disposed of along with it, so both are
    // disposed of separately. The caller's outListView is left untouched on failure.
    if (err) {
        if (list)
            DisposeControl(list);
        DisposeControl(scroll);
        return err;
    }
    // New views start out hidden, so both have to be shown explicitly.
    HIViewSetVisible(scroll, true);
    HIViewSetVisible(list, true);
    *outScrollView = scroll;
    if (outListView)
        *outListView = list;
    return noErr;
}

HIViewRef create_list_in_window(WindowRef window, HIViewRef parent, ListScrollViewMaker make,
    EventHandlerUPP commandHandler, float topInset)
{
    HIViewRef scroll = nullptr;
    if (make(&scroll) != noErr || !scroll) {
        report_to_debugger(" CreateListView failed");
        return nullptr;
    }
    // The handler is optional; without one the list is still created and placed.
    if (window && commandHandler) {
        static const EventTypeSpec kCommand { kEventClassCommand, kEventCommandProcess };
        // The handler finds the list through the scroll view it is given.
        InstallWindowEventHandler(window, commandHandler, 1, &kCommand, scroll, nullptr);
    }
    HIRect frame {};
    HIViewGetBounds(parent, &frame);
    // A parent 300 high with an inset of 20 gives a frame at 20 that is 280 high, so the bottom
    // edges still meet.
    frame.origin.y += topInset;
    frame.size.height -= topInset;
    HIViewAddSubview(parent, scroll);
    // The frame is in the parent's coordinates, so it is set once the scroll view has been added.
    HIViewSetFrame(scroll, &frame);
    return scroll;
}

OSStatus list_count_command(EventRef event, HIViewRef scrollView, CFStringRef classID, OSType countTag)
{
    HICommand command {};
    if (GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr, &command))
        return eventNotHandledErr;
    // Minus one stands for a command that is not one of the three.
    SInt32 count = -1;
    if (command.commandID == FOUR_CHAR_CODE("SKIL"))
        count = 1000;
    else if (command.commandID == FOUR_CHAR_CODE("STEN"))
        count = 10;
    else if (command.commandID == FOUR_CHAR_CODE("SHUN"))
        count = 100;
    // The same command from a menu is passed on, since it lacks the from-control attribute.
    if (count < 0 || !(command.attributes & kHICommandFromControl) || !scrollView)
        return eventNotHandledErr;
    // The scroll view also holds its scroll bar, so the list is picked out by class. The count
    // then reaches list_set_data as a control data event, where countTag must match the list's own
    // tag.
    for (HIViewRef v = HIViewGetFirstSubview(scrollView); v; v = HIViewGetNextView(v))
        if (HIObjectIsOfClass(v, classID))
            return SetControlData(v, 0, countTag, sizeof count, &count);
    return eventNotHandledErr;
}

void set_list_control_id(HIViewRef view, OSType signature, OSType id)
{
    const ControlID controlID { signature, SInt32(id) };
    if (SetControlID(view, &controlID) != noErr)
        report_to_debugger("SetControlID failed!");
}

OSStatus list_view_event(const ListShape& shape, const ListBehaviour& behaviour, void* record,
    EventHandlerCallRef callRef, EventRef event)
{
    switch (GetEventClass(event)) {
    case kEventClassHIObject:
        // Creation and destruction of the record are handled here, with the list's destroyed
        // callback passed along.
        return plain_view_lifecycle(callRef, event, record, nullptr, behaviour.destroyed);
    case kEventClassScrollable:
        if (GetEventKind(event) == kEventScrollableGetInfo)
            return list_get_info(shape, event);
        if (GetEventKind(event) == kEventScrollableScrollTo)
            return list_scroll_to(shape, event);
        break;
    case kEventClassControl:
        switch (GetEventKind(event)) {
        case kEventControlHitTest:
            return list_hit_test(shape, event);
        case kEventControlHit:
            // The value is reset before the callback runs. The event is reported as not handled
            // either way, so other handlers still see it.
            if (list_hit(shape, event) && behaviour.hit)
                behaviour.hit(record);
            return eventNotHandledErr;
        case kEventControlClick:
            return behaviour.click ? behaviour.click(record, event) : eventNotHandledErr;
        case kEventControlValueFieldChanged:
            HIViewSetNeedsDisplay(shape.view, true);
            return noErr;
        case kEventControlHiliteChanged:
            HIViewSetNeedsDisplay(shape.view, true);
            return eventNotHandledErr;
        case kEventControlDraw:
            // Unlike click and hit, the draw callback is required and is called without a null
            // check.
            return list_draw(shape, event, behaviour.draw, record);
        case kEventControlSetData:
            return list_set_data(shape, event, behaviour.countTag);
        }
        break;
    }
    return eventNotHandledErr;
}
