// The shape every scrolling list view shares: a plain HIObject view inside a vertical
// HIScrollView that reports its image, view, line size and origin to the scroll view,
// snaps scroll-to requests to whole rows, takes its item count through a data tag, hit
// tests one row (or one cell of a grid) and draws striped rows. Each list keeps its
// record with the common fields in the same order; ListShape points at them so one set
// of routines serves every list.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

struct ListShape {
    HIViewRef view = nullptr;
    float* originY = nullptr;
    float* lineWidth = nullptr;
    float* rowHeight = nullptr;
    UInt32* itemCount = nullptr;
    // Grids only (null in the row lists): the column pitch, the columns and the rows.
    float* cellWidth = nullptr;
    UInt32* columnCount = nullptr;
    UInt32* rowCount = nullptr;
    SInt32* hitIndex = nullptr;  // null for lists without hit testing
    bool snapRows = true;        // scroll-to lands on a row boundary
};

enum : ControlPartCode { kListViewRowPart = 20 };

// Row and cell colours of the lists (Quartz components).
void SetListRowFillColor(CGContextRef context, UInt32 row, bool selected);

// The rows a list scrolls over: its item count, or its row count for a grid.
UInt32 list_rows(const ListShape& shape);
// A grid's layout from its width and item count, with at least one column so that a
// narrow view never divides by zero.
void layout_grid(const ListShape& shape, float width);

// The shared event branches; each answers the status the event expects.
OSStatus list_get_info(const ListShape& shape, EventRef event);
OSStatus list_scroll_to(const ListShape& shape, EventRef event);
// Stores a new count given with `countTag` (a grid lays itself out again), pulls the
// origin back when the end moved above the view, tells the scroll view and redraws.
OSStatus list_set_data(const ListShape& shape, EventRef event, OSType countTag);
// Part 20 with the row (or cell) under the point stored in hitIndex; not handled outside.
OSStatus list_hit_test(const ListShape& shape, EventRef event);
// Sets the value to 0 and answers true when the hit was the row part.
bool list_hit(const ListShape& shape, EventRef event);
// The draw event: reads the context, saves the state, flips the text matrix and calls
// `draw` with the bounds.
using ListDrawProc = void (*)(CGContextRef context, const HIRect* bounds, void* record);
OSStatus list_draw(const ListShape& shape, EventRef event, ListDrawProc draw, void* record);

// Draws the visible cells of a grid, at most `maxRows` rows of them (0: as many as the
// view shows): each cell is filled in its row's colour (the selection colour for the hit
// index), then `content` draws into it.
using GridCellProc = void (*)(CGContextRef context, UInt32 index, CGRect cell, void* data);
void draw_grid_cells(const ListShape& shape, CGContextRef context, const HIRect& bounds, UInt32 maxRows,
    GridCellProc content, void* data);

// The first and last rows a draw covers, and the top of the first.
void list_visible_rows(const ListShape& shape, const HIRect& bounds, UInt32* first, UInt32* last, float* top);

// Makes the vertical scroll view (with grow allowed when asked), the list view of the
// class inside it, shows both and answers the scroll view (null on failure).
OSStatus create_list_scroll_view(CFStringRef classID, bool allowGrow, HIViewRef* outScrollView,
    HIViewRef* outListView = nullptr);
// The window-level creation: a command handler on the window, the scroll view added to
// the parent with the parent's bounds (moved down by `topInset`). Null on failure, with
// " CreateListView failed" reported.
using ListScrollViewMaker = OSStatus (*)(HIViewRef* outScrollView);
HIViewRef create_list_in_window(WindowRef window, HIViewRef parent, ListScrollViewMaker make,
    EventHandlerUPP commandHandler, float topInset);
// The count commands of the test windows, sent by a control: 'SKIL' 1000, 'STEN' 10,
// 'SHUN' 100, set as the count of the list of the class inside the scroll view.
OSStatus list_count_command(EventRef event, HIViewRef scrollView, CFStringRef classID, OSType countTag);
// "SetControlID failed!" when the id cannot be set; construction goes on.
void set_list_control_id(HIViewRef view, OSType signature, OSType id);

// What each list does its own way.
struct ListBehaviour {
    OSType countTag;
    ListDrawProc draw;
    // The click ('cntl' 13) and the hit of the row part; both may be null.
    OSStatus (*click)(void* record, EventRef event);
    void (*hit)(void* record);
    // Runs before a destroyed list's record is freed (may be null).
    void (*destroyed)(void* record) = nullptr;
};

// Row-list records share the field order view, originX, originY, lineWidth, rowHeight,
// itemCount (then hitIndex, when the list has hit testing).
template <typename Record>
ListShape row_shape_of(Record* d, SInt32* hitIndex, bool snapRows = true)
{
    ListShape s;
    s.view = d->view;
    s.originY = &d->originY;
    s.lineWidth = &d->lineWidth;
    s.rowHeight = &d->rowHeight;
    s.itemCount = &d->itemCount;
    s.hitIndex = hitIndex;
    s.snapRows = snapRows;
    return s;
}

// Grid records share the field order view, originX, originY, lineWidth, rowHeight,
// cellWidth, cellHeight, itemCount, columnCount, rowCount, hitIndex.
template <typename Record>
ListShape grid_shape_of(Record* d)
{
    ListShape s;
    s.view = d->view;
    s.originY = &d->originY;
    s.lineWidth = &d->lineWidth;
    s.rowHeight = &d->rowHeight;
    s.itemCount = &d->itemCount;
    s.cellWidth = &d->cellWidth;
    s.columnCount = &d->columnCount;
    s.rowCount = &d->rowCount;
    s.hitIndex = &d->hitIndex;
    return s;
}

// The instance handler of every list: the shared branches, the list's own through
// `behaviour`. Events a list is not registered for never reach it.
OSStatus list_view_event(const ListShape& shape, const ListBehaviour& behaviour, void* record,
    EventHandlerCallRef callRef, EventRef event);
