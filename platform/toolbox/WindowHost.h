// The Qt side of the windows, as far as tests and the program's set-up reach it
// (no Qt types here).
#pragma once

#include "platform/toolbox/ToolboxTypes.h"

#include <vector>

namespace lv {

// True when a Qt application runs (a display, or QT_QPA_PLATFORM such as offscreen).
// Without one the toolbox works headless: windows have no widgets.
bool host_available();
// Whether the window's Qt widget exists and is shown.
bool host_widget_visible(WindowRef w);
// The widget's geometry in global coordinates (empty when there is no widget).
Rect host_widget_geometry(WindowRef w);

enum class HostMouse { Press, Move, Release };
// Delivers a mouse event to the window's widget at a window-local point, as the window
// system does; the widget turns it into input. False when there is no widget.
bool host_send_mouse(WindowRef w, HostMouse kind, Point local);
// Delivers a key press or release (a Mac virtual key code) to the window's widget.
bool host_send_key(WindowRef w, bool press, UInt16 macKeyCode, char text);

// Renders the window's content area: the background and the standard control faces
// painted through one fixed Qt style. Pixels are 0xAARRGGBB words, row by row.
bool render_window_pixels(WindowRef w, std::vector<UInt32>& pixels, int& width, int& height);
// A screenshot of the shown window's content as the window system holds it (after
// the pending paint). False when the window has no shown widget.
bool grab_window_pixels(WindowRef w, std::vector<UInt32>& pixels, int& width, int& height);

}
