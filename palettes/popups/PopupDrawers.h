// What the popup windows of the palettes share. The workshop's drawers (the fill-type and
// colour popups) slide out of its right edge.
// A drawer here is a floating window of the popup group placed against that edge: its
// top `leading` pixels below the workshop's top, shown in front.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

#include <functional>

// Places the drawer against the workshop window (or at `fallback`, global, without one)
// and shows it.
void OpenPopupDrawer(WindowRef drawer, SInt16 leading, Point fallback);
// Gives the four tiling method images ("SingleTile" ... "RadialRectangle") to a segment
// view; the view keeps its own references.
OSStatus SetTilingSegmentImages(HIViewRef view);

// ---- What the popup windows share ----------------------------------------------------

// Enables the menu item of the grow-box command 'TGRO'; true for it, false otherwise.
Boolean EnablePopupGrowCommand(const HICommand& command);
// 'BEEP' sounds the beep and 'OBFC' is swallowed (both true); anything else false.
Boolean HandlePopupBeepCommands(const HICommand& command);
// Installs the handler on the control for its clicks and drawing, with the control as
// user data; a failed installation beeps.
void InstallPopupControlHandler(ControlRef control, EventHandlerUPP handler);
// The click of a control event in its window's content coordinates.
Point PopupClickPointInWindow(ControlRef control, EventRef event);
// Follows the mouse while the button stays down after a press: `follow` gets each
// position in the window's content coordinates, the release's last; a cancelled track
// ends at once. `wait` is the longest pause between two looks at the mouse, in seconds.
void TrackPopupMouse(WindowRef window, double wait, const std::function<void(Point)>& follow);

// A strip of `count` tabs 22 pixels high across the top of `frame` (window coordinates)
// over the frame of their panes: the chosen tab filled, the others plain. The context is
// the tabs view's own. The titles are message strings, drawn in the window's port; a
// tab whose bit is clear in `disabled` is greyed.
void DrawPopupTabs(CGContextRef context, const Rect& frame, int count, int chosen);
void DrawPopupTabTitles(const Rect& frame, const SInt16* messages, int count, int chosen, UInt32 disabled);
// The tab under a point in the tabs view's coordinates; -1 outside the strip.
int PopupTabAt(const Rect& frame, int count, Point local);

// The one window of a popup class: made on first use, kept until the program ends.
template <class Popup>
WindowRef MakePopupOnce(Popup*& instance)
{
    if (!instance) {
        auto* made = new Popup();
        if (!made->GetWindowRef()) {
            delete made;
            return nullptr;
        }
        instance = made;
    }
    return instance->GetWindowRef();
}
