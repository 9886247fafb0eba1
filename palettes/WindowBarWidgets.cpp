// The menu widgets: one view class for each size, told apart by a table of what differs
// (class id, control ID, frame, whether the menu is prepared and what a choice does).
#include "palettes/WindowBarWidgets.h"

#include "foundation/QDStateSavers.h"
#include "model/CurrentObject.h"
#include "palettes/objects/ObjectPaletteMenu.h"
#include "palettes/objects/ObjectPaletteWindow.h"
#include "palettes/shapes/PaletteGeometry.h"
#include "palettes/popups/StyleLibraryPopup.h"
#include "palettes/StyleLibraryResources.h"
#include "palettes/workshop/StyleWorkshopWindow.h"
#include "palettes/workshop/WorkshopLiveApply.h"
#include "palettes/workshop/WorkshopPopupState.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Appearance.h"
#include "platform/toolbox/Sound.h"
#include "render/cache/LockedWorlds.h"
#include "render/QuartzPrimitives.h"
#include "render/RenderLevel.h"
#include "styles/ColorSlots.h"
#include "styles/ui/LineJoinDialog.h"
#include "styles/StyleLibrary.h"
#include "styles/StyleSettingsRules.h"
#include "tools/state/ModeDependentSettings.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

namespace {

// One row per widget size. The event, tracking and creation code below is shared and takes a row
// by reference, so a difference between the sizes belongs here or behind the mini flag.
struct WidgetClass {
    const char* classID;
    SInt32 controlID;
    // Distance of the frame's left edge from the structure's right edge, its top and side.
    float fromRight;
    float top;
    float side;
    // Chooses more than the size: it also picks the class reference, the event handlers, how the
    // menu is prepared and which function receives the choice.
    bool mini;
};

const WidgetClass kMenuWidget { "com.brellansoftware.lettrovane.CustomWindowBarMenuWidget", kWindowBarMenuWidgetID, 22,
    4, 18, false };
const WidgetClass kMiniMenuWidget { "com.brellansoftware.CustomWindowBarMiniMenuWidget", kWindowBarMiniMenuWidgetID,
    15, 1, 14, true };

// The class references, held for the run once registered.
HIObjectClassRef gWindowBarMenuWidgetClass = nullptr;
HIObjectClassRef gWindowBarMiniMenuWidgetClass = nullptr;

const WidgetClass& class_of(bool mini) { return mini ? kMiniMenuWidget : kMenuWidget; }

// The frame is relative to the window's structure, so it is worked out from the width alone. With
// a structure 300 wide, the larger widget starts at 278 and ends at 296, and the mini one runs
// from 285 to 299. A null window or failed bounds call gives an empty rectangle.
HIRect frame_in(WindowRef window, const WidgetClass& cls)
{
    Rect structure {};
    if (!window || GetWindowBounds(window, kWindowStructureRgn, &structure) != noErr)
        return HIRectMake(0, 0, 0, 0);
    const float w = float(structure.right - structure.left);
    return HIRectMake(w - cls.fromRight, cls.top, cls.side, cls.side);
}

// A window event handler receives only its user data, which is the widget's record and does not
// say which size it is. The template parameter supplies that, giving each size its own function.
template <bool Mini>
OSStatus bounds_changed(EventHandlerCallRef, EventRef event, void* userData)
{
    auto* data = static_cast<WindowBarWidgetData*>(userData);
    // Moving the window leaves a structure-relative frame unchanged, so only a change of size
    // needs the widget placed again.
    if (data && data->view && lv::bounds_size_changed(event)) {
        const HIRect frame = frame_in(GetControlOwner(data->view), class_of(Mini));
        HIViewSetFrame(data->view, &frame);
    }
    // The event is passed on even after the frame is set, so that other handlers of the window's
    // bounds still see it.
    return eventNotHandledErr;
}

// The window's own pixels (the port) with the small system font, so that the menu takes
// the widget's font.
void use_small_menu_font(WindowRef window, MenuRef menu)
{
    CGrafPtr port = GetWindowPort(window);
    if (!port)
        return;
    StSaveGWorld saved;
    // UseThemeFont sets the font of the current port, so the window's port must be current before
    // the call. The font and size are then read back from that same port.
    SetGWorld(port, nullptr);
    (void)UseThemeFont(kThemeSmallSystemFont, 0); // the menu keeps its own font when the theme has none
    if (GetPortTextFont(port) != 0)
        SetMenuFont(menu, GetPortTextFont(port), UInt16(GetPortTextSize(port)));
}

// The workshop menu's render levels show the active object's.
void check_render_level(MenuRef menu)
{
    if (!gCurObjectHandle || !*gCurObjectHandle)
        return;
    // All four marks are cleared first so that at most one is left. Items 1 to 4 stand for render
    // levels 1 to 4; an object at any other level leaves the menu without a mark.
    for (MenuItemIndex item = 1; item <= 4; ++item)
        CheckMenuItem(menu, item, false);
    const unsigned level = (*gCurObjectHandle)->overSampleRate();
    if (level >= 1 && level <= 4)
        CheckMenuItem(menu, MenuItemIndex(level), true);
}

// Handles the whole press: highlights the widget, prepares and opens the menu, waits for the
// choice and passes it on. Every path returns noErr, since a press without a choice has been dealt
// with too.
OSStatus track(const WidgetClass& cls, WindowBarWidgetData& data, EventRef event)
{
    HIViewRef view = data.view;
    WindowRef window = GetControlOwner(view);
    HIPoint where {};
    GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where);
    HIRect bounds {};
    HIViewGetBounds(view, &bounds);
    // The highlight change comes back to widget_event as a hilite-changed event, which marks the
    // view for redrawing with the highlighted picture. Each path out of this function must set it
    // back to 0.
    HiliteControl(view, lv::hirect_contains(bounds, where) ? 1 : 0);
    gPopupMenuOwnerWindow = window;
    if (!window || !data.menu) {
        HiliteControl(view, 0);
        return noErr;
    }
    // The menu opens below the widget, its right edge at the widget's.
    Rect content {};
    GetWindowBounds(window, kWindowContentRgn, &content);
    HIRect frame {};
    HIViewGetFrame(view, &frame);
    // For a frame at 278, 4 with side 18 the corner is 294, 22: two points inside the right edge,
    // on the bottom edge. It is in the superview's coordinates until converted.
    HIPoint corner { frame.origin.x + frame.size.width - 2, frame.origin.y + frame.size.height };
    HIViewConvertPoint(&corner, HIViewGetSuperview(view), nullptr);
    // PopUpMenuSelect expects global coordinates, so the content area's global origin is added.
    // Note that it takes the vertical coordinate before the horizontal.
    const short h = short(content.left + std::lround(corner.x));
    const short v = short(content.top + std::lround(corner.y));
    use_small_menu_font(window, data.menu);
    MenuItemIndex first = 0;
    if (!cls.mini) {
        // The marks are refreshed at every opening, because the active object or its level may
        // have changed since the last one.
        if (GetMenuID(data.menu) == kWorkshopWidgetMenuID)
            check_render_level(data.menu);
        first = 1;
    } else if (GetMenuID(data.menu) == kStylesPopupMenuID) {
        AdjustStylesPopupMenu(data.menu);
    }
    const long choice = PopUpMenuSelect(data.menu, v, h, short(first));
    HiliteControl(view, 0);
    // PopUpMenuSelect returns the menu ID in the high word and the item in the low word. A result
    // of 0x00800003 would give item 3; a low word of 0 means nothing was chosen.
    const MenuItemIndex item = MenuItemIndex(choice & 0xFFFF);
    if (item == 0)
        return noErr;
    // The mini widget's choices go to the object palette's window, whichever window owns the
    // widget. The larger one passes its own window.
    if (cls.mini)
        HandleObjectPaletteMenu(GetMenuID(data.menu), SInt16(item), gObjectPaletteWindowRef);
    else
        HandleWindowBarMenuChoice(data.menu, item, window);
    return noErr;
}

// Serves both classes. For the construct event the user data is still what registration supplied,
// here null, so data may be used only in the later events, when it is the record built below.
OSStatus widget_event(const WidgetClass& cls, EventHandlerCallRef callRef, EventRef event, void* userData)
{
    auto* data = static_cast<WindowBarWidgetData*>(userData);
    const UInt32 eventClass = GetEventClass(event), kind = GetEventKind(event);
    if (eventClass == kEventClassHIObject) {
        switch (kind) {
        case kEventHIObjectConstruct: {
            // Zeroed memory matters: a null windowHandler tells the destruct case and
            // follow_owning_window that there is no handler to remove.
            auto* record = static_cast<WindowBarWidgetData*>(std::calloc(1, sizeof(WindowBarWidgetData)));
            if (!record)
                return memFullErr;
            GetEventParameter(event, kEventParamHIObjectInstance, typeHIObjectRef, nullptr, sizeof record->view,
                nullptr, &record->view);
            // Replaces the instance parameter with the record. The toolbox then hands that pointer
            // to the later events as user data, and HIObjectDynamicCast returns it in
            // create_widget.
            return SetEventParameter(event, kEventParamHIObjectInstance, typeVoidPtr, sizeof record, &record);
        }
        case kEventHIObjectInitialize:
            // The base view class must initialize its own part, so the event goes down the chain
            // first.
            return CallNextEventHandler(callRef, event);
        case kEventHIObjectDestruct:
            // The bounds handler holds this record as its user data, so it has to be removed
            // before the record is freed; otherwise the next resize would use freed memory.
            if (data->windowHandler)
                RemoveEventHandler(data->windowHandler);
            std::free(data);
            return noErr;
        default:
            return eventNotHandledErr;
        }
    }
    if (eventClass != kEventClassControl)
        return eventNotHandledErr;
    switch (kind) {
    case kEventControlOwningWindowChanged:
        // Runs at every change of owner, so the bounds handler moves with the widget from one
        // window to the next.
        lv::follow_owning_window(event, cls.mini ? bounds_changed<true> : bounds_changed<false>, data,
            &data->windowHandler);
        return eventNotHandledErr;
    case kEventControlHitTest:
        return lv::widget_hit_test(event, data->view, frame_in(GetControlOwner(data->view), cls));
    case kEventControlDraw: {
        ControlPartCode part = 0;
        GetEventParameter(event, kEventParamControlPart, typeControlPartCode, nullptr, sizeof part, nullptr, &part);
        CGContextRef context = nullptr;
        GetEventParameter(event, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof context, nullptr, &context);
        // Either sign of a press selects the highlighted picture: a nonzero part in the draw event
        // or the control's own highlight state.
        const bool hilited = part != 0 || IsControlHilited(data->view);
        lv::draw_widget_image(context, data->view, hilited ? "grayDotHL18.png" : "grayDot18.png");
        return noErr;
    }
    case kEventControlHiliteChanged:
        HIViewSetNeedsDisplay(data->view, true);
        return eventNotHandledErr;
    case kEventControlTrack:
        return track(cls, *data, event);
    case kEventControlHit:
        // Only the workshop's own widget closes it.
        if (!cls.mini && gStyleWorkshopWindow && GetControlOwner(data->view) == gStyleWorkshopWindow->GetWindowRef())
            HideWindow(gStyleWorkshopWindow->GetWindowRef());
        return eventNotHandledErr;
    default:
        return eventNotHandledErr;
    }
}

// The toolbox's handler signature has no room for the class row, so each size has a thin function
// that adds it.
OSStatus menu_widget_event(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    return widget_event(kMenuWidget, callRef, event, userData);
}

OSStatus mini_menu_widget_event(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    return widget_event(kMiniMenuWidget, callRef, event, userData);
}

// Registration delivers only the events listed here, so a new case in widget_event needs its entry
// in this table as well.
const EventTypeSpec kWidgetEvents[] = {
    { kEventClassHIObject, kEventHIObjectConstruct },
    { kEventClassHIObject, kEventHIObjectInitialize },
    { kEventClassHIObject, kEventHIObjectDestruct },
    { kEventClassControl, kEventControlOwningWindowChanged },
    { kEventClassControl, kEventControlHitTest },
    { kEventClassControl, kEventControlDraw },
    { kEventClassControl, kEventControlHiliteChanged },
    { kEventClassControl, kEventControlTrack },
    { kEventClassControl, kEventControlHit },
};

// Returns null when there is no window or the object cannot be created. The menu is stored without
// being retained, and destroying the widget does not release it, so it must outlive the widget.
HIViewRef create_widget(const WidgetClass& cls, WindowRef window, MenuRef menu)
{
    if (!window)
        return nullptr;
    CFStringRef classID = CFStringCreateWithCString(nullptr, cls.classID, kCFStringEncodingASCII);
    // Taken by reference so that registration writes into the global itself. A non-null value
    // means the class is registered, and later widgets skip that step.
    HIObjectClassRef& classRef = cls.mini ? gWindowBarMiniMenuWidgetClass : gWindowBarMenuWidgetClass;
    if (!classRef)
        (void)HIObjectRegisterSubclass(classID, kHIViewClassID, 0, cls.mini ? mini_menu_widget_event : menu_widget_event,
            std::size(kWidgetEvents), kWidgetEvents, nullptr, &classRef); // a refused registration is tried again next time
    HIObjectRef object = nullptr;
    const OSStatus err = HIObjectCreate(classID, nullptr, &object);
    auto* data = err == noErr ? static_cast<WindowBarWidgetData*>(HIObjectDynamicCast(object, classID)) : nullptr;
    // The class ID is needed for registration, creation and the cast, so it is released only after
    // all three and before the early return, which covers the failure path too.
    CFRelease(classID);
    if (!data)
        return nullptr;
    HIViewRef view = object;
    data->menu = menu;
    ControlRef root = nullptr;
    GetRootControl(window, &root);
    HIViewAddSubview(root, view);
    const HIRect frame = frame_in(window, cls);
    HIViewSetFrame(view, &frame);
    HIViewSetVisible(view, true);
    const ControlID id { kWindowWidgetSignature, cls.controlID };
    SetControlID(view, &id);
    lv::install_widget_mouse_handler(window, view);
    return view;
}

// Runs `work` on the private offscreen port when colours are matched on screen, so that
// they match against the offscreen device's colour table.
template <class Work>
void in_offscreen_port(Work work)
{
    // Decided once and kept, so that setting and restoring the port stay paired even if the work
    // changes either global.
    const bool offscreen = gColorDrawingEnabled && gScreenDepth > 1;
    if (offscreen)
        SetCustomOffscreenPort();
    work();
    if (offscreen)
        RestoreSavedPortAndDevice();
}

void handle_workshop_menu(MenuItemIndex item)
{
    // Items 1 to 4 double as render levels, so the item number is passed straight on. Items
    // without a case do nothing.
    switch (item) {
    case 1:
    case 2:
    case 3:
    case 4:
        if (gCurObjectHandle && *gCurObjectHandle) {
            SetObjectRenderLevel(gCurObjectHandle, SInt16(item));
            RedrawWorkshopPreview(false);
        }
        break;
    case 6: {
        // Cancelling the dialog puts every setting back.
        StyleRecord saved {};
        // The settings are captured before the dialog runs because it may change the current ones.
        // On acceptance only the preview is redrawn; on cancelling, this record is made current
        // again.
        in_offscreen_port([&] { StoreCurrentStyleInRecord(&saved); });
        if (RunLineJoinDialog())
            RedrawWorkshopPreview(false);
        else
            in_offscreen_port([&] { MakeStyleRecordCurrent(&saved); });
        break;
    }
    case 7:
    case 10:
        SysBeep(1);
        break;
    case 9: {
        // Must come before the style is stored, so that the record put into the library holds the
        // adjusted setting.
        AdjustModeDependentSetting();
        StyleRecord style {};
        in_offscreen_port([&] { StoreCurrentStyleInRecord(&style); });
        (void)InsertStyleResourceMenuItem(&style, StyleLibraryEntryCount()); // a refused insert leaves the library as it was
        break;
    }
    default:
        break;
    }
}

}

HIViewRef CreateWindowBarMenuWidget(WindowRef window, MenuRef menu)
{
    return create_widget(kMenuWidget, window, menu);
}

HIViewRef CreateWindowBarMiniMenuWidget(WindowRef window, MenuRef menu)
{
    return create_widget(kMiniMenuWidget, window, menu);
}

HIRect WindowBarMenuWidgetFrame(WindowRef window, bool mini)
{
    return frame_in(window, class_of(mini));
}

// Tells the menus apart by ID, since one widget class serves several. A null menu or an unknown ID
// is ignored.
void HandleWindowBarMenuChoice(MenuRef menu, MenuItemIndex item, WindowRef)
{
    if (!menu)
        return;
    switch (GetMenuID(menu)) {
    case kWorkshopWidgetMenuID:
        handle_workshop_menu(item);
        break;
    case kColorPopupWidgetMenuID:
        if (item == 1 || item == 3 || item == 5 || item == 7 || item == 8)
            SysBeep(1);
        break;
    default:
        break;
    }
}

// ---- What the widget classes share ---------------------------------------------------

namespace {

// Installed on the window, so it sees mouse-downs meant for other views too. Its user data is the
// view itself, not the widget's record.
OSStatus widget_mouse_down(EventHandlerCallRef, EventRef event, void* userData)
{
    auto widget = static_cast<HIViewRef>(userData);
    WindowRef window = GetControlOwner(widget);
    HIViewRef hit = nullptr;
    // Anything but a hit on this very widget is passed on, which leaves clicks elsewhere in the
    // window to their own handlers.
    if (!window || HIViewGetViewForMouseEvent(HIViewGetRoot(window), event, &hit) != noErr || hit != widget)
        return eventNotHandledErr;
    HIPoint where {};
    GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where);
    Rect content {};
    GetWindowBounds(window, kWindowContentRgn, &content);
    // Turns the global position into a content-local one, with the vertical part first as Point
    // requires. A click at 410.7, 95.2 in a window whose content starts at 120, 60 gives h 290 and
    // v 35.
    const Point local { SInt16(std::floor(where.y) - content.top), SInt16(std::floor(where.x) - content.left) };
    UInt32 modifiers = 0;
    GetEventParameter(event, kEventParamKeyModifiers, typeUInt32, nullptr, sizeof modifiers, nullptr, &modifiers);
    // This starts the toolbox's control tracking, which reaches the widget as its track event and
    // so opens the menu.
    HandleControlClick(widget, local, EventModifiers(modifiers), nullptr);
    return noErr;
}

}

void lv::draw_widget_image(CGContextRef context, HIViewRef view, const char* name)
{
    if (!context || !view)
        return;
    // The image is loaded for each drawing and released at the end, so nothing is cached here. A
    // picture that cannot be loaded leaves the widget undrawn.
    CGImageRef image = CreateCGImageFromBundlePNG(name);
    if (!image)
        return;
    HIRect bounds {};
    HIViewGetBounds(view, &bounds);
    // The view's space runs downward; the image is drawn upright.
    CGContextSaveGState(context);
    // Moves the origin to the bottom edge before the flip. In a view 18 high, the image's y of 0
    // lands at 18 and its y of 18 at 0, so it fills the same bounds the right way up.
    CGContextTranslateCTM(context, bounds.origin.x, bounds.origin.y + bounds.size.height);
    CGContextScaleCTM(context, 1, -1);
    CGContextDrawImage(context, CGRectMake(0, 0, bounds.size.width, bounds.size.height), image);
    CGContextRestoreGState(context);
    CGImageRelease(image);
}

void lv::follow_owning_window(EventRef event, EventHandlerUPP boundsHandler, void* userData, EventHandlerRef* handler)
{
    // The old handler goes first, even when there is no new window. Otherwise the widget would go
    // on answering to the bounds of a window it has left.
    if (*handler) {
        RemoveEventHandler(*handler);
        *handler = nullptr;
    }
    ControlRef view = nullptr;
    GetEventParameter(event, kEventParamDirectObject, typeControlRef, nullptr, sizeof view, nullptr, &view);
    WindowRef window = view ? GetControlOwner(view) : nullptr;
    if (!window)
        return;
    static const EventTypeSpec kBounds { kEventClassWindow, kEventWindowBoundsChanged };
    // A failed installation must leave the handler null, because any other value is later passed
    // to RemoveEventHandler.
    if (InstallWindowEventHandler(window, boundsHandler, 1, &kBounds, userData, handler) != noErr)
        *handler = nullptr;
}

void lv::install_widget_mouse_handler(WindowRef window, HIViewRef widget)
{
    WindowAttributes attributes = 0;
    // Windows with the standard handler already turn mouse-downs into control clicks; a second
    // handler there would compete for the same click.
    if (GetWindowAttributes(window, &attributes) != noErr || (attributes & kWindowStandardHandlerAttribute))
        return;
    static const EventTypeSpec kMouseDown { kEventClassMouse, kEventMouseDown };
    (void)InstallWindowEventHandler(window, widget_mouse_down, 1, &kMouseDown, widget, nullptr); // without it the widget takes no clicks, as in a window that cannot have one
}

bool lv::bounds_size_changed(EventRef event)
{
    // Starting from 0 means that an event without the attribute counts as no change of size.
    UInt32 attributes = 0;
    GetEventParameter(event, kEventParamAttributes, typeUInt32, nullptr, sizeof attributes, nullptr, &attributes);
    return (attributes & kWindowBoundsChangeSizeChanged) != 0;
}

OSStatus lv::widget_hit_test(EventRef event, HIViewRef view, const HIRect& frame)
{
    HIPoint where {};
    GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where);
    // The mouse arrives in the view's own coordinates while the frame is in its superview's, so
    // the point is converted before comparing. With the frame at 278, 4, a local point 5, 6
    // becomes 283, 10.
    HIViewConvertPoint(&where, view, HIViewGetSuperview(view));
    return answer_hit_part(event, where, frame, kWindowWidgetPart);
}
