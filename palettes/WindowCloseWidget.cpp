/*
 * Puts a small clickable dot into a window's content; a hit on it hides the window, or toggles it
 * when it is a drawer. CreateCustomWindowWidget registers the view class and makes the view; the
 * toolbox then runs CustomWindowWidgetConstruct, which allocates the record that
 * CustomWindowWidgetHandler and CustomWindowWidgetBoundsHandler get as user data. The position is
 * worked out from the window's bounds at creation, at a resize and in the hit test, so the record
 * holds no rectangle. It lives until the view's destruct event frees it.
 */
#include "palettes/WindowCloseWidget.h"

#include "palettes/ColorPaletteWindows.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/WindowBarWidgets.h"

#include <cstdlib>
#include <iterator>

namespace {

constexpr const char* kCloseWidgetClassID = "com.brellansoftware.lettrovane.CustomWindowWidget";
constexpr SInt16 kWidgetSide = 18;

// A Rect runs top, left, bottom, right and an HIRect x, y, width, height: { 4, 4, 22, 22 } becomes
// (4, 4, 18, 18). A zero width means there is no place for the dot, and the code that moves the
// view tests for it.
HIRect widget_frame(WindowRef window)
{
    Rect r {};
    if (!GetWindowWidgetRect(window, &r))
        return HIRectMake(0, 0, 0, 0);
    return HIRectMake(r.left, r.top, float(r.right - r.left), float(r.bottom - r.top));
}

// Closing a palette that the tool palette's palette button shows lets the button go.
void release_palette_button(WindowRef window)
{
    if (!gToolbarPopupButton)
        return;
    if (window == gSpectrumPaletteWindow || window == gColorBlendPaletteWindow || window == gColorSliderPaletteWindow
        || window == gOpacityPaletteWindow) {
        SetControl32BitValue(gToolbarPopupButton, 0);
        Draw1Control(gToolbarPopupButton);
    }
}

void close_owner(HIViewRef view)
{
    WindowRef window = GetControlOwner(view);
    if (!window)
        return;
    WindowClass windowClass = 0;
    (void)GetWindowClass(window, &windowClass); // an unknown class is closed as a plain window
    // ToggleDrawer closes a drawer that is open, while other classes are just hidden. Neither
    // destroys the window, so its reference still serves release_palette_button afterwards.
    if (windowClass == kDrawerWindowClass) {
        HidePopupWindowsExcept(nullptr, window, nullptr);
        (void)ToggleDrawer(window); // a drawer without a parent stays as it is
    } else {
        HidePopupWindowsExcept(nullptr, nullptr, nullptr);
        HideWindow(window);
    }
    release_palette_button(window);
}

const EventTypeSpec kHandlerEvents[] = {
    { kEventClassHIObject, kEventHIObjectInitialize },
    { kEventClassHIObject, kEventHIObjectDestruct },
    { kEventClassControl, kEventControlOwningWindowChanged },
    { kEventClassControl, kEventControlDraw },
    { kEventClassControl, kEventControlHitTest },
    { kEventClassControl, kEventControlHiliteChanged },
    { kEventClassControl, kEventControlHit },
};

}

Boolean GetWindowWidgetRect(WindowRef window, Rect* outRect)
{
    if (!outRect)
        return false;
    Rect title {}, structure {};
    if (!window || GetWindowBounds(window, kWindowTitleTextRgn, &title) != noErr
        || GetWindowBounds(window, kWindowStructureRgn, &structure) != noErr)
        return false;
    // The dot takes a gap of 4 and its width of 18 right of the title, 22 in all. More than 25
    // must be free, so at least 4 remain up to the structure's right edge. *outRect is left
    // untouched on failure.
    if (structure.right - title.right <= 25)
        return false;
    if (title.right <= title.left || title.bottom <= title.top) {
        *outRect = { 4, 4, 4 + kWidgetSide, 4 + kWidgetSide };
        return true;
    }
    // The title's bounds are global: the rectangle is in the window's own coordinates.
    const SInt16 top = SInt16((title.top + title.bottom) / 2 - 9 - structure.top);
    // With a title of top 100, bottom 116, right 300 and a structure of top 98, left 200, top is
    // 108 - 9 - 98 = 1 and left is 300 + 4 - 200 = 104. The 9 is half the side, which centres the
    // dot on the title's height.
    const SInt16 left = SInt16(title.right + 4 - structure.left);
    *outRect = { top, left, SInt16(top + kWidgetSide), SInt16(left + kWidgetSide) };
    return true;
}

HIViewRef CreateCustomWindowWidget(WindowRef window)
{
    if (!window)
        return nullptr;
    CFStringRef classID = CFStringCreateWithCString(nullptr, kCloseWidgetClassID, kCFStringEncodingASCII);
    static const EventTypeSpec kClassEvents[] = {
        { kEventClassHIObject, kEventHIObjectConstruct },
        { kEventClassHIObject, kEventHIObjectDestruct },
    };
    // A second registration is refused and the first one serves.
    (void)HIObjectRegisterSubclass(classID, kHIViewClassID, 0, CustomWindowWidgetConstruct, std::size(kClassEvents),
        kClassEvents, nullptr, nullptr);
    HIObjectRef object = nullptr;
    // Creating the object sends the construct event, so the record and its handler exist once this
    // returns. The class ID is needed up to here and is released on success and failure alike.
    const OSStatus err = HIObjectCreate(classID, nullptr, &object);
    CFRelease(classID);
    if (err != noErr || !object)
        return nullptr;
    HIViewRef view = object;
    ControlRef root = nullptr;
    GetRootControl(window, &root);
    // Joining the window's view tree raises the owning-window event, on which the handler lets the
    // bounds handler follow the new window.
    HIViewAddSubview(root, view);
    const HIRect frame = widget_frame(window);
    if (frame.size.width > 0)
        HIViewSetFrame(view, &frame);
    // A new HIView starts out hidden.
    HIViewSetVisible(view, true);
    const ControlID id { kWindowWidgetSignature, kWindowCloseWidgetID };
    SetControlID(view, &id);
    lv::install_widget_mouse_handler(window, view);
    return view;
}

// The instance parameter holds the HIObjectRef on entry and the record's address on exit, which
// the toolbox keeps as the instance data. calloc leaves boundsHandler null, as the destruct branch
// expects when no window was followed. If a step fails, the record is freed here.
OSStatus CustomWindowWidgetConstruct(EventHandlerCallRef, EventRef event, void*)
{
    if (GetEventKind(event) != kEventHIObjectConstruct)
        return eventNotHandledErr;
    auto* record = static_cast<CustomWindowWidgetData*>(std::calloc(1, sizeof(CustomWindowWidgetData)));
    if (!record)
        return memFullErr;
    OSStatus err = GetEventParameter(event, kEventParamHIObjectInstance, typeHIObjectRef, nullptr, sizeof record->view,
        nullptr, &record->view);
    if (err == noErr)
        err = SetEventParameter(event, kEventParamHIObjectInstance, typeVoidPtr, sizeof record, &record);
    if (err == noErr)
        err = InstallEventHandler(HIObjectGetEventTarget(record->view), CustomWindowWidgetHandler,
            std::size(kHandlerEvents), kHandlerEvents, record, nullptr);
    if (err != noErr)
        std::free(record);
    return err;
}

OSStatus CustomWindowWidgetHandler(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    auto* data = static_cast<CustomWindowWidgetData*>(userData);
    const UInt32 eventClass = GetEventClass(event), kind = GetEventKind(event);
    if (eventClass == kEventClassHIObject) {
        if (kind == kEventHIObjectInitialize)
            return CallNextEventHandler(callRef, event);
        if (kind == kEventHIObjectDestruct) {
            // This handler sits on the window, which can outlive the view; left installed, it
            // would be called with the freed record.
            if (data->boundsHandler)
                RemoveEventHandler(data->boundsHandler);
            std::free(data);
            return noErr;
        }
        return eventNotHandledErr;
    }
    if (eventClass != kEventClassControl)
        return eventNotHandledErr;
    switch (kind) {
    case kEventControlOwningWindowChanged:
        lv::follow_owning_window(event, CustomWindowWidgetBoundsHandler, data, &data->boundsHandler);
        return eventNotHandledErr;
    case kEventControlDraw: {
        CGContextRef context = nullptr;
        GetEventParameter(event, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof context, nullptr, &context);
        lv::draw_widget_image(context, data->view, IsControlHilited(data->view) ? "blueDotHL18.png" : "blueDot18.png");
        return noErr;
    }
    case kEventControlHitTest:
        return lv::widget_hit_test(event, data->view, widget_frame(GetControlOwner(data->view)));
    // The draw branch picks its image by the highlight state, so a change of state needs a redraw.
    case kEventControlHiliteChanged:
        HIViewSetNeedsDisplay(data->view, true);
        return eventNotHandledErr;
    case kEventControlHit:
        close_owner(data->view);
        return eventNotHandledErr;
    default:
        return eventNotHandledErr;
    }
}

OSStatus CustomWindowWidgetBoundsHandler(EventHandlerCallRef, EventRef event, void* userData)
{
    auto* data = static_cast<CustomWindowWidgetData*>(userData);
    // A mere move needs nothing, since the frame is relative to the window. When a new size leaves
    // no place for the dot, the view keeps its last frame.
    if (data && data->view && lv::bounds_size_changed(event)) {
        const HIRect frame = widget_frame(GetControlOwner(data->view));
        if (frame.size.width > 0)
            HIViewSetFrame(data->view, &frame);
    }
    return eventNotHandledErr;
}
