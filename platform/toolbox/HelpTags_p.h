// The window host's share of help tags: a resting pointer shows the tag as a tooltip.
#pragma once

#include "platform/toolbox/MacWindows.h"

class QHelpEvent;
class QWidget;

namespace lv {

// Shows the tag under the pointer of a tooltip request to the window's widget, whose
// content starts contentTop pixels down; false (and any tag hidden) where there is none.
bool show_window_help_tag(WindowRef window, QWidget* widget, const QHelpEvent* event, int contentTop);
// The window is going away: its tags with it.
void forget_window_help_tags(WindowRef window);

}
