// The Qt side of the windows, as far as tests and the program's set-up reach it
// (no Qt types here).
#pragma once

#include <string_view>

#include "platform/toolbox/ToolboxTypes.h"

#include <string>
#include <utility>
#include <vector>

namespace lv {

// True when a Qt application runs (a display, or QT_QPA_PLATFORM such as offscreen).
// Without one the toolbox works headless: windows have no widgets.
bool host_available();
// Whether the window's Qt widget exists and is shown.
bool host_widget_visible(WindowRef w);
// How many times the window's widget has been painted (0 without a widget).
unsigned long host_window_paint_count(WindowRef w);
// The widget's geometry in global coordinates (empty when there is no widget).
Rect host_widget_geometry(WindowRef w);

// The global frame (title bar included) of the main menu bar's own small window, which
// holds the menus while no document window carries them; false when it is not shown
// (a document window shows the bar, the desktop has a global menu, or no display).
bool main_menu_bar_window_frame(Rect* frame);

enum class HostMouse { Press, Move, Release };
// Delivers a mouse event to the window's widget at a window-local point, as the window
// system does; the widget turns it into input. False when there is no widget.
bool host_send_mouse(WindowRef w, HostMouse kind, Point local);
// Delivers a key press or release (a Mac virtual key code, the text the window system
// gives and the Mac modifier bits held) to the window's widget; with no window, to the main
// menu bar's own window (false when it is not shown).
// The window system made the window the active one (the user brought it to the front
// through the window manager): the toolbox's window order follows it when the program
// next takes an event, as a window the program selects itself.
void window_system_activated(WindowRef w);
bool host_send_key(WindowRef w, bool press, UInt16 macKeyCode, char text, UInt16 macModifiers = 0);
// As host_send_key, for a key whose text is any characters (a keyboard layout's letter
// that no single byte holds).
bool host_send_key_text(WindowRef w, bool press, UInt16 macKeyCode, std::u16string_view text);
// An input method's commit of the text to the window's widget (false without one).
bool host_send_input_method_commit(WindowRef w, std::u16string_view text);

// Drops data of the given desktop types (file lists as "text/uri-list") on the window's
// widget at a window-local point, as another program's drag does. False without a widget.
bool host_send_drop(WindowRef w, Point local, const std::vector<std::pair<std::string, std::string>>& typesAndData);

// During a paint, a view that drew `area` (window-local) says its drawing left those pixels of
// the port as they were, and that nothing drawn after it in the paint covers them: the
// paint need not show them again (what the window shows there is what it composed from the
// same pixels before). Outside a paint it does nothing.
void window_port_area_unchanged(WindowRef window, const Rect& area);

// Renders the window's content area: the background and the standard control faces
// painted through one fixed Qt style. Pixels are 0xAARRGGBB words, row by row.
bool render_window_pixels(WindowRef w, std::vector<UInt32>& pixels, int& width, int& height);
// Renders the window as its next paint does: only the invalid rectangles when nothing
// else asked for the whole window since it was last drawn whole; then nothing is invalid.
bool render_window_update_pixels(WindowRef w, std::vector<UInt32>& pixels, int& width, int& height);
// A screenshot of the shown window's content as the window system holds it (after
// the pending paint). False when the window has no shown widget.
// The application's menu bar as Qt shows it (after bringing each menu's items up to
// date, as opening it does). False when no bar is shown.
struct ShownMenu {
    struct Item {
        std::string text;  // UTF-8
        std::string shortcut;  // e.g. "Ctrl+N"
        bool enabled = false, checked = false, separator = false;
        std::vector<std::string> submenu;  // the texts of its submenu's items, if it has one
    };
    std::string title;
    bool enabled = false;
    Point titleCentre {};  // global
    std::vector<Item> items;
};
bool host_menu_bar(std::vector<ShownMenu>& menus);
// Presses and lets go the mouse on the title of a menu (by its title) of the bar in front
// (the front document window's, else the main one), as the user opens it; true when it opens.
bool host_menu_bar_press(const std::string& title);
// The menu of a bar that is open now, with its items as they show (nothing is brought up
// to date first), and closes it; false when none is open.
bool host_open_menu(ShownMenu& out);
// Chooses an item (1-based) of a menu of the bar (0-based) as the user would; false
// when it is disabled or missing.
bool host_menu_bar_trigger(int menuIndex, int itemIndex);
// Opens a menu of the bar (0-based) below its title when it is not open, and rests the
// pointer on its item (1-based), as the user would; false when either is missing.
bool host_menu_bar_hover(int menuIndex, int itemIndex);
// Closes a menu of the bar that is open.
void host_menu_bar_close(int menuIndex);

// The pixels and hot spot of the bitmap cursor the windows show (false for a system
// shape or without a Qt application).
bool host_cursor_pixels(std::vector<UInt32>& pixels, int& width, int& height, Point& hotSpot);
bool grab_window_pixels(WindowRef w, std::vector<UInt32>& pixels, int& width, int& height);
// The colour of the screen pixel at the global point, as an eyedropper samples it (0xAARRGGBB):
// from the window system's screen where it lets the program read it, else from what the
// program's own window under the point shows. False where neither has a pixel.
bool host_screen_pixel(Point global, UInt32* pixel);

}
