// Menus whose items are a grid of square picture cells instead of lines of text: the
// shape grid (the shape library's pictures, or the shape table itself while the tool
// palette's press-and-hold popup shows it), the container grid (container pictures) and
// the style grid (style library thumbnails), and the generic grid (80-point cells in a
// colour ramp, each with its picture of the shape grid's library). Each is an ordinary menu made with a
// content view class of its own: PopUpMenuSelect answers the chosen cell, counted from 1
// row by row.
#pragma once

#include "views/ViewServices.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/quartz/CGGeometry.h"
#include "platform/toolbox/Menus.h"

// The instance record of a grid menu's content view.
struct GridMenuViewData {
    MenuRef menu;      // null until initialization
    HIObjectRef view;
    UInt32 columns;    // 0 until initialization
    UInt32 rows;       // 0 until initialization
    RGBColor minColor; // the generic grid's colour ramp; black until initialization
    RGBColor maxColor;
};

// The cells of the shape and container grids; the style grid's are wider.
constexpr float kGridMenuCell = 48;
constexpr float kGridMenuCellMargin = 3;
constexpr float kStyleGridCellWidth = 90;
constexpr float kStyleGridCellHeight = 77;
constexpr float kGenericGridCell = 80;
constexpr float kGenericGridPictureInset = 6;
// The first picture resource, less one, of each grid's cells in the picture library.
constexpr SInt16 kShapeGridPictureBase = 1999;
constexpr SInt16 kContainerGridPictureBase = 3099;


// While set (around the tool palette's popup of the shape grid) the shape grid draws
// the shape table's records instead of the library pictures; a shape the library has no
// picture of is drawn from the table in any case.
extern Boolean gShapeGridPresetMode;

// Each makes a menu of columns x rows cells (one item each). The status of the event or
// menu creation that failed; no items are appended then.
OSStatus CreateStyleGridMenu(MenuID menuID, UInt32 columns, UInt32 rows, MenuRef* outMenu);
// The generic grid: cell n is filled with red ramping down the rows, green across the
// columns and blue along the items from the minimum colour to the maximum, and shows
// picture 1999 + n of the shape grid's library, fitted inside a 6-point margin.
OSStatus CreateGridMenu(MenuID menuID, UInt32 columns, UInt32 rows, const RGBColor* minColor, const RGBColor* maxColor,
    MenuRef* outMenu);
// The fill colour of cell n of `count` (from 1) in the generic grid's ramp, components
// from 0 to 1. A grid of one item takes the minimum blue.
CGFloat GridMenuRampComponent(UInt16 minimum, UInt16 maximum, double fraction);
void GridMenuCellColor(const GridMenuViewData& data, SInt16 cell, UInt16 count, CGFloat rgb[3]);

OSStatus ShapeGridMenuViewHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus ContainerGridMenuViewHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus StyleGridMenuViewHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus GridMenuViewHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
// Installed on the menu frame's content view each time the menu opens: the grid reaches
// the frame's top and bottom edges.
OSStatus ShapeGridFrameMetricsHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus ContainerGridFrameMetricsHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus StyleGridFrameMetricsHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus GridMenuFrameMetricsHandler(EventHandlerCallRef callRef, EventRef event, void* userData);

// The cell of a point in view coordinates (from 1, row by row; columns per row given),
// and a cell's rectangle.
SInt16 GridMenuPartAt(float x, float y, UInt32 columns, float cellWidth, float cellHeight);
HIRect GridMenuCellRect(SInt16 cell, UInt32 columns, float cellWidth, float cellHeight);
