// Internal structures of the toolbox stand-in, shared by its .cpp files.
#pragma once

#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/HostEvents.h"

#include <map>
#include <span>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lv {

struct ChainEntry {
    EventHandlerUPP proc;
    void* userData;
    std::shared_ptr<OpaqueEventHandlerRef> keep;  // installed handlers only
};

// Adds the class handlers of an object target to a chain being built.
using ClassHandlerAppender = void (*)(void* owner, UInt32 cls, UInt32 kind, std::vector<ChainEntry>& chain);
using ParentResolver = OpaqueEventTargetRef* (*)(void* owner, OptionBits options);

bool spec_matches(const std::vector<EventTypeSpec>& types, UInt32 cls, UInt32 kind);
// Runs an explicit handler chain (CallNextEventHandler works within it).
OSStatus call_chain(std::vector<ChainEntry> chain, EventRef event);
// Sends a toolbox notification to a view or window only (no propagation).
OSStatus send_simple(EventTargetRef target, UInt32 cls, UInt32 kind);

// Options internal to the toolbox, beside kEventTargetDontPropagate.
enum : OptionBits {
    kSendStopAtWindow = 1u << 16,  // propagate through superviews only
};

// How far (in pixels, each way) the second press of a double-click may lie from the
// first; the time between them is the double-click time (GetDblTime).
constexpr SInt16 kDoubleClickDistance = 4;

struct InputEvent {
    enum Kind { MouseDown, MouseUp, MouseMove, KeyDown, KeyUp, Pause, Wheel } kind;
    Point global {};
    UInt16 keyCode = 0;
    UInt8 charCode = 0;
    // A key press that typed text: the text as the window system gave it (any character,
    // or an input method's whole commit). Empty for keys that type nothing and for
    // command keys; charCode then carries what the key means.
    std::u16string text;
    UInt16 modifiers = 0;
    // Set on what the window system sends: its modifiers are the keys held at that
    // moment, which a script's events (and a key's own press or release) do not tell.
    bool hostModifiers = false;
    double seconds = 0;  // Pause
    double when = 0;
    // Mouse down and up: 1 for a single click, 2 for a double-click and so on.
    UInt32 clicks = 0;
    // Wheel: the axis (kEventMouseWheelAxisX or Y) and the notches turned, positive
    // towards the top (or the left) of the content.
    UInt16 wheelAxis = 0;
    SInt32 wheelDelta = 0;
};

// Input source. next() waits up to `timeout` seconds (negative: forever) for the next
// input; false on time-out, or when a script has run out.
bool input_next(double timeout, InputEvent* out);
// True when input is waiting (does not wait).
bool input_peek(InputEvent* out);
bool input_script_exhausted();
Point input_mouse();
bool input_button();
UInt16 input_modifiers();
void input_key_map(UInt8 bytes[16]);
double event_clock_now();
// The window's layer in the window list: documents 10, floating windows 30, modal windows
// 40, utility windows 50, help tags 60 (a window put into another class's group takes
// that group's layer).
int window_layer(WindowRef w);
inline constexpr int kFloatingWindowLayer = 30;
// Fires the event loop timers that are due (the tracking loops' time-outs run them, as
// the event loop does); the time of the next one, infinity when none.
double fire_event_loop_timers();
// A key press for the control that has the keyboard focus in the user-focus window goes
// to that window as a Carbon event before WaitNextEvent hands it to the program as a
// record, as a focused text field takes its keys; true when a handler took it.
bool key_taken_by_focused_control(const InputEvent& in);
// A press in a window's toolbar strip is the toolbox's, as on Carbon, where the standard
// window handler tracks the toolbar's items (or drags the window from the strip's empty
// part) before WaitNextEvent could hand the press to the program as a record: it goes to
// the window as a Carbon event; true when a handler took it.
bool press_taken_by_toolbar(const InputEvent& in);
// A turn of the mouse wheel goes to the window under the pointer as a Carbon event, as
// on Carbon, where WaitNextEvent never hands the wheel to the program as a record; true
// when a handler took it.
bool wheel_taken_by_window(const InputEvent& in);
// Any of the three: input WaitNextEvent does not hand to the program.
bool input_taken_by_toolbox(const InputEvent& in);

// Windows, views and the Qt host.
void host_window_created(WindowRef w);
void host_window_disposed(WindowRef w);
void host_window_changed(WindowRef w);  // shown, hidden, moved, retitled, reordered
// Asks the window manager to keep other windows out of the band from the top of the
// screen down to the window's frame bottom, across its width (the EWMH strut), or no
// longer. Nothing without a window manager.
void host_window_reserve_top_band(WindowRef w, bool reserve);
// The window shows without the window manager's frame (title bar and buttons).
void host_window_without_frame(WindowRef w);
// Asks the window system to give the window the keyboard (a modal dialog waiting for
// an answer, which a window shown before it may still hold).
void host_window_take_keyboard(WindowRef w);
// The toolbox's window order catches up with the window system's last activation
// (window_system_activated, WindowHost.h) as the program takes its next event.
void follow_window_system_activation();
void host_window_invalidated(WindowRef w);
// Whether a paint is bringing the window's shown image up to date now (and would use a
// view's word that it left part of the port as it was).
bool host_painting(WindowRef w);
// Puts a shown window's port on the screen now, drawing first what waits to be drawn;
// false when nothing was painted (no display, or the window is not shown).
bool host_window_flush(WindowRef w);
// QDFlushPortBuffer on the window's port: the port goes on the screen as it stands, once
// the window has been painted at all (its first showing is the window system's to time);
// drawing done inside a paint is shown by that paint.
void host_window_port_flushed(WindowRef w);
// A rectangle of the window was made invalid (InvalWindowRect): the next paint may draw
// the invalid rectangles alone.
void host_window_rect_invalidated(WindowRef w);
// Only the overlay changed: the widget composes the port it has with the new overlay.
void host_overlay_changed(WindowRef w);
// The frame the window system draws around the window's content (its title bar and
// borders, and the menu bar a document window carries below its title bar), as margins
// in pixels: top, left, bottom, right. The toolbar strip is not part of it. A window not
// shown yet answers the frame of the windows shown before it. False when the window
// system says nothing of frames (no display): the toolbox keeps its own title bars.
bool host_frame_margins(WindowRef w, Rect* margins);
// Rings the desktop bell where the window system has one.
void host_beep();
// Shows the cursor of lv::shown_cursor() over the program's windows.
void host_cursor_changed();
struct HostMenuItem {
    std::string text;  // UTF-8
    bool enabled;
    bool marked;
    bool separator;
    std::string shortcut = {};  // the command key shown, e.g. "Ctrl+N"
    MenuID menuID = 0;  // of the menu that holds the item
    MenuID submenuID = 0;
    std::vector<HostMenuItem> submenu = {};  // the submenu's items when it has one
    std::vector<std::uint32_t> icon = {};    // 0xAARRGGBB rows, iconWidth wide; empty: none
    int iconWidth = 0;
};
// Shows a popup menu at a global point: the menu ID and 1-based item chosen (an item of
// a submenu answers with the submenu's ID), item 0 when none. While it is open, the item
// under the pointer is reported through popup_menu_item_targeted.
std::pair<MenuID, int> host_popup_menu(const std::vector<HostMenuItem>& items, Point global, int current);
// The pointer rests on item `item` of the shown popup menu `id` (or of its submenu `id`),
// which shows at `bounds` on screen: the application target hears the target item event.
void popup_menu_item_targeted(MenuID id, MenuItemIndex item, const Rect& bounds);
// The menu bar as the Menu Manager holds it now, for the host's Qt menu bar.
struct HostMenu {
    MenuID id;
    std::string title;  // UTF-8
    bool enabled;
    std::vector<HostMenuItem> items;
};
std::vector<HostMenu> menu_bar_snapshot();
// The items of one listed menu now (a menu of the bar opening shows them).
bool menu_snapshot(MenuID id, HostMenu& out);
// The user chose an item on the shown menu bar: it goes out as a menu command.
void menu_bar_item_chosen(MenuID id, MenuItemIndex item);
// A menu of the shown menu bar opens (begin tracking, then opening) or closes (closed,
// then end tracking); the pointer rests on its item (target item). `bounds` is where the
// menu shows on screen. Each goes to the application target as its menu event.
void menu_bar_menu_opening(MenuID id);
// A menu of the shown menu bar is about to be read for showing: the application brings
// its items up to date (the enable-items event), as PopUpMenuSelect asks for a popup.
void menu_bar_menu_enabling(MenuID id);
void menu_bar_menu_closed(MenuID id);
void menu_bar_item_targeted(MenuID id, MenuItemIndex item, const Rect& bounds);
// The host rebuilds its menu bar from the snapshot (no-op without a Qt application).
void host_menu_bar_changed();
// The index in the bar of the menu title under a global point, or -1; *below is the
// global point under the title's left edge where its menu opens.
int host_menu_bar_title_at(Point global, Point* below);
// The window's port pixels (32-bit words), for the host to compose the window.
bool window_port_pixels(WindowRef w, UInt32** base, long* rowBytes, int* width, int* height);
// The same for the window's overlay (false when it has none).
bool window_overlay_pixels(WindowRef w, UInt32** base, long* rowBytes, int* width, int* height);
// Draws one view that draws itself (a custom view or a user pane) into its window's port.
// With `clip` (window-local), the view draws only there: its context and the port's
// visible region are limited to it.
void draw_custom_view(ControlRef c, const Rect* clip = nullptr);
// The current QuickDraw port's pixels (32-bit ports only), the local coordinates of its
// first pixel, its foreground colour and text size.
struct PortPixels {
    UInt32* base = nullptr;
    long rowBytes = 0;
    int width = 0, height = 0;
    Point origin {};
    RGBColor fore {};
    SInt16 textSize = 0;
};
bool current_port_pixels(PortPixels* out);

OpaqueEventTargetRef* window_target_parent(WindowRef w);
void window_view_disposed(WindowRef w, ControlRef c);
// What the window's handlers answered (eventNotHandledErr when none took the event).
OSStatus send_window_event(WindowRef w, UInt32 kind);
// Activation changes not yet read as activate event records (oldest first).
bool take_activate_record(WindowRef* window, bool* active, bool remove);
Point window_local_to_global(WindowRef w, Point local);
Point window_global_to_local(WindowRef w, Point global);

// The stored resource formats the toolbox reads, each through one entry point over the
// bytes; false (nothing trusted) for damaged data.
struct DialogItemSource {
    SInt16 type;
    Rect box;
    std::string data;
};
bool parse_item_list(std::span<const UInt8> bytes, std::vector<DialogItemSource>& out);
struct MenuItemSource {
    std::string text;
    UInt8 key, mark;
    SInt16 style;
    bool enabled;
};
struct MenuSource {
    MenuID id;
    bool enabled;
    std::string title;
    std::vector<MenuItemSource> items;
};
bool parse_menu(std::span<const UInt8> bytes, MenuSource& out);
struct ControlSource {
    Rect bounds;
    SInt16 value, minimum, maximum, proc;
    bool visible;
    SInt32 refCon;
    std::string title;  // Mac Roman
};
bool parse_control(std::span<const UInt8> bytes, ControlSource& out);

enum class StandardKind {
    None, Root, Content, PushButton, CheckBox, RadioButton, Slider, StaticText, UserPane,
    PopupButton, LittleArrows, ScrollView, EditText, ScrollBar, ToolbarItem
};

// Toolbars (HIToolbar.cpp). The strip sits between the title bar and the content, in
// the window's structure; its views are a subview of the root above the content view.
constexpr int kToolbarStripHeight = 56;
int window_toolbar_height(WindowRef w);
// Lays the toolbar's items out across the window's width (after a size change).
void toolbar_layout(WindowRef w);
// The window is going away: its toolbar lets go of it and of its views.
void window_toolbar_disposing(WindowRef w);
// The base toolbar item's share of the standard handler (initialize), and its end.
OSStatus toolbar_item_standard(ControlRef item, EventRef event);
void toolbar_item_disposed(ControlRef item);
// Draws a view and its visible subviews that draw themselves into 32-bit pixels whose
// first row is window-local row -originV.
void draw_views_into(ControlRef view, UInt32* base, long rowBytes, int width, int height, float originV);
// A label under one item of the strip, in strip coordinates.
struct ToolbarLabel {
    HIRect cell;
    std::string text;  // UTF-8
    bool enabled;
};
std::vector<ToolbarLabel> toolbar_labels(WindowRef w);
// The help text of the strip's item at a point of the strip, with the item's cell; empty
// where no item has one.
std::string toolbar_help_text_at(WindowRef w, HIPoint p, HIRect* cell);
// Draws the strip (background, items, the item views) into 32-bit pixels the strip's size.
bool draw_toolbar_pixels(WindowRef w, UInt32* base, long rowBytes, int width, int height);

void view_dispose_tree(ControlRef c);
void view_attach_window(ControlRef c, WindowRef w);
ControlRef make_root_views(WindowRef w, ControlRef* outContent);
HIRect view_rect_in_window(ControlRef c);

// Scroll bars: an arrow at each end, a thumb whose length shows the view size against
// the whole, and the page parts between. Lengths along the bar's axis, from its start.
struct ScrollBarGeometry {
    bool horizontal;
    float length, arrow, thumbStart, thumbLength;
};
ScrollBarGeometry scroll_bar_geometry(ControlRef bar);
ControlPartCode scroll_bar_part_at(ControlRef bar, HIPoint p);
SInt32 scroll_bar_value_at(ControlRef bar, float thumbStart);
// The value change of an arrow or page part (negative toward the minimum).
SInt32 scroll_bar_step(ControlRef bar, ControlPartCode part);
// The scroll view's share of the standard handler, and its new content view.
OSStatus scroll_view_event(ControlRef scrollView, EventRef event);
void scroll_view_subview_added(ControlRef scrollView, ControlRef child);
}

struct OpaqueHIToolbarRef;

struct OpaqueEventRef {
    struct Param {
        EventParamName name;
        EventParamType type;
        std::vector<UInt8> data;
    };
    UInt32 cls = 0;
    UInt32 kind = 0;
    EventTime time = 0;
    EventAttributes attributes = 0;
    long retainCount = 1;
    bool queued = false;
    std::vector<Param> params;
};

struct OpaqueEventHandlerRef {
    EventHandlerUPP proc = nullptr;
    void* userData = nullptr;
    std::vector<EventTypeSpec> types;
    OpaqueEventTargetRef* target = nullptr;
    bool removed = false;
};

struct OpaqueEventTargetRef {
    std::vector<std::shared_ptr<OpaqueEventHandlerRef>> handlers;  // install order
    EventHandlerUPP standard = nullptr;                           // the end of the chain
    void* owner = nullptr;
    lv::ClassHandlerAppender classHandlers = nullptr;
    lv::ParentResolver parent = nullptr;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    ~OpaqueEventTargetRef();
};

struct OpaqueHIObjectClassRef {
    std::string id;
    OpaqueHIObjectClassRef* base = nullptr;
    EventHandlerUPP proc = nullptr;
    std::vector<EventTypeSpec> types;
    void* constructData = nullptr;
    int instances = 0;
    lv::StandardKind kind = lv::StandardKind::None;
};

struct OpaqueControlRef {
    OpaqueHIObjectClassRef* cls = nullptr;
    std::vector<std::pair<OpaqueHIObjectClassRef*, void*>> levels;  // custom classes, derived first
    OpaqueEventTargetRef target;
    OpaqueControlRef* parent = nullptr;
    std::vector<OpaqueControlRef*> children;  // back to front
    WindowRef window = nullptr;
    HIRect frame {};
    bool visible = false;
    bool needsDisplay = false;
    bool drawingEnabled = true;
    bool disposing = false;
    // The view paints every pixel of its frame: the window's background need not be
    // filled under it first.
    bool opaque = false;
    SInt32 value = 0, minimum = 0, maximum = 0, viewSize = 0;
    ControlPartCode hilite = 0;
    bool enabled = true;
    bool active = true;
    UInt32 commandID = 0;
    ControlID id {};
    SInt32 refCon = 0;
    std::string title;  // Mac Roman
    ControlActionUPP action = nullptr;
    bool autoToggle = false;
    bool liveTracking = false;
    ControlPartCode focusPart = 0;
    SInt32 increment = 1;
    std::map<std::pair<ControlPartCode, ResType>, std::vector<UInt8>> data;
    CFStringRef text = nullptr;  // static and edit text, and the popup's title
    // An edit text's selection in UTF-16 units of its text: the anchor stays where the
    // selection began, the caret end moves (Shift with an arrow, a drag). Equal: the
    // insertion point.
    CFIndex selAnchor = 0, selCaret = 0;
    // How far an edit text's line is scrolled left so that its caret shows.
    float textScroll = 0;
    lv::StandardKind kind = lv::StandardKind::None;
};

struct OpaqueWindowGroupRef {
    WindowGroupAttributes attributes = 0;
    int layer = 0;
    long refCount = 1;
    bool classGroup = false;
};

struct OpaqueWindowPtr {
    WindowClass cls = kDocumentWindowClass;
    WindowAttributes attributes = 0;
    SInt16 kind = kApplicationWindowKind;
    SRefCon refCon = 0;
    std::string title;  // Mac Roman
    CFStringRef alternateTitle = nullptr;
    Rect content {};  // global
    bool visible = false;
    bool hilited = false;
    bool active = false;
    bool disposing = false;
    OpaqueWindowGroupRef* group = nullptr;
    // The level set on the window (lv::set_window_level); until one is set the window
    // follows its layer and the program's activity.
    bool levelSet = false;
    SInt32 level = 0;
    OpaqueEventTargetRef target;
    ControlRef root = nullptr;
    ControlRef contentView = nullptr;
    std::vector<Rect> invalid;
    // The bounds of what was made invalid since the window last painted (window-local). An
    // update event empties `invalid` without drawing anything; the paint that follows still
    // has to compose what was made invalid.
    Rect paintPending {};
    // What a view drawing in the current paint found it left of the port as it was (see
    // lv::window_port_area_unchanged); the paint does not compose it again.
    Rect portUnchanged {};
    // Whether anything asked for the whole window to be drawn again since its last paint
    // (only rectangles given to InvalWindowRect leave it clear), and whether the port
    // holds a whole drawing of the window: both must hold for a paint of the invalid
    // rectangles alone.
    bool wholeInvalid = true;
    bool portDrawnWhole = false;
    HISize minSize { 0, 0 }, maxSize { 32000, 32000 };
    WindowActivationScope scope = kWindowActivationScopeAll;
    ControlRef focus = nullptr;
    ControlRef defaultButton = nullptr;
    ControlRef cancelButton = nullptr;
    WindowRef sheetParent = nullptr;
    CGrafPtr port = nullptr;  // a 32-bit world the size of the content
    CGrafPtr overlay = nullptr;  // live feedback over the content (same size), or null
    unsigned long long overlayGeneration = 0;  // names the overlay's current pixels (0: none)
    // Where the overlay shows (window-local); empty: all of the content.
    Rect overlayArea {};
    // What of the overlay changed since the window last showed it (window-local; whole:
    // unknown), and the bounds of its inked pixels when its owner last told them (unknown
    // once anything else draws into it): a paint composes the overlay only where it
    // changed, and over the content only where it has ink.
    bool overlayChangedWhole = true;
    Rect overlayChanged {};
    bool overlayInkKnown = false;
    Rect overlayInk {};
    OpaqueHIToolbarRef* toolbar = nullptr;  // retained while attached
    WindowRef drawerParent = nullptr;  // a drawer's parent window
    OptionBits drawerEdge = 0;
    float drawerLeading = 0, drawerTrailing = 0;
    UInt32 drawerState = 4;  // kWindowDrawerClosed
    bool toolbarShown = false;
    // How opaque the whole window shows, 0 (invisible) to 1 (SetWindowAlpha).
    float alpha = 1;
    void* host = nullptr;  // the Qt widget
};
