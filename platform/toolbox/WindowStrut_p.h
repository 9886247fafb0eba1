// The band a window reserves along the top of the screen, told to an X window manager
// as the window's strut (_NET_WM_STRUT and _NET_WM_STRUT_PARTIAL of the EWMH).
#pragma once

class QWidget;

namespace lv {
// While on, the widget's strut follows its frame: from the top of the screen down to the
// frame's bottom edge, across the frame's width. Off removes the strut. Nothing on a
// platform other than X11.
void keep_top_strut(QWidget* widget, bool on);
}
