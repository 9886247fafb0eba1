// The transition window: a borderless window the user drags by its background, holding a
// card with two faces that change places through an animated transition. An effect popup
// picks one of the ten effects, Play turns the card, and Slow Motion plays the turn over
// five seconds instead of half a second to watch it. It is opened from the View menu's
// Developer submenu ("View Transition") and remembered as `gFancyTransitionWindowRef`.
#pragma once

#include "cocoa/ViewTransition.h"
#include "platform/toolbox/MacWindows.h"

extern WindowRef gFancyTransitionWindowRef;

// Opens (or brings forward) the window; nil when it cannot be made.
WindowRef CreateCocoaFancyTransitionWindow();

namespace lv {

// Where a window dragged by its background goes: the mouse at `mouse` (global) less the
// offset of the drag's start from the window's top left, its top kept below `screenTop`.
Point FancyTransitionDragOrigin(Point mouse, Point initialLocation, SInt16 screenTop);

// The open window's parts, for tests and the scenario; null without a window.
struct FancyTransitionParts {
    WindowRef window = nullptr;
    Transition* transition = nullptr;
    int face = 0;          // the face shown when no transition plays: 0 front, 1 back
    Rect stage {};         // the card's area of the window
};
FancyTransitionParts fancy_transition_parts();
// Plays the chosen effect from the face shown to the other; false when nothing started.
bool play_fancy_transition(int style, bool slowMotion);
void close_fancy_transition_window();

}
