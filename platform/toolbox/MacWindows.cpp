// Window Manager stand-in: the window list, groups and layers, bounds, activation,
// update areas, and the standard window handler.
#include "platform/toolbox/HelpTags_p.h"
#include "platform/toolbox/Toolbox_p.h"
#include "platform/toolbox/WindowHost.h"
#include "platform/toolbox/WindowLevels.h"

#include "platform/core/MacRoman.h"
#include "platform/core/PascalStrings.h"

#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/Drag.h"
#include "platform/toolbox/InputScript.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <set>

namespace {
std::set<WindowRef> g_modalQuits;  // windows whose application-modal loop is to end

std::vector<WindowRef> g_windows;  // front to back
// The window given the keyboard by SetUserFocusWindow; forgotten when it is disposed, since
// a later window can be made at the same address.
WindowRef g_userFocus = nullptr;
// The window the window system last made active, until the window list follows it.
WindowRef g_systemActivated = nullptr;
std::map<UInt32, WindowRef> g_references;
std::deque<std::pair<WindowRef, bool>> g_activateRecords;
UInt32 g_nextReference = 1;
int g_screenUpdatesDisabled = 0;
// Every overlay layer made, or made anew at a new size, takes the next number: pixels a
// context was made over are known gone when the number changed, even when a later window
// or world is given the same address.
unsigned long long g_lastOverlayGeneration = 0;

int class_layer(WindowClass c)
{
    switch (c) {
    case kHelpWindowClass: return 60;
    case kUtilityWindowClass: return 50;
    case kAlertWindowClass: case kMovableAlertWindowClass: case kModalWindowClass:
    case kMovableModalWindowClass: case kSheetAlertWindowClass: return 40;
    case kFloatingWindowClass: case kToolbarWindowClass: return 30;
    default: return 10;
    }
}

OpaqueWindowGroupRef* class_group(WindowClass c)
{
    // Class groups live for the whole run (never destroyed, like the classes themselves).
    static auto* groups = new std::map<WindowClass, OpaqueWindowGroupRef*>;
    auto& g = (*groups)[c];
    if (!g) {
        g = new OpaqueWindowGroupRef;
        g->layer = class_layer(c);
        g->classGroup = true;
    }
    return g;
}

int layer_of(WindowRef w) { return w->group ? w->group->layer : class_layer(w->cls); }
bool is_floating_layer(WindowRef w) { return layer_of(w) >= 30 && layer_of(w) < 40; }
bool is_activating(WindowRef w) { return !is_floating_layer(w) && layer_of(w) < 50; }

// Title bar height of the structure above the content.
int title_height(WindowClass c)
{
    switch (c) {
    case kDocumentWindowClass: case kMovableModalWindowClass: case kMovableAlertWindowClass: return 22;
    case kFloatingWindowClass: case kUtilityWindowClass: return 16;
    default: return 0;
    }
}

// The frame above and below the content (the toolbar strip left out): the window
// system's, where it draws one, else the toolbox's own title bar.
struct FrameMargins {
    int top, bottom;
};
FrameMargins frame_of(WindowRef w)
{
    Rect m {};
    if (lv::host_frame_margins(w, &m))
        return { m.top, m.bottom };
    return { title_height(w->cls), 0 };
}

// What lies above the content's top edge, up to the structure's top.
int top_of_frame(WindowRef w) { return frame_of(w).top + lv::window_toolbar_height(w); }

Rect structure_of(WindowRef w)
{
    const FrameMargins f = frame_of(w);
    Rect r = w->content;
    r.top = SInt16(r.top - f.top - lv::window_toolbar_height(w));
    r.bottom = SInt16(r.bottom + f.bottom);
    return r;
}

void place_in_list(WindowRef w)
{
    g_windows.erase(std::remove(g_windows.begin(), g_windows.end(), w), g_windows.end());
    auto it = std::find_if(g_windows.begin(), g_windows.end(), [&](WindowRef o) { return layer_of(o) <= layer_of(w); });
    g_windows.insert(it, w);
}

bool valid(WindowRef w) { return w && std::find(g_windows.begin(), g_windows.end(), w) != g_windows.end(); }

void send_activation(WindowRef w, bool active)
{
    if (w->active == active)
        return;
    w->active = active;
    w->hilited = active;
    g_activateRecords.push_back({ w, active });
    lv::send_window_event(w, active ? kEventWindowActivated : kEventWindowDeactivated);
    // The window made active takes the user focus with it: the application's handlers
    // hear of it (a document window's document becomes the current one), whichever way
    // it came to the front.
    if (active && valid(w) && w->active)
        lv::send_window_event(w, kEventWindowFocusAcquired);
    lv::host_window_changed(w);
}

// The front visible activating window is the active one.
void update_activation()
{
    WindowRef front = nullptr;
    for (WindowRef w : g_windows) {
        if (w->visible && is_activating(w)) {
            front = w;
            break;
        }
    }
    for (WindowRef w : g_windows) {
        if (w != front && w->active)
            send_activation(w, false);
    }
    if (front)
        send_activation(front, true);
}

void clear_overlay_pixels(WindowRef w)
{
    UInt32* base = nullptr;
    long rowBytes = 0;
    int width = 0, height = 0;
    if (!lv::window_overlay_pixels(w, &base, &rowBytes, &width, &height))
        return;
    for (int y = 0; y < height; ++y)
        std::memset(reinterpret_cast<UInt8*>(base) + std::ptrdiff_t(y) * rowBytes, 0, std::size_t(width) * 4);
}

void set_content(WindowRef w, Rect r)
{
    Rect before = w->content;
    if (std::memcmp(&before, &r, sizeof r) == 0)
        return;
    w->content = r;
    if (before.right - before.left != r.right - r.left || before.bottom - before.top != r.bottom - r.top) {
        Rect portBounds { 0, 0, SInt16(std::max(1, r.bottom - r.top)), SInt16(std::max(1, r.right - r.left)) };
        // The old pixels are kept only once the window has been composed whole: until then
        // its next paint composes it whole again over whatever the port holds, so a new
        // window sized and fitted to the screen before it is shown copies nothing.
        UpdateGWorld(&w->port, 32, &portBounds, nullptr, nullptr, w->portDrawnWhole ? clipPix : 0u);
        if (w->overlay) {
            // Feedback drawn for the old size means nothing at the new one: the world made
            // for the new size starts clear.
            UpdateGWorld(&w->overlay, 32, &portBounds, nullptr, nullptr, 0);
            w->overlayGeneration = ++g_lastOverlayGeneration;
            w->overlayInkKnown = false;
            w->overlayChangedWhole = true;
        }
    }
    HIRect frame = HIRectMake(0, 0, float(r.right - r.left), float(r.bottom - r.top));
    HIViewSetFrame(w->contentView, &frame);
    HIRect rootFrame = frame;
    rootFrame.size.height += float(title_height(w->cls));
    w->root->frame = rootFrame;
    w->contentView->frame.origin.y = 0;
    lv::toolbar_layout(w);
    UInt32 attrs = 0;
    if (before.left != r.left || before.top != r.top)
        attrs |= kWindowBoundsChangeOriginChanged;
    if (before.right - before.left != r.right - r.left || before.bottom - before.top != r.bottom - r.top)
        attrs |= kWindowBoundsChangeSizeChanged;
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassWindow, kEventWindowBoundsChanged, GetCurrentEventTime(), 0, &e);
    SetEventParameter(e, kEventParamDirectObject, typeWindowRef, sizeof w, &w);
    SetEventParameter(e, kEventParamAttributes, typeUInt32, sizeof attrs, &attrs);
    SetEventParameter(e, kEventParamPreviousBounds, typeQDRectangle, sizeof before, &before);
    SetEventParameter(e, kEventParamOriginalBounds, typeQDRectangle, sizeof before, &before);
    SetEventParameter(e, kEventParamCurrentBounds, typeQDRectangle, sizeof r, &r);
    SendEventToEventTargetWithOptions(e, &w->target, kEventTargetDontPropagate);
    ReleaseEvent(e);
    lv::host_window_changed(w);
}

OSStatus send_text_input(WindowRef w, EventRef raw)
{
    UInt32 code = 0;
    char ch = 0;
    GetEventParameter(raw, kEventParamKeyCode, typeUInt32, nullptr, sizeof code, nullptr, &code);
    GetEventParameter(raw, kEventParamKeyMacCharCodes, typeChar, nullptr, 1, nullptr, &ch);
    // The key's own text where the window system gave one (any character, or an input
    // method's commit); otherwise the character code, which is Mac Roman.
    std::u16string typed;
    UInt32 size = 0;
    if (GetEventParameter(raw, kEventParamKeyUnicodes, typeUnicodeText, nullptr, 0, &size, nullptr) == noErr
        && size >= sizeof(UniChar)) {
        typed.resize(size / sizeof(UniChar));
        GetEventParameter(raw, kEventParamKeyUnicodes, typeUnicodeText, nullptr, UInt32(typed.size() * sizeof(UniChar)),
            nullptr, typed.data());
    } else
        typed.assign(1, char16_t(lv::mac_roman_to_unicode(UInt8(ch))));
    EventRef text = nullptr;
    CreateEvent(nullptr, kEventClassTextInput, kEventTextInputUnicodeForKeyEvent, GetEventTime(raw), 0, &text);
    SetEventParameter(text, kEventParamTextInputSendText, typeUnicodeText, UInt32(typed.size() * sizeof(UniChar)),
        typed.data());
    SetEventParameter(text, kEventParamTextInputSendKeyboardEvent, typeEventRef, sizeof raw, &raw);
    OSStatus err = SendEventToEventTarget(text, w->focus ? &w->focus->target : &w->target);
    ReleaseEvent(text);
    if (err != eventNotHandledErr)
        return err;
    // Return and Enter press the default button; Escape and Command-period the cancel button.
    ControlRef button = nullptr;
    UInt32 mods = 0;
    GetEventParameter(raw, kEventParamKeyModifiers, typeUInt32, nullptr, sizeof mods, nullptr, &mods);
    if (ch == 13 || ch == 3)
        button = w->defaultButton;
    else if (ch == 27 || (ch == '.' && (mods & 0x100)))
        button = w->cancelButton;
    if (button && IsControlEnabled(button) && HIViewIsVisible(button)) {
        HIViewSimulateClick(button, kControlButtonPart, 0, nullptr);
        return noErr;
    }
    return eventNotHandledErr;
}

OSStatus window_mouse_down(WindowRef w, EventRef event)
{
    if (w->attributes & kWindowIgnoreClicksAttribute)
        return eventNotHandledErr;
    HIPoint where {};
    GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where);
    UInt32 mods = 0;
    GetEventParameter(event, kEventParamKeyModifiers, typeUInt32, nullptr, sizeof mods, nullptr, &mods);
    if (is_activating(w) && !w->active)
        SelectWindow(w);
    else if (!is_activating(w))
        BringToFront(w);
    Point local = lv::window_global_to_local(w, Point { SInt16(where.y), SInt16(where.x) });
    HIViewRef hit = nullptr;
    const int strip = lv::window_toolbar_height(w);
    if (local.v < 0 && local.v >= -strip) {
        // The toolbar: an item's own view, else the strip itself.
        HIViewRef stripView = nullptr;
        for (ControlRef child : w->root->children) {
            if (child != w->contentView && HIObjectIsOfClass(child, CFSTR("com.apple.hitoolbarview")))
                stripView = child;
        }
        if (!stripView)
            return eventNotHandledErr;
        HIPoint p { float(local.h), float(local.v + strip) };
        HIViewGetSubviewHit(stripView, &p, true, &hit);
        if (!hit && TestControl(stripView, local) == kControlNoPart) {
            // Between the items the strip is part of the window's frame: it moves the window.
            DragWindow(w, Point { SInt16(where.y), SInt16(where.x) }, nullptr);
            return noErr;
        }
        if (!hit)
            hit = stripView;
    } else if (local.v < 0) {
        return eventNotHandledErr;  // the title bar
    } else {
        HIPoint p { float(local.h), float(local.v) };
        HIViewGetSubviewHit(w->contentView, &p, true, &hit);
    }
    if (!hit)
        return eventNotHandledErr;
    // The view (or a superview) may take the click; otherwise the default tracking runs.
    EventRef click = nullptr;
    CreateEvent(nullptr, kEventClassControl, kEventControlClick, GetEventTime(event), 0, &click);
    SetEventParameter(click, kEventParamMouseLocation, typeHIPoint, sizeof where, &where);
    SetEventParameter(click, kEventParamKeyModifiers, typeUInt32, sizeof mods, &mods);
    // The click count travels with the click, and the mouse event it stands for with it.
    UInt32 clicks = 0;
    if (GetEventParameter(event, kEventParamClickCount, typeUInt32, nullptr, sizeof clicks, nullptr, &clicks) == noErr)
        SetEventParameter(click, kEventParamClickCount, typeUInt32, sizeof clicks, &clicks);
    SetEventParameter(click, kEventParamEventRef, typeEventRef, sizeof event, &event);
    OSStatus taken = SendEventToEventTargetWithOptions(click, &hit->target, lv::kSendStopAtWindow);
    ReleaseEvent(click);
    if (taken == noErr)
        return noErr;
    HandleControlClick(hit, local, EventModifiers(mods), nullptr);
    return noErr;
}

// The wheel goes to the view under the pointer and up through its superviews, so the
// scroll view that holds it scrolls (or a view on the way takes the wheel for itself).
OSStatus window_mouse_wheel(WindowRef w, EventRef event)
{
    HIPoint where {};
    GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where);
    const Point local = lv::window_global_to_local(w, Point { SInt16(where.y), SInt16(where.x) });
    if (local.v < 0)
        return eventNotHandledErr;
    HIPoint p { float(local.h), float(local.v) };
    HIViewRef hit = nullptr;
    HIViewGetSubviewHit(w->contentView, &p, true, &hit);
    if (!hit)
        return eventNotHandledErr;
    return SendEventToEventTargetWithOptions(event, &hit->target, lv::kSendStopAtWindow);
}

OSStatus window_standard(EventHandlerCallRef, EventRef event, void* owner)
{
    auto* w = static_cast<WindowRef>(owner);
    UInt32 cls = GetEventClass(event), kind = GetEventKind(event);
    if (cls == kEventClassMouse && kind == kEventMouseDown)
        return window_mouse_down(w, event);
    if (cls == kEventClassMouse && kind == kEventMouseWheelMoved)
        return window_mouse_wheel(w, event);
    if (cls == kEventClassKeyboard && (kind == kEventRawKeyDown || kind == kEventRawKeyRepeat))
        return send_text_input(w, event);
    if (cls == kEventClassWindow && kind == kEventWindowClose && (w->attributes & kWindowStandardHandlerAttribute)) {
        DisposeWindow(w);
        return noErr;
    }
    if (cls == kEventClassCommand && kind == kEventCommandProcess) {
        HICommand cmd {};
        GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof cmd, nullptr, &cmd);
        if (cmd.commandID == kHICommandClose && (w->attributes & kWindowCloseBoxAttribute)) {
            lv::send_window_event(w, kEventWindowClose);
            return noErr;
        }
    }
    return eventNotHandledErr;
}

OpaqueEventTargetRef* window_parent(void*, OptionBits) { return GetApplicationEventTarget(); }

}

// ---- Screens -----------------------------------------------------------------------

// The screens are QuickDraw's active screen devices, the main device first.
std::vector<Rect> lv::screen_rects()
{
    std::vector<Rect> out;
    GDHandle main = GetMainDevice();
    if (main)
        out.push_back(main->gdRect);
    for (GDHandle d = GetDeviceList(); d; d = GetNextDevice(d)) {
        if (d != main && TestDeviceAttribute(d, screenDevice) && TestDeviceAttribute(d, screenActive))
            out.push_back(d->gdRect);
    }
    if (out.empty())
        out.push_back(Rect { 0, 0, 768, 1024 });
    return out;
}

namespace {
// The part of each screen that windows may use (panels and docks left out), in the order
// of lv::screen_rects(); empty until the display reports them.
std::vector<Rect> g_workAreas;
}

void lv::set_screens(const std::vector<Rect>& screens, const std::vector<Rect>& workAreas)
{
    set_screen_devices(screens);
    g_workAreas = workAreas;
}

namespace {
// The windows that reserve the band along the top of their screen (see reserve_top_band).
std::vector<WindowRef> g_topBandWindows;

// The structures of the shown band windows on the screen.
std::vector<Rect> top_bands_on(const Rect& screen)
{
    std::erase_if(g_topBandWindows, [](WindowRef w) { return !valid(w); });
    std::vector<Rect> bands;
    for (WindowRef w : g_topBandWindows) {
        const Rect s = structure_of(w);
        Rect common {};
        if (w->visible && SectRect(&s, &screen, &common))
            bands.push_back(s);
    }
    return bands;
}
}

void lv::reserve_top_band(WindowRef window, bool reserve)
{
    if (!valid(window))
        return;
    const auto at = std::find(g_topBandWindows.begin(), g_topBandWindows.end(), window);
    if (!reserve && at == g_topBandWindows.end())
        return;
    if (!reserve)
        g_topBandWindows.erase(at);
    else if (at == g_topBandWindows.end())
        g_topBandWindows.push_back(window);
    host_window_reserve_top_band(window, reserve); // a band reserved again follows the window's frame now
}

void lv::show_without_window_frame(WindowRef window)
{
    if (valid(window))
        host_window_without_frame(window);
}

std::vector<Rect> lv::screen_work_rects()
{
    std::vector<Rect> screens = screen_rects();
    std::vector<Rect> out;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        Rect work = screens[i];
        if (i < g_workAreas.size() && !EmptyRect(&g_workAreas[i]))
            SectRect(&screens[i], &g_workAreas[i], &work);
        // The desktop's work area leaves out the band the program reserved (once the
        // window manager has taken the reservation): the band's window stands in it.
        for (const Rect& band : top_bands_on(screens[i])) {
            if (work.top > band.top && work.top <= band.bottom)
                work.top = std::max(band.top, screens[i].top);
        }
        out.push_back(work);
    }
    return out;
}

OSStatus GetAvailableWindowPositioningBounds(GDHandle inDevice, Rect* outAvailableRect)
{
    if (!outAvailableRect)
        return paramErr;
    std::vector<Rect> screens = lv::screen_rects();
    std::vector<Rect> work = lv::screen_work_rects();
    Rect target = inDevice ? inDevice->gdRect : screens.front();
    for (std::size_t i = 0; i < screens.size(); ++i) {
        if (EqualRect(&screens[i], &target)) {
            Rect area = work[i];
            // Below a band reserved at the top of the usable area, whether or not the window
            // manager has answered the reservation yet (a band's window dragged away from
            // the top, until it gives the band back, keeps no one out).
            for (const Rect& band : top_bands_on(screens[i])) {
                if (band.top <= area.top && band.bottom > area.top && band.bottom < area.bottom)
                    area.top = band.bottom;
            }
            *outAvailableRect = area;
            return noErr;
        }
    }
    *outAvailableRect = target;
    return noErr;
}

RgnHandle GetGrayRgn()
{
    static RgnHandle gray = NewRgn();
    SetEmptyRgn(gray);
    RgnHandle one = NewRgn();
    for (const Rect& r : lv::screen_rects()) {
        RectRgn(one, &r);
        UnionRgn(gray, one, gray);
    }
    DisposeRgn(one);
    return gray;
}

bool lv::take_activate_record(WindowRef* window, bool* active, bool remove)
{
    if (g_activateRecords.empty())
        return false;
    *window = g_activateRecords.front().first;
    *active = g_activateRecords.front().second;
    if (remove)
        g_activateRecords.pop_front();
    return true;
}

// ---- Internal hooks ----------------------------------------------------------------

OpaqueEventTargetRef* lv::window_target_parent(WindowRef) { return GetApplicationEventTarget(); }

void lv::window_view_disposed(WindowRef w, ControlRef c)
{
    if (w->focus == c)
        w->focus = nullptr;
    if (w->defaultButton == c)
        w->defaultButton = nullptr;
    if (w->cancelButton == c)
        w->cancelButton = nullptr;
}

OSStatus lv::send_window_event(WindowRef w, UInt32 kind)
{
    EventRef e = nullptr;
    if (OSStatus err = CreateEvent(nullptr, kEventClassWindow, kind, GetCurrentEventTime(), 0, &e))
        return err;
    SetEventParameter(e, kEventParamDirectObject, typeWindowRef, sizeof w, &w);
    // A close box's click and a focus taken go on to the application's handlers.
    const bool propagates = kind == kEventWindowClose || kind == kEventWindowFocusAcquired;
    const OSStatus status = SendEventToEventTargetWithOptions(
        e, &w->target, propagates ? OptionBits(0) : OptionBits(kEventTargetDontPropagate));
    ReleaseEvent(e);
    return status;
}

Point lv::window_local_to_global(WindowRef w, Point p)
{
    return Point { SInt16(p.v + w->content.top), SInt16(p.h + w->content.left) };
}

Point lv::window_global_to_local(WindowRef w, Point p)
{
    return Point { SInt16(p.v - w->content.top), SInt16(p.h - w->content.left) };
}

UInt32 lv::window_reference(WindowRef w)
{
    for (auto& [id, win] : g_references) {
        if (win == w)
            return id;
    }
    return 0;
}

WindowRef lv::window_from_reference(UInt32 message)
{
    auto it = g_references.find(message);
    return it == g_references.end() ? nullptr : it->second;
}

int lv::screen_update_disable_count() { return g_screenUpdatesDisabled; }
int lv::invalid_rect_count(WindowRef w) { return w ? int(w->invalid.size()) : 0; }

Rect lv::invalid_bounds(WindowRef w)
{
    Rect u { 0, 0, 0, 0 };
    bool first = true;
    for (const Rect& r : w ? w->invalid : std::vector<Rect> {}) {
        if (first) {
            u = r;
            first = false;
            continue;
        }
        u.top = std::min(u.top, r.top);
        u.left = std::min(u.left, r.left);
        u.bottom = std::max(u.bottom, r.bottom);
        u.right = std::max(u.right, r.right);
    }
    return u;
}

// ---- Creation ----------------------------------------------------------------------

OSStatus CreateNewWindow(WindowClass cls, WindowAttributes attributes, const Rect* bounds, WindowRef* out)
{
    if (!out)
        return paramErr;
    *out = nullptr;
    if (!bounds || bounds->right < bounds->left || bounds->bottom < bounds->top)
        return paramErr;
    if (class_layer(cls) == 10 && cls != kDocumentWindowClass && cls != kPlainWindowClass && cls != kAltPlainWindowClass
        && cls != kSheetWindowClass && cls != kDrawerWindowClass && cls != kOverlayWindowClass)
        return errUnrecognizedWindowClass;
    auto* w = new OpaqueWindowPtr;
    w->cls = cls;
    w->attributes = attributes;
    w->group = class_group(cls);
    Rect portBounds { 0, 0, SInt16(std::max(1, bounds->bottom - bounds->top)), SInt16(std::max(1, bounds->right - bounds->left)) };
    if (NewGWorld(&w->port, 32, &portBounds, nullptr, nullptr, 0) != noErr) {
        delete w;
        return memFullErr;
    }
    w->target.owner = w;
    w->target.standard = window_standard;
    w->target.parent = window_parent;
    w->root = lv::make_root_views(w, &w->contentView);
    w->content = *bounds;
    HIRect frame = HIRectMake(0, 0, float(bounds->right - bounds->left), float(bounds->bottom - bounds->top));
    w->contentView->frame = frame;
    frame.size.height += float(title_height(cls));
    w->root->frame = frame;
    if (cls == kHelpWindowClass || cls == kOverlayWindowClass)
        w->scope = kWindowActivationScopeNone;
    g_windows.push_back(w);
    place_in_list(w);
    g_references[g_nextReference++] = w;
    lv::host_window_created(w);
    *out = w;
    return noErr;
}

OSStatus CreateCustomWindow(const void*, WindowClass cls, WindowAttributes attributes, const Rect* bounds, WindowRef* out)
{
    OSStatus err = CreateNewWindow(cls == kDocumentWindowClass ? kPlainWindowClass : cls, attributes, bounds, out);
    if (!err && cls == kDocumentWindowClass)
        (*out)->cls = kDocumentWindowClass;
    return err;
}

void DisposeWindow(WindowRef w)
{
    if (!valid(w) || w->disposing)
        return;
    w->disposing = true;
    lv::forget_drag_handlers(w);
    lv::forget_window_help_tags(w);
    g_modalQuits.erase(w);
    if (g_userFocus == w)
        g_userFocus = nullptr;
    if (g_systemActivated == w)
        g_systemActivated = nullptr;
    bool wasVisible = w->visible;
    w->visible = false;
    lv::send_window_event(w, kEventWindowClosed);
    lv::window_toolbar_disposing(w);
    lv::view_dispose_tree(w->root);
    w->root = w->contentView = nullptr;
    g_windows.erase(std::remove(g_windows.begin(), g_windows.end(), w), g_windows.end());
    std::erase_if(g_references, [&](const auto& kv) { return kv.second == w; });
    std::erase_if(g_activateRecords, [&](const auto& r) { return r.first == w; });
    for (WindowRef o : g_windows) {
        if (o->sheetParent == w)
            o->sheetParent = nullptr;
        if (o->drawerParent == w) {
            // A drawer does not outlive its parent's window on the screen.
            o->drawerParent = nullptr;
            o->drawerState = 4;
            HideWindow(o);
        }
    }
    lv::host_window_disposed(w);
    CGrafPtr current = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&current, &device);
    if (current == w->port || (w->overlay && current == w->overlay))
        SetGWorld(nullptr, nullptr);
    DisposeGWorld(w->port);
    if (w->overlay)
        DisposeGWorld(w->overlay);
    if (w->alternateTitle)
        CFRelease(w->alternateTitle);
    if (w->group && !w->group->classGroup)
        ReleaseWindowGroup(w->group);
    delete w;
    if (wasVisible)
        update_activation();
}

Boolean IsValidWindowPtr(WindowRef w) { return valid(w); }

// ---- Properties --------------------------------------------------------------------

OSStatus GetWindowClass(WindowRef w, WindowClass* out)
{
    if (!valid(w) || !out)
        return errInvalidWindowRef;
    *out = w->cls;
    return noErr;
}

OSStatus GetWindowAttributes(WindowRef w, WindowAttributes* out)
{
    if (!valid(w) || !out)
        return errInvalidWindowRef;
    *out = w->attributes;
    return noErr;
}

OSStatus ChangeWindowAttributes(WindowRef w, WindowAttributes set, WindowAttributes clear)
{
    if (!valid(w))
        return errInvalidWindowRef;
    w->attributes = (w->attributes | set) & ~clear;
    lv::host_window_changed(w);
    return noErr;
}

void SetWindowKind(WindowRef w, SInt16 kind)
{
    if (valid(w))
        w->kind = kind;
}

SInt16 GetWindowKind(WindowRef w) { return valid(w) ? w->kind : 0; }

void SetWRefCon(WindowRef w, SRefCon data)
{
    if (valid(w))
        w->refCon = data;
}

SRefCon GetWRefCon(WindowRef w) { return valid(w) ? w->refCon : 0; }

void SetWTitle(WindowRef w, ConstStr255Param title)
{
    if (!valid(w) || !title)
        return;
    w->title = lv::pstring_to_std(title);
    lv::host_window_changed(w);
}

void GetWTitle(WindowRef w, Str255 title)
{
    if (title)
        lv::set_pstring(title, valid(w) ? w->title : std::string());
}

OSStatus SetWindowTitleWithCFString(WindowRef w, CFStringRef s)
{
    if (!valid(w))
        return errInvalidWindowRef;
    std::string bytes = lv::utf16_to_mac_roman(lv::cfstring_utf16(s));
    w->title = bytes;
    lv::host_window_changed(w);
    return noErr;
}

OSStatus CopyWindowTitleAsCFString(WindowRef w, CFStringRef* out)
{
    if (!valid(w) || !out)
        return errInvalidWindowRef;
    Str255 p;
    lv::set_pstring(p, w->title);
    *out = CFStringCreateWithPascalString(nullptr, p, kCFStringEncodingMacRoman);
    return noErr;
}

OSStatus SetWindowAlternateTitle(WindowRef w, CFStringRef s)
{
    if (!valid(w))
        return errInvalidWindowRef;
    if (s)
        CFRetain(s);
    if (w->alternateTitle)
        CFRelease(w->alternateTitle);
    w->alternateTitle = s;
    return noErr;
}

OSStatus CopyWindowAlternateTitle(WindowRef w, CFStringRef* out)
{
    if (!valid(w) || !out)
        return errInvalidWindowRef;
    *out = w->alternateTitle ? CFStringCreateCopy(nullptr, w->alternateTitle) : nullptr;
    return noErr;
}

CGrafPtr GetWindowPort(WindowRef w) { return valid(w) ? w->port : nullptr; }

WindowRef GetWindowFromPort(CGrafPtr port)
{
    if (!port)
        return nullptr;
    for (WindowRef w : g_windows) {
        if (w->port == port)
            return w;
    }
    return nullptr;
}

// ---- Showing and ordering ----------------------------------------------------------

void ShowWindow(WindowRef w)
{
    if (!valid(w) || w->visible)
        return;
    lv::send_window_event(w, kEventWindowShowing);
    w->visible = true;
    lv::host_window_changed(w);
    lv::send_window_event(w, kEventWindowShown);
    update_activation();
}

namespace {
const bool g_portFlushInstalled
    = (lv::set_port_flush_handler([](CGrafPtr port) { lv::host_window_port_flushed(GetWindowFromPort(port)); }), true);
}

OSStatus HIWindowFlush(WindowRef w)
{
    if (!valid(w))
        return errInvalidWindowRef;
    if (!w->visible)
        return errWindowNotFound;
    return lv::host_window_flush(w) ? OSStatus(noErr) : OSStatus(errWindowNotFound);
}

void HideWindow(WindowRef w)
{
    if (!valid(w) || !w->visible)
        return;
    lv::send_window_event(w, kEventWindowHiding);
    w->visible = false;
    lv::host_window_changed(w);
    lv::send_window_event(w, kEventWindowHidden);
    update_activation();
}

void ShowHide(WindowRef w, Boolean show) { show ? ShowWindow(w) : HideWindow(w); }
Boolean IsWindowVisible(WindowRef w) { return valid(w) && w->visible; }

void SelectWindow(WindowRef w)
{
    if (!valid(w))
        return;
    place_in_list(w);
    // A document window brought to the front takes the keyboard back from a floating
    // window given it earlier (a browser shown or clicked in), as a click in it does: the
    // keys typed next are for the window the user now has in front.
    if (g_userFocus && g_userFocus != w && w->visible && is_activating(w))
        g_userFocus = nullptr;
    lv::host_window_changed(w);
    update_activation();
}

// The window system brought one of the program's windows to the front and gave it the
// keyboard (a taskbar click, a click on the frame it draws, a switch by keys). The window
// list follows when the program next takes an event, not in the middle of what it is
// doing then (a drawing that flushes the screen lets the window system's events in).
void lv::window_system_activated(WindowRef w) { g_systemActivated = w; }

// The window list follows the window system's activation, as the program's own selection
// of the window does: clicks, commands and the current document go to the window the
// user now sees in front. A window behind a modal one stays behind it.
void lv::follow_window_system_activation()
{
    WindowRef w = g_systemActivated;
    g_systemActivated = nullptr;
    if (!valid(w) || !w->visible || !is_activating(w))
        return;
    const WindowRef front = FrontNonFloatingWindow();
    if (w == front || (front && layer_of(front) > layer_of(w)))
        return;
    SelectWindow(w);
}

void BringToFront(WindowRef w)
{
    if (!valid(w))
        return;
    place_in_list(w);
    lv::host_window_changed(w);
    update_activation();
}

void SendBehind(WindowRef w, WindowRef behind)
{
    if (!valid(w))
        return;
    g_windows.erase(std::remove(g_windows.begin(), g_windows.end(), w), g_windows.end());
    if (valid(behind)) {
        auto it = std::find(g_windows.begin(), g_windows.end(), behind);
        g_windows.insert(it + 1, w);
    } else {
        // Behind every window of its layer.
        auto it = std::find_if(g_windows.begin(), g_windows.end(), [&](WindowRef o) { return layer_of(o) < layer_of(w); });
        g_windows.insert(it, w);
    }
    lv::host_window_changed(w);
    update_activation();
}

Boolean IsWindowHilited(WindowRef w) { return valid(w) && w->hilited; }

void HiliteWindow(WindowRef w, Boolean hilite)
{
    if (valid(w))
        w->hilited = hilite;
}

Boolean IsWindowActive(WindowRef w) { return valid(w) && w->active; }

OSStatus ActivateWindow(WindowRef w, Boolean activate)
{
    if (!valid(w))
        return errInvalidWindowRef;
    send_activation(w, activate);
    return noErr;
}

WindowRef FrontWindow()
{
    for (WindowRef w : g_windows) {
        if (w->visible)
            return w;
    }
    return nullptr;
}

WindowRef FrontNonFloatingWindow()
{
    for (WindowRef w : g_windows) {
        if (w->visible && is_activating(w))
            return w;
    }
    return nullptr;
}

WindowRef ActiveNonFloatingWindow()
{
    for (WindowRef w : g_windows) {
        if (w->active)
            return w;
    }
    return nullptr;
}

WindowRef GetWindowList() { return g_windows.empty() ? nullptr : g_windows.front(); }

WindowRef GetNextWindow(WindowRef w)
{
    auto it = std::find(g_windows.begin(), g_windows.end(), w);
    return (it == g_windows.end() || it + 1 == g_windows.end()) ? nullptr : *(it + 1);
}

WindowRef GetPreviousWindow(WindowRef w)
{
    auto it = std::find(g_windows.begin(), g_windows.end(), w);
    return (it == g_windows.end() || it == g_windows.begin()) ? nullptr : *(it - 1);
}

WindowRef GetFrontWindowOfClass(WindowClass cls, Boolean mustBeVisible)
{
    for (WindowRef w : g_windows) {
        if ((cls == kAllWindowClasses || w->cls == cls) && (!mustBeVisible || w->visible))
            return w;
    }
    return nullptr;
}

WindowRef GetNextWindowOfClass(WindowRef w, WindowClass cls, Boolean mustBeVisible)
{
    for (WindowRef o = GetNextWindow(w); o; o = GetNextWindow(o)) {
        if ((cls == kAllWindowClasses || o->cls == cls) && (!mustBeVisible || o->visible))
            return o;
    }
    return nullptr;
}

WindowPartCode FindWindow(Point p, WindowRef* out)
{
    if (out)
        *out = nullptr;
    for (WindowRef w : g_windows) {
        if (!w->visible)
            continue;
        Rect s = structure_of(w);
        if (p.v < s.top || p.v >= s.bottom || p.h < s.left || p.h >= s.right)
            continue;
        if (out)
            *out = w;
        // The toolbar strip lies between the title bar and the content; its presses
        // belong to the toolbar (items, or a drag of the window from its empty part).
        if (p.v >= w->content.top)
            return inContent;
        return p.v >= w->content.top - lv::window_toolbar_height(w) ? inStructure : inDrag;
    }
    return inDesk;
}

namespace {
std::vector<std::pair<WindowRef, Rect>> g_userStates;

// Follows the mouse until the button is released; the release point, global.
Point track_to_release(Point start)
{
    Point at = start;
    MouseTrackingResult result = kMouseTrackingMouseDragged;
    while (result != kMouseTrackingMouseUp && result != kMouseTrackingUserCancelled) {
        if (TrackMouseLocation(nullptr, &at, &result) != noErr)
            break;
    }
    return at;
}
}

// Each step of a user's drag is first proposed to the window's handlers, which may move
// it elsewhere (a window that docks at the top of the screen); the drag is bracketed by
// its start and completion events.
void DragWindow(WindowRef w, Point start, const Rect* limit)
{
    if (!valid(w))
        return;
    SelectWindow(w);
    const Rect origin = w->content;
    lv::send_window_event(w, kEventWindowDragStarted);
    Point at = start;
    MouseTrackingResult result = kMouseTrackingMouseDragged;
    while (result != kMouseTrackingMouseUp && result != kMouseTrackingUserCancelled) {
        if (TrackMouseLocation(nullptr, &at, &result) != noErr)
            break;
        if (limit && !PtInRect(at, limit))
            continue;
        Rect proposed = origin;
        OffsetRect(&proposed, SInt16(at.h - start.h), SInt16(at.v - start.v));
        EventRef changing = nullptr;
        if (CreateEvent(nullptr, kEventClassWindow, kEventWindowBoundsChanging, GetCurrentEventTime(), 0, &changing)
            == noErr) {
            const UInt32 attrs = kWindowBoundsChangeUserDrag | kWindowBoundsChangeOriginChanged;
            SetEventParameter(changing, kEventParamDirectObject, typeWindowRef, sizeof w, &w);
            SetEventParameter(changing, kEventParamAttributes, typeUInt32, sizeof attrs, &attrs);
            SetEventParameter(changing, kEventParamOriginalBounds, typeQDRectangle, sizeof origin, &origin);
            SetEventParameter(changing, kEventParamCurrentBounds, typeQDRectangle, sizeof proposed, &proposed);
            if (SendEventToEventTargetWithOptions(changing, &w->target, kEventTargetDontPropagate) == noErr)
                GetEventParameter(changing, kEventParamCurrentBounds, typeQDRectangle, nullptr, sizeof proposed, nullptr,
                    &proposed);
            ReleaseEvent(changing);
        }
        if (!valid(w))
            return;
        MoveWindow(w, proposed.left, proposed.top, false);
    }
    lv::send_window_event(w, kEventWindowDragCompleted);
}

long GrowWindow(WindowRef, Point, const Rect*) { return 0; }

Boolean TrackGoAway(WindowRef w, Point start)
{
    if (!valid(w))
        return false;
    const Point end = track_to_release(start);
    const Rect s = structure_of(w);
    return PtInRect(end, &s);
}

Boolean TrackBox(WindowRef w, Point start, WindowPartCode) { return TrackGoAway(w, start); }

void ZoomWindow(WindowRef w, WindowPartCode part, Boolean front)
{
    if (!valid(w))
        return;
    auto it = std::find_if(g_userStates.begin(), g_userStates.end(), [w](const auto& e) { return e.first == w; });
    if (part == inZoomIn) {
        if (it != g_userStates.end()) {
            SetWindowBounds(w, kWindowContentRgn, &it->second);
            g_userStates.erase(it);
        }
    } else {
        if (it == g_userStates.end())
            g_userStates.push_back({ w, w->content });
        Rect area;
        GetAvailableWindowPositioningBounds(GetMaxDevice(&w->content), &area);
        SetWindowBounds(w, kWindowStructureRgn, &area);
    }
    if (front)
        SelectWindow(w);
}

// ---- Bounds ------------------------------------------------------------------------

void MoveWindow(WindowRef w, SInt16 h, SInt16 v, Boolean front)
{
    if (!valid(w))
        return;
    Rect r = w->content;
    r.right = SInt16(h + (r.right - r.left));
    r.bottom = SInt16(v + (r.bottom - r.top));
    r.left = h;
    r.top = v;
    set_content(w, r);
    if (front)
        SelectWindow(w);
}

void SizeWindow(WindowRef w, SInt16 width, SInt16 height, Boolean)
{
    if (!valid(w))
        return;
    Rect r = w->content;
    r.right = SInt16(r.left + width);
    r.bottom = SInt16(r.top + height);
    set_content(w, r);
}

OSStatus MoveWindowStructure(WindowRef w, SInt16 h, SInt16 v)
{
    if (!valid(w))
        return errInvalidWindowRef;
    MoveWindow(w, h, SInt16(v + top_of_frame(w)), false);
    return noErr;
}

OSStatus GetWindowBounds(WindowRef w, WindowRegionCode code, Rect* out)
{
    if (!valid(w) || !out)
        return errInvalidWindowRef;
    switch (code) {
    case kWindowStructureRgn:
        *out = structure_of(w);
        return noErr;
    case kWindowContentRgn:
    case kWindowGlobalPortRgn:
        *out = w->content;
        return noErr;
    case kWindowTitleBarRgn:
    case kWindowDragRgn:
        *out = structure_of(w);
        out->bottom = w->content.top;
        return noErr;
    case kWindowTitleTextRgn: {
        // The window system draws the title in its own frame; the structure has no title
        // text of ours, so the region is empty, at the structure's top-left corner.
        const Rect s = structure_of(w);
        *out = Rect { s.top, s.left, s.top, s.left };
        return noErr;
    }
    default:
        return paramErr;
    }
}

OSStatus SetWindowBounds(WindowRef w, WindowRegionCode code, const Rect* r)
{
    if (!valid(w) || !r)
        return errInvalidWindowRef;
    Rect content = *r;
    if (code == kWindowStructureRgn) {
        content.top = SInt16(content.top + top_of_frame(w));
        content.bottom = SInt16(content.bottom - frame_of(w).bottom);
    } else if (code != kWindowContentRgn)
        return paramErr;
    set_content(w, content);
    return noErr;
}

Rect* GetWindowPortBounds(WindowRef w, Rect* out)
{
    if (!out)
        return out;
    *out = Rect { 0, 0, 0, 0 };
    if (valid(w))
        *out = Rect { 0, 0, SInt16(w->content.bottom - w->content.top), SInt16(w->content.right - w->content.left) };
    return out;
}

OSStatus SetWindowResizeLimits(WindowRef w, const HISize* mn, const HISize* mx)
{
    if (!valid(w))
        return errInvalidWindowRef;
    if (mn)
        w->minSize = *mn;
    if (mx)
        w->maxSize = *mx;
    return noErr;
}

OSStatus GetWindowResizeLimits(WindowRef w, HISize* mn, HISize* mx)
{
    if (!valid(w))
        return errInvalidWindowRef;
    if (mn)
        *mn = w->minSize;
    if (mx)
        *mx = w->maxSize;
    return noErr;
}

SInt16 GetMBarHeight() { return 22; }

OSStatus ConstrainWindowToScreen(WindowRef w, WindowRegionCode, UInt32 options, const Rect* screenRect,
    Rect* outStructure)
{
    if (!valid(w))
        return errInvalidWindowRef;
    Rect screen;
    if (screenRect) {
        screen = *screenRect;
    } else {
        // The usable area of the screen the window is on: the desktop's panels are left
        // out, and the menu bar lives in the window, not at the top of the screen.
        Rect structure = structure_of(w);
        GetAvailableWindowPositioningBounds(GetMaxDevice(&structure), &screen);
    }
    Rect s = structure_of(w);
    Rect content = w->content;
    const int frameHeight = (s.bottom - s.top) - (content.bottom - content.top);
    const int frameTop = content.top - s.top;
    const int roomWide = screen.right - screen.left, roomHigh = screen.bottom - screen.top;
    int width = content.right - content.left, height = content.bottom - content.top;
    // The title bar must stay reachable: the whole structure is constrained, whichever
    // region is named. A window too big for the room is first shrunk, never below its limits.
    if (options & kWindowConstrainMayResize) {
        if (width > roomWide)
            width = std::max({ roomWide, int(w->minSize.width), 1 });
        if (height + frameHeight > roomHigh)
            height = std::max({ roomHigh - frameHeight, int(w->minSize.height), 1 });
    }
    s.right = SInt16(s.left + width);
    s.bottom = SInt16(s.top + frameHeight + height);
    const bool fits = (s.right - s.left) <= roomWide && (s.bottom - s.top) <= roomHigh;
    int dh = 0, dv = 0;
    if (fits || (options & kWindowConstrainMoveRegardlessOfFit)) {
        if (s.right > screen.right)
            dh = screen.right - s.right;
        if (s.left + dh < screen.left)
            dh = screen.left - s.left;
        if (s.bottom > screen.bottom)
            dv = screen.bottom - s.bottom;
        if (s.top + dv < screen.top)
            dv = screen.top - s.top;
    }
    OffsetRect(&s, SInt16(dh), SInt16(dv));
    if (!(options & kWindowConstrainCalcOnly)) {
        content = { SInt16(s.top + frameTop), s.left, SInt16(s.bottom - (frameHeight - frameTop)), s.right };
        if (content.left != w->content.left || content.top != w->content.top || content.right != w->content.right
            || content.bottom != w->content.bottom)
            set_content(w, content);
    }
    if (outStructure)
        *outStructure = s;
    return noErr;
}

// ---- Activation, focus and buttons -------------------------------------------------

OSStatus GetWindowActivationScope(WindowRef w, WindowActivationScope* out)
{
    if (!valid(w) || !out)
        return errInvalidWindowRef;
    *out = w->scope;
    return noErr;
}

OSStatus SetWindowActivationScope(WindowRef w, WindowActivationScope scope)
{
    if (!valid(w))
        return errInvalidWindowRef;
    w->scope = scope;
    return noErr;
}

OSStatus SetUserFocusWindow(WindowRef w)
{
    if (w && !valid(w))
        return errInvalidWindowRef;
    g_userFocus = w;
    return noErr;
}

WindowRef GetUserFocusWindow()
{
    if (g_userFocus && valid(g_userFocus) && g_userFocus->visible)
        return g_userFocus;
    return ActiveNonFloatingWindow();
}

OSStatus SetWindowDefaultButton(WindowRef w, ControlRef c)
{
    if (!valid(w))
        return errInvalidWindowRef;
    w->defaultButton = c;
    return noErr;
}

OSStatus SetWindowCancelButton(WindowRef w, ControlRef c)
{
    if (!valid(w))
        return errInvalidWindowRef;
    w->cancelButton = c;
    return noErr;
}

OSStatus GetWindowDefaultButton(WindowRef w, ControlRef* out)
{
    if (!valid(w) || !out)
        return errInvalidWindowRef;
    *out = w->defaultButton;
    return noErr;
}

OSStatus GetWindowCancelButton(WindowRef w, ControlRef* out)
{
    if (!valid(w) || !out)
        return errInvalidWindowRef;
    *out = w->cancelButton;
    return noErr;
}

OSStatus ShowSheetWindow(WindowRef sheet, WindowRef parent)
{
    if (!valid(sheet) || !valid(parent))
        return errInvalidWindowRef;
    sheet->sheetParent = parent;
    // A sheet opens centred across its parent, its own title bar just below the parent's
    // title, menu and tool bars: on a Linux desktop the sheet is a window with a frame of
    // its own, which must not cover the parent's bars the way a Mac sheet slides under them.
    int width = sheet->content.right - sheet->content.left;
    int left = parent->content.left + ((parent->content.right - parent->content.left) - width) / 2;
    MoveWindowStructure(sheet, SInt16(left), parent->content.top);
    sheet->group = class_group(kMovableModalWindowClass);
    place_in_list(sheet);
    ShowWindow(sheet);
    return noErr;
}

OSStatus HideSheetWindow(WindowRef sheet)
{
    if (!valid(sheet))
        return errInvalidWindowRef;
    HideWindow(sheet);
    sheet->sheetParent = nullptr;
    return noErr;
}

OSStatus GetSheetWindowParent(WindowRef sheet, WindowRef* out)
{
    if (!valid(sheet) || !out)
        return errInvalidWindowRef;
    *out = sheet->sheetParent;
    return noErr;
}

// ---- Application-modal loops -------------------------------------------------------

OSStatus RunAppModalLoopForWindow(WindowRef w)
{
    if (!valid(w))
        return errInvalidWindowRef;
    while (!g_modalQuits.count(w) && valid(w)) {
        EventRef e = nullptr;
        if (ReceiveNextEvent(0, nullptr, kEventDurationForever, true, &e) != noErr) {
            // A script that has run out never answers: the loop ends instead of hanging.
            if (lv::input_script_exhausted() || lv::input::scripted())
                break;
            continue;
        }
        SendEventToEventTarget(e, GetEventDispatcherTarget());
        ReleaseEvent(e);
    }
    g_modalQuits.erase(w);
    return noErr;
}

OSStatus QuitAppModalLoopForWindow(WindowRef w)
{
    if (!valid(w))
        return errInvalidWindowRef;
    g_modalQuits.insert(w);
    return noErr;
}

// ---- Updates -----------------------------------------------------------------------

OSStatus InvalWindowRect(WindowRef w, const Rect* r)
{
    if (!valid(w) || !r)
        return errInvalidWindowRef;
    Rect q = *r;
    q.left = std::max<SInt16>(q.left, 0);
    q.top = std::max<SInt16>(q.top, 0);
    q.right = std::min<SInt16>(q.right, SInt16(w->content.right - w->content.left));
    q.bottom = std::min<SInt16>(q.bottom, SInt16(w->content.bottom - w->content.top));
    if (q.right <= q.left || q.bottom <= q.top)
        return noErr;
    for (const Rect& o : w->invalid) {
        if (o.left <= q.left && o.top <= q.top && o.right >= q.right && o.bottom >= q.bottom)
            return noErr;
    }
    std::erase_if(w->invalid, [&](const Rect& o) {
        return q.left <= o.left && q.top <= o.top && q.right >= o.right && q.bottom >= o.bottom;
    });
    w->invalid.push_back(q);
    if (w->paintPending.right <= w->paintPending.left || w->paintPending.bottom <= w->paintPending.top)
        w->paintPending = q;
    else
        UnionRect(&w->paintPending, &q, &w->paintPending);
    lv::host_window_rect_invalidated(w);
    return noErr;
}

// Removes the invalid rectangles the given rectangle covers; partly covered ones stay.
OSStatus ValidWindowRect(WindowRef w, const Rect* r)
{
    if (!valid(w) || !r)
        return errInvalidWindowRef;
    std::erase_if(w->invalid, [&](const Rect& o) {
        return r->left <= o.left && r->top <= o.top && r->right >= o.right && r->bottom >= o.bottom;
    });
    return noErr;
}

Boolean IsWindowUpdatePending(WindowRef w) { return valid(w) && !w->invalid.empty(); }

OSStatus InvalWindowRgn(WindowRef w, RgnHandle region)
{
    if (!valid(w) || !region)
        return errInvalidWindowRef;
    Rect bounds;
    GetRegionBounds(region, &bounds);
    return InvalWindowRect(w, &bounds);
}

namespace {
OSStatus validate_piece(UInt16 message, RgnHandle, const Rect* rect, void* window)
{
    if (message == kQDRegionToRectsMsgParse)
        ValidWindowRect(static_cast<WindowRef>(window), rect);
    return noErr;
}
}

OSStatus ValidWindowRgn(WindowRef w, RgnHandle region)
{
    if (!valid(w) || !region)
        return errInvalidWindowRef;
    // A valid area made of several rectangles may cover an invalid one only together.
    Rect bounds;
    GetRegionBounds(region, &bounds);
    RgnHandle box = NewRgn();
    RectRgn(box, &bounds);
    bool rectangular = EqualRgn(box, region);
    DisposeRgn(box);
    if (rectangular)
        return ValidWindowRect(w, &bounds);
    return QDRegionToRects(region, kQDParseRegionFromTopLeft, validate_piece, w);
}

OSStatus GetWindowRegion(WindowRef w, WindowRegionCode code, RgnHandle rgn)
{
    if (!valid(w) || !rgn)
        return errInvalidWindowRef;
    if (code == kWindowUpdateRgn) {
        // The pending invalid rectangles, moved from window-local to global coordinates.
        SetEmptyRgn(rgn);
        RgnHandle piece = NewRgn();
        if (!piece)
            return memFullErr;
        for (Rect q : w->invalid) {
            OffsetRect(&q, w->content.left, w->content.top);
            RectRgn(piece, &q);
            UnionRgn(rgn, piece, rgn);
        }
        DisposeRgn(piece);
        return noErr;
    }
    Rect r;
    OSStatus err = GetWindowBounds(w, code, &r);
    if (err)
        return err;
    RectRgn(rgn, &r);
    return noErr;
}

void BeginUpdate(WindowRef) { }

// The update region is empty once the window is drawn. Rectangles made invalid before the
// window was shortened reach past its new bounds; validating only the bounds would leave them
// pending for ever, and the event loop would hand out the same update on every pass.
void EndUpdate(WindowRef w)
{
    if (!valid(w))
        return;
    w->invalid.clear();
}

void DisableScreenUpdates() { ++g_screenUpdatesDisabled; }

void EnableScreenUpdates()
{
    if (g_screenUpdatesDisabled == 0)
        return;
    if (--g_screenUpdatesDisabled == 0) {
        for (WindowRef w : g_windows)
            lv::host_window_invalidated(w);
    }
}

// ---- Groups ------------------------------------------------------------------------

OSStatus CreateWindowGroup(WindowGroupAttributes attributes, WindowGroupRef* out)
{
    if (!out)
        return paramErr;
    auto* g = new OpaqueWindowGroupRef;
    g->attributes = attributes;
    g->layer = 35;  // above the floating windows, below modal ones
    *out = g;
    return noErr;
}

OSStatus ReleaseWindowGroup(WindowGroupRef g)
{
    if (!g || g->classGroup)
        return paramErr;
    if (--g->refCount == 0) {
        for (WindowRef w : g_windows) {
            if (w->group == g)
                return noErr;  // still used: windows keep it alive
        }
        delete g;
    }
    return noErr;
}

OSStatus SetWindowGroup(WindowRef w, WindowGroupRef g)
{
    if (!valid(w) || !g)
        return errInvalidWindowRef;
    if (w->group == g)
        return noErr;
    if (!g->classGroup)
        ++g->refCount;
    if (w->group && !w->group->classGroup)
        --w->group->refCount;
    w->group = g;
    place_in_list(w);
    update_activation();
    return noErr;
}

WindowGroupRef GetWindowGroup(WindowRef w) { return valid(w) ? w->group : nullptr; }
WindowGroupRef GetWindowGroupOfClass(WindowClass c) { return class_group(c); }

OSStatus ChangeWindowGroupAttributes(WindowGroupRef g, WindowGroupAttributes set, WindowGroupAttributes clear)
{
    if (!g)
        return paramErr;
    g->attributes = (g->attributes | set) & ~clear;
    return noErr;
}

OSStatus GetWindowGroupAttributes(WindowGroupRef g, WindowGroupAttributes* out)
{
    if (!g || !out)
        return paramErr;
    *out = g->attributes;
    return noErr;
}

OSStatus SetWindowGroupParent(WindowGroupRef g, WindowGroupRef parent)
{
    if (!g || !parent)
        return paramErr;
    g->layer = parent->layer;
    return noErr;
}

ItemCount CountWindowGroupContents(WindowGroupRef g, UInt32)
{
    return ItemCount(std::count_if(g_windows.begin(), g_windows.end(), [&](WindowRef w) { return w->group == g; }));
}


// ---- Overlay layer -------------------------------------------------------------------

CGrafPtr lv::window_overlay_port(WindowRef w)
{
    if (!valid(w))
        return nullptr;
    if (!w->overlay) {
        Rect b;
        GetPortBounds(w->port, &b);
        if (NewGWorld(&w->overlay, 32, &b, nullptr, nullptr, 0) != noErr) {
            w->overlay = nullptr;
            return nullptr;
        }
        // A new world starts clear: nothing to erase.
        w->overlayGeneration = ++g_lastOverlayGeneration;
        w->overlayInkKnown = true;
        w->overlayInk = {};
    }
    return w->overlay;
}

unsigned long long lv::window_overlay_generation(WindowRef w)
{
    return valid(w) && w->overlay ? w->overlayGeneration : 0;
}

void lv::window_overlay_changed(WindowRef w)
{
    if (valid(w) && w->overlay) {
        w->overlayChangedWhole = true;
        w->overlayInkKnown = false;
        lv::host_overlay_changed(w);
    }
}

void lv::window_overlay_changed_in(WindowRef w, const Rect& changed, const Rect& ink)
{
    if (!valid(w) || !w->overlay)
        return;
    w->overlayInkKnown = true;
    w->overlayInk = ink;
    if (EmptyRect(&changed))
        return;
    if (EmptyRect(&w->overlayChanged))
        w->overlayChanged = changed;
    else
        UnionRect(&w->overlayChanged, &changed, &w->overlayChanged);
    lv::host_overlay_changed(w);
}

bool lv::window_overlay_ink(WindowRef w, Rect* ink)
{
    if (!valid(w) || !w->overlay || !w->overlayInkKnown)
        return false;
    if (ink)
        *ink = w->overlayInk;
    return true;
}

Rect lv::scan_overlay_ink(WindowRef w)
{
    UInt32* base = nullptr;
    long rowBytes = 0;
    int width = 0, height = 0;
    if (!valid(w) || !w->overlay || !lv::window_overlay_pixels(w, &base, &rowBytes, &width, &height))
        return {};
    int top = -1, bottom = -1, left = width, right = 0;
    for (int y = 0; y < height; ++y) {
        const UInt32* row = reinterpret_cast<const UInt32*>(reinterpret_cast<const UInt8*>(base) + std::ptrdiff_t(y) * rowBytes);
        // Most rows are clear: eight words at a time, OR-ed, find the ones that are not.
        int x = 0;
        for (; x + 8 <= width; x += 8) {
            UInt32 any = 0;
            for (int i = 0; i < 8; ++i)
                any |= row[x + i];
            if (any)
                break;
        }
        if (x + 8 > width) {
            while (x < width && row[x] == 0)
                ++x;
            if (x == width)
                continue;
        }
        while (row[x] == 0)
            ++x;
        int last = width - 1;
        while (row[last] == 0)
            --last;
        if (top < 0)
            top = y;
        bottom = y + 1;
        left = std::min(left, x);
        right = std::max(right, last + 1);
    }
    if (top < 0)
        return {};
    return Rect { SInt16(top), SInt16(left), SInt16(bottom), SInt16(right) };
}

void lv::set_view_opaque(ControlRef view, bool opaque)
{
    if (view)
        view->opaque = opaque;
}

void lv::set_window_overlay_area(WindowRef w, const Rect* area)
{
    if (!valid(w))
        return;
    const Rect now = area && !EmptyRect(area) ? *area : Rect {};
    if (std::memcmp(&now, &w->overlayArea, sizeof now) == 0)
        return;
    w->overlayArea = now;
    w->overlayChangedWhole = true;
    if (w->overlay)
        lv::host_overlay_changed(w);
}

Rect lv::window_overlay_area(WindowRef w) { return valid(w) ? w->overlayArea : Rect {}; }

void lv::clear_window_overlay(WindowRef w)
{
    if (!valid(w) || !w->overlay)
        return;
    clear_overlay_pixels(w);
    w->overlayChangedWhole = true;
    w->overlayInkKnown = true;
    w->overlayInk = {};
    lv::host_overlay_changed(w);
}

int lv::window_layer(WindowRef w) { return w ? layer_of(w) : 0; }

CGWindowLevel CGWindowLevelForKey(CGWindowLevelKey key)
{
    return key == kCGFloatingWindowLevelKey ? kCGFloatingWindowLevel : kCGNormalWindowLevel;
}

void lv::set_window_level(WindowRef w, CGWindowLevel level)
{
    if (!valid(w) || (w->levelSet && w->level == level))
        return;
    w->levelSet = true;
    w->level = level;
    lv::host_window_changed(w);
}

CGWindowLevel lv::window_level(WindowRef w)
{
    if (!valid(w))
        return kCGNormalWindowLevel;
    if (w->levelSet)
        return w->level;
    return is_floating_layer(w) ? kCGFloatingWindowLevel : kCGNormalWindowLevel;
}
