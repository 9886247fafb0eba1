// What the custom controls share: their bounds as a QuickDraw rectangle, point tests,
// images drawn upright in a view's flipped coordinates, messages to the debugger, the
// create function of the button classes and the loop that follows a press on a button.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGImage.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "views/framework/PlainHIObjectView.h"

class TView;

HIRect view_bounds(HIViewRef view);
bool rect_holds(const HIRect& r, const HIPoint& p);
// Each edge truncated toward zero.
Rect truncated_rect(const HIRect& r);
Rect truncated_rect(const CGRect& r);
void draw_image_upright(CGContextRef context, const CGRect& r, CGImageRef image);
void report_to_debugger(const char* text);

// Registers the class, makes the view in the parent with the bounds as its frame and the
// command, shows it; null (reported as "HIObjectCreate failed") when it cannot be made.
HIViewRef create_button_view(const PlainViewClass& cls, const Rect* bounds, UInt32 commandID, HIViewRef parent);

// The registration of a TView class, once per run (the flag is the class's own).
OSStatus register_tview_once(bool* registered, CFStringRef classID, OSStatus (*construct)(HIViewRef, TView**));
// The rectangle of the first item of a dialog item list (top, left, bottom, right at bytes
// 6 to 13); the rectangle stays as it was when the list is missing.
void read_first_item_rect(SInt16 dialogID, Rect* rect);

// The create function of the TView classes: registers the class, makes the view with an
// initialization event, adds it to the window's root control (when a window is given)
// and sets its frame.
OSStatus create_tview(CFStringRef classID, OSStatus (*registration)(), const HIRect* frame, WindowRef window,
    HIViewRef* outView);

// Part 10 (the button) for a point inside the view, as a hit test answers it.
OSStatus answer_button_hit_test(HIViewRef view, EventRef event);

// The events of the button classes, and their instance handler: the shared branches
// (initialize, hit test, hilite) and the class's own through `behaviour`. Each record's
// first field is its view.
extern const EventTypeSpec kButtonViewEvents[8];
struct ButtonBehaviour {
    void (*draw)(void* record, CGContextRef context);
    OSStatus (*click)(void* record, EventRef event);
    OSStatus (*track)(void* record, EventRef event);
    // Runs before a destroyed button's record is freed (may be null).
    void (*destroyed)(void* record);
};
OSStatus button_view_event(const ButtonBehaviour& behaviour, void* record, EventHandlerCallRef callRef, EventRef event);

// Follows a press that began at `start` (view coordinates) until the button comes up:
// the button is hilited while the mouse is over it, and `step` runs for each drag, each
// new press and (when a time-out is given) each time-out, with the mouse in view
// coordinates. The busy cursor stays off meanwhile. Answers whether the release was over
// the button; the last mouse position (global) goes to outGlobal.
using PressStep = void (*)(void* data, MouseTrackingResult result, HIPoint where);
bool follow_button_press(HIViewRef view, HIPoint start, double timeout, PressStep step, void* data,
    Point* outGlobal = nullptr);
// A press in a view's inner well: hilites the button part and answers whether the mouse
// moved away (a drag) before the button came up.
bool press_in_well_moves(HIViewRef view, Point where);

// Sets the event's part to 1 for a release over the button, 0 elsewhere.
OSStatus answer_release_part(EventRef event, bool inside);
