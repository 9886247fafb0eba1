// What the object palette keeps while the program runs: its window and controls, the list
// its rows show, what the page last drew of the document, and a drag through its rows. One
// record with one reset (lv::reset_object_palette_window); the program's names are
// references to its fields (palettes/objects/ObjectPaletteWindow.h, ObjectPaletteList.h).
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/ToolboxTypes.h"
#include "views/HIObjectList.h"

class ObjectListWindow;
struct WindowControlBlock;

enum : int { kObjectPaletteRectCount = 5 };

// What the rows show of the document as the page last drew it: the document, its change
// count (edits, styles, names, order) and, per object, its place and the flags the rows'
// markers show (a selection does not count as a change of the document).
struct ObjectListStamp {
    WindowControlBlock* document = nullptr;
    SInt32 changes = 0;
    UInt64 objects = 0;
    bool operator==(const ObjectListStamp&) const = default;
};

struct ObjectPaletteState {
    ObjectListWindow* window = nullptr;
    WindowRef windowRef = nullptr;
    // The rectangles of item list 710: entry 3 the opacity button's frame, entry 4 the
    // window's content bounds.
    Rect rects[kObjectPaletteRectCount] {};
    // The slider popup button that a row's opacity box opens.
    ControlRef opacityButton = nullptr;
    // Live drawable objects at the last count; the list shows one more row, the template's.
    SInt32 objectCount = 0;
    // The row last clicked in the list.
    SInt16 clickedRow = 0;
    UInt32 toggleTime = 0;
    // What the palette keeps of its list between refreshes; the model marks it stale.
    HIObjectList list;
    // What the rows showed when they were last drawn, once they have been.
    ObjectListStamp drawnStamp;
    bool stampValid = false;

    // A drag through the rows.
    EventLoopTimerRef scrollTimer = nullptr;
    UInt8 dragAccepted = 0;
    UInt8 hiliteShown = 0;
    // 1 while rows dragged in the palette are being tracked (the list shows the drop line).
    UInt8 dragging = 0;
    // Pixels a tick the auto-scroll moves the list (0 when still).
    SInt32 autoscrollStep = 0;
    // Whether the palette changed the document since the last undo step it prepared: one
    // press, one step.
    bool undoPrepared = false;
};
extern ObjectPaletteState gObjectPalette;
