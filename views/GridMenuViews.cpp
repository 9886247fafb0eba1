// The grid menus' content views. The three classes share one handler, told apart by a
// table of what each does differently: its parameters, cell size and margin, and where
// a cell's picture comes from.
#include "views/GridMenuViews.h"

#include "documents/ui/StyleLibraryThumbnails.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "foundation/QDStateSavers.h"
#include "model/ShapeOperations.h"
#include "model/FixedGeometry.h"
#include "paths/ShapeEnvelopes.h"
#include "platform/core/SafeMath.h"
#include "platform/files/Resources.h"
#include "platform/quartz/CGImage.h"
#include "platform/quartz/QDPicture.h"
#include "platform/toolbox/HITheme.h"
#include "platform/toolbox/HIView.h"
#include "render/RectInterpolation.h"
#include "render/feedback/ShapePreview.h"
#include "foundation/files/LibraryFiles.h"
#include "paths/ShapePresets.h"

#include <cmath>
#include <array>
#include <cstdlib>

MenuRef gDistortionsGridMenu;
MenuRef gContainersGridMenu;
Boolean gShapeGridPresetMode = false;

namespace {

// The order is the index into kClasses and g_registered, so a new kind goes in the same place in
// both, and g_registered has to grow with it.
enum class GridKind { Shape, Container, Style, Generic };

// The generic grid's ramp colours travel as RGBColor records.
constexpr OSType kRGBColorType = FOUR_CHAR_CODE("cRGB");

// What sets one grid class apart. The two parameter codes name the event parameters that carry
// columns and rows: create_grid_menu writes them and grid_event reads them back at initialisation,
// so both must take them from the same entry.
struct GridClass {
    const char* classID;
    OSType columnsParam;
    OSType rowsParam;
    float cellWidth;
    float cellHeight;
    EventHandlerUPP handler;
    EventHandlerUPP metricsHandler;
};

const GridClass& grid_class(GridKind kind)
{
    static const GridClass kClasses[] = {
        { "com.brellansoftware.kShapeGridMenuViewClassID", FOUR_CHAR_CODE("GRWI"), FOUR_CHAR_CODE("GRHI"), kGridMenuCell,
            kGridMenuCell, ShapeGridMenuViewHandler, ShapeGridFrameMetricsHandler },
        { "com.brellansoftware.kContainerGridMenuViewClassID", FOUR_CHAR_CODE("CTWI"), FOUR_CHAR_CODE("CTHI"),
            kGridMenuCell, kGridMenuCell, ContainerGridMenuViewHandler, ContainerGridFrameMetricsHandler },
        { "com.brellansoftware.kStyleGridMenuViewClassID", FOUR_CHAR_CODE("GRWI"), FOUR_CHAR_CODE("GRHI"),
            kStyleGridCellWidth, kStyleGridCellHeight, StyleGridMenuViewHandler, StyleGridFrameMetricsHandler },
        { "com.brellansoftware.lettrovane.GridMenuView", FOUR_CHAR_CODE("GRWI"), FOUR_CHAR_CODE("GRHI"),
            kGenericGridCell, kGenericGridCell, GridMenuViewHandler, GridMenuFrameMetricsHandler },
    };
    return kClasses[int(kind)];
}

// The classes stay registered for the run.
bool g_registered[4] = {};

const EventTypeSpec kGridEvents[] = {
    { kEventClassHIObject, kEventHIObjectConstruct },
    { kEventClassHIObject, kEventHIObjectInitialize },
    { kEventClassHIObject, kEventHIObjectDestruct },
    { kEventClassScrollable, kEventScrollableGetInfo },
    { kEventClassControl, kEventControlInitialize },
    { kEventClassControl, kEventControlHitTest },
    { kEventClassControl, kEventControlGetPartRegion },
    { kEventClassControl, kEventControlDraw },
    { kEventClassControl, kEventControlGetOptimalBounds },
    { kEventClassMenu, kEventMenuCreateFrameView },
};

// Registers the class if needed, packs the grid's size and colours into an initialisation event,
// and has CreateCustomMenu build a menu whose content view is of that class. The view takes its
// numbers from that event; the items added at the end are blank, and serve to give each cell an
// item number for choosing and for focus.
OSStatus create_grid_menu(GridKind kind, MenuID menuID, UInt32 columns, UInt32 rows, MenuRef* outMenu,
    const RGBColor* minColor = nullptr, const RGBColor* maxColor = nullptr)
{
    const GridClass& cls = grid_class(kind);
    CFStringRef classID = CFStringCreateWithCString(nullptr, cls.classID, kCFStringEncodingASCII);
    if (!g_registered[int(kind)]) {
        // A class that exists already serves as it is.
        (void)HIObjectRegisterSubclass(classID, CFSTR("com.apple.HIMenuView"), 0, cls.handler,
            sizeof kGridEvents / sizeof kGridEvents[0], kGridEvents, nullptr, nullptr);
        g_registered[int(kind)] = true;
    }
    EventRef init = nullptr;
    OSStatus err = CreateEvent(nullptr, kEventClassHIObject, kEventHIObjectInitialize, 0, 0, &init);
    if (err) {
        CFRelease(classID);
        return err;
    }
    SetEventParameter(init, cls.columnsParam, typeUInt32, sizeof columns, &columns);
    SetEventParameter(init, cls.rowsParam, typeUInt32, sizeof rows, &rows);
    if (minColor)
        SetEventParameter(init, FOUR_CHAR_CODE("GRMN"), kRGBColorType, sizeof *minColor, minColor);
    if (maxColor)
        SetEventParameter(init, FOUR_CHAR_CODE("GRMX"), kRGBColorType, sizeof *maxColor, maxColor);
    MenuDefSpec def {};
    def.defType = kMenuDefClassID;
    def.u.view.classID = classID;
    def.u.view.initEvent = init;
    err = CreateCustomMenu(&def, menuID, 0, outMenu);
    ReleaseEvent(init);
    CFRelease(classID);
    if (err)
        return err;
    // One item a cell; a menu of 0 cells has none.
    const UInt64 cells = UInt64(columns) * rows;
    for (UInt64 i = 0; i < cells && i < 0x7FFF; ++i)
        AppendMenuItemTextWithCFString(*outMenu, CFSTR(""), 0, 0, nullptr);
    return noErr;
}

HIRect cell_rect(GridKind kind, const GridMenuViewData& data, SInt16 cell)
{
    const GridClass& cls = grid_class(kind);
    return GridMenuCellRect(cell, data.columns, cls.cellWidth, cls.cellHeight);
}

// Strict comparisons: cells that only share an edge do not meet, so a clip from 0 to 20 leaves the
// cell starting at 20 undrawn.
bool rects_meet(const HIRect& a, const HIRect& b)
{
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width
        && a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

// The size loses twice the inset, once for each side, with no lower limit; a rect narrower than 2
// * dx comes out with a negative width.
HIRect inset(const HIRect& r, float dx, float dy)
{
    return HIRectMake(r.origin.x + dx, r.origin.y + dy, r.size.width - 2 * dx, r.size.height - 2 * dy);
}

Rect qd_rect(const HIRect& r)
{
    return { SInt16(std::trunc(r.origin.y)), SInt16(std::trunc(r.origin.x)),
        SInt16(std::trunc(r.origin.y + r.size.height)), SInt16(std::trunc(r.origin.x + r.size.width)) };
}

// A picture resource played into the rectangle of the view's flipped context.
void draw_picture(CGContextRef context, Handle picture, const Rect& into)
{
    HLock(picture);
    CGDataProviderRef provider
        = CGDataProviderCreateWithData(nullptr, *picture, std::size_t(GetHandleSize(picture)), nullptr);
    QDPictRef pict = QDPictCreateWithProvider(provider);
    CGDataProviderRelease(provider);
    HUnlock(picture);
    if (!pict)
        return;
    const CGFloat width = into.right - into.left, height = into.bottom - into.top;
    CGContextSaveGState(context);
    // Pictures draw with y growing upward. Moving the origin to the target's bottom left and
    // reversing y puts picture y 0 on the bottom edge and picture y height on the top edge, so it
    // stands upright in the view.
    CGContextTranslateCTM(context, into.left, into.bottom);
    CGContextScaleCTM(context, 1, -1);
    (void)QDPictDrawToCGContext(context, CGRectMake(0, 0, width, height), pict); // a picture that cannot play leaves the cell blank
    CGContextRestoreGState(context);
    QDPictRelease(pict);
}

// The library picture `id` of the file, fitted into q keeping its proportions; false
// when the file has no such picture.
bool draw_library_picture(CGContextRef context, SInt16 file, SInt16 id, const Rect& q)
{
    if (file < 0)
        return false;
    StSaveResFile saved;
    UseResFile(file);
    // Get1Resource looks only in the current file, so the UseResFile before it decides the
    // library, and a picture with the same ID in another open file is not taken by mistake.
    Handle picture = Get1Resource(FOUR_CHAR_CODE("PICT"), id);
    if (!picture)
        return false;
    LoadResource(picture);
    // Drawing allocates memory, and a purgeable handle could be emptied meanwhile; HPurge below
    // undoes this before the resource is released.
    HNoPurge(picture);
    Rect frame {};
    QDGetPictureBounds(PicHandle(picture), &frame);
    FitRectProportionallyInRect(&frame, &q);
    draw_picture(context, picture, frame);
    HPurge(picture);
    ReleaseResource(picture);
    return true;
}

// A record of the shape table fitted into the cell: envelopes fill its width and all but
// 9 points of its height, arcs keep their proportions a little inside it.
void draw_preset(CGContextRef context, SInt16 cell, const Rect& q)
{
    // Cells count from 1, the table from 0: cell 1 takes gShapeDefaults[0]. Cells past the table
    // draw nothing.
    if (cell < 1 || cell > kShapePresetCount)
        return;
    // Works on a copy, since mapping and shifting below would otherwise alter the defaults for
    // later use.
    DistortionRec shape = gShapeDefaults[cell - 1];
    Rect bounds {};
    GetDistortionRecBounds(&shape, &bounds);
    Rect target = q;
    if (!shape.IsCircleRec) {
        // InsetRect takes 9 points off the top and 9 off the bottom: a cell area 60 high leaves
        // 42.
        InsetRect(&target, 0, 9);
    } else {
        target = bounds;
        FitRectProportionallyInRect(&target, &q);
        InsetRect(&target, 4, 4);
    }
    MapDistortion(&shape, bounds, target);
    if (shape.IsCircleRec) {
        // The drawn band lines up with the shape's bounds.
        Rect arc {};
        // Measured after mapping, when the band has its final size. An arc centred at h 50 in
        // bounds centred at h 46 moves the shape by -4.
        GetArcBoundingRect(shape, &arc);
        Point arcCenter {}, shapeCenter {};
        GetRectCenter(&arcCenter, arc);
        GetRectCenter(&shapeCenter, shape.boundsR);
        OffsetDistortion(&shape, SInt16(shapeCenter.h - arcCenter.h), SInt16(shapeCenter.v - arcCenter.v));
    }
    DrawShapePreview(context, shape);
}

// The generic grid's cell: its ramp colour, its picture inside the margin, and a frame
// round the picture (or the cell without one), white and heavier for the focused item.
void draw_generic_cell(CGContextRef context, const GridMenuViewData& data, UInt16 count, SInt16 cell, const HIRect& r,
    bool focused)
{
    CGFloat rgb[3];
    GridMenuCellColor(data, cell, count, rgb);
    CGContextSetRGBFillColor(context, rgb[0], rgb[1], rgb[2], 1);
    CGContextFillRect(context, CGRectMake(r.origin.x, r.origin.y, r.size.width, r.size.height));
    const HIRect inner = inset(r, kGenericGridPictureInset, kGenericGridPictureInset);
    // Uses the shape grid's picture numbers: cell 1 is kShapeGridPictureBase + 1. The result tells
    // whether the frame goes round the picture area or the whole cell.
    const bool drawn = draw_library_picture(context, gLibraryRefNum5, SInt16(kShapeGridPictureBase + cell), qd_rect(inner));
    const HIRect area = drawn ? inner : r;
    if (focused) {
        CGContextSetRGBStrokeColor(context, 1, 1, 1, 1);
        CGContextSetLineWidth(context, 2);
        // A stroke lies half on each side of its path, so the path moves in by half the line
        // width: 1 for this 2-point ring, 0.5 for the 1-point one below. Both then stay inside the
        // area.
        const HIRect ring = inset(area, 1, 1);
        CGContextStrokeRect(context, CGRectMake(ring.origin.x, ring.origin.y, ring.size.width, ring.size.height));
    } else {
        CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
        CGContextSetLineWidth(context, 1);
        const HIRect ring = inset(area, 0.5f, 0.5f);
        CGContextStrokeRect(context, CGRectMake(ring.origin.x, ring.origin.y, ring.size.width, ring.size.height));
    }
}

void draw_cell(GridKind kind, CGContextRef context, SInt16 cell, const HIRect& r, bool focused)
{
    switch (kind) {
    case GridKind::Generic:
        break;
    case GridKind::Shape:
    case GridKind::Container: {
        const HIRect inner = inset(r, kGridMenuCellMargin, kGridMenuCellMargin);
        const Rect q = qd_rect(inner);
        bool drawn = false;
        if (kind == GridKind::Container || !gShapeGridPresetMode)
            drawn = draw_library_picture(context, gLibraryRefNum5,
                SInt16((kind == GridKind::Shape ? kShapeGridPictureBase : kContainerGridPictureBase) + cell), q);
        // A shape the library has no picture of shows the shape the cell applies.
        if (kind == GridKind::Shape && !drawn) {
            draw_preset(context, cell, q);
            drawn = true;
        }
        // A container cell without its picture rings the whole cell.
        (void)HIThemeDrawFocusRect(kind == GridKind::Container && !drawn ? &r : &inner, focused, context,
            kHIThemeOrientationNormal); // a ring that cannot draw changes nothing
        break;
    }
    case GridKind::Style: {
        // The thumbnail is larger than the cell and is cut to it.
        CGContextSaveGState(context);
        CGContextClipToRect(context, CGRectMake(r.origin.x, r.origin.y, r.size.width, r.size.height));
        const Rect cellQ = qd_rect(r);
        Point center {};
        GetRectCenter(&center, cellQ);
        // A fixed 136 by 116 area about the cell's centre: a centre at h 100, v 100 gives h 32 to
        // 168 and v 42 to 158. The picture is fitted into this area, not into the cell.
        const Rect thumb { SInt16(center.v - 58), SInt16(center.h - 68), SInt16(center.v + 58), SInt16(center.h + 68) };
        // The lookup is given a number from 0, while cells count from 1. The ID comes back as 32
        // bits and is range-checked before the cast, since a resource ID has 16; one out of range
        // counts as a missing thumbnail.
        const SInt32 id = GetLibraryStyleThumbnailID(cell - 1, true);
        if (id < -32768 || id > 32767 || !draw_library_picture(context, gStyleLibraryRefNum, SInt16(id), thumb)) {
            // A missing thumbnail is crossed out.
            CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
            CGContextSetLineWidth(context, 1);
            // The four points are taken in pairs: top left to bottom right, then top right to
            // bottom left.
            CGContextStrokeLineSegments(context,
                std::array<CGPoint, 4> { CGPointMake(r.origin.x, r.origin.y),
                    CGPointMake(r.origin.x + r.size.width, r.origin.y + r.size.height),
                    CGPointMake(r.origin.x + r.size.width, r.origin.y),
                    CGPointMake(r.origin.x, r.origin.y + r.size.height) }
                    .data(),
                4);
        }
        CGContextRestoreGState(context);
        const HIRect ring = inset(r, 4, 4);
        (void)HIThemeDrawFocusRect(&ring, focused, context, kHIThemeOrientationNormal); // as above
        break;
    }
    }
}

OSStatus draw_grid(GridKind kind, const GridMenuViewData& data, EventRef event)
{
    // Items, not columns times rows, decide how many cells are drawn; without a menu there are
    // none.
    const UInt16 count = data.menu ? CountMenuItems(data.menu) : 0;
    HIViewRef view = static_cast<HIViewRef>(data.view);
    const HIViewPartCode focus = HIViewGetFocusPart(view);
    CGContextRef context = nullptr;
    if (GetEventParameter(event, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof context, nullptr, &context)
            != noErr
        || !context)
        return noErr;
    HIRect clip {};
    RgnHandle region = nullptr;
    if (GetEventParameter(event, kEventParamRgnHandle, typeQDRgnHandle, nullptr, sizeof region, nullptr, &region)
            == noErr
        && region) {
        // Only the region's bounding box is used, so a cell inside the box but outside an
        // irregular region is still drawn.
        Rect b {};
        GetRegionBounds(region, &b);
        clip = HIRectMake(b.left, b.top, float(b.right - b.left), float(b.bottom - b.top));
    } else {
        HIViewGetBounds(view, &clip);
    }
    // Pictures play through QuickDraw: the drawing port is current while they do.
    GrafPtr port = nullptr;
    if (GetEventParameter(event, kEventParamGrafPort, typeGrafPtr, nullptr, sizeof port, nullptr, &port) != noErr
        || !port)
        GetPort(&port);
    StSaveGWorld saved(port);
    // create_grid_menu adds at most 32767 items, so for its menus the SInt16 cast keeps the
    // number.
    for (UInt16 n = 1; n <= count; ++n) {
        const HIRect r = cell_rect(kind, data, SInt16(n));
        if (!rects_meet(r, clip))
            continue;
        if (kind == GridKind::Generic)
            draw_generic_cell(context, data, count, SInt16(n), r, focus == HIViewPartCode(n));
        else
            draw_cell(kind, context, SInt16(n), r, focus == HIViewPartCode(n));
    }
    return noErr;
}

// The one handler behind all four classes, with kind picking the sizes and parameter codes.
// userData is the record made at construction, so data is not valid while the construct event
// itself is handled. Where the standard menu view must act first, CallNextEventHandler runs before
// this code adds its part; eventNotHandledErr leaves an event to the parent class.
OSStatus grid_event(GridKind kind, EventHandlerCallRef callRef, EventRef event, void* userData)
{
    auto* data = static_cast<GridMenuViewData*>(userData);
    const GridClass& cls = grid_class(kind);
    const UInt32 eventClass = GetEventClass(event), eventKind = GetEventKind(event);
    if (eventClass == kEventClassHIObject) {
        switch (eventKind) {
        case kEventHIObjectConstruct: {
            auto* record = static_cast<GridMenuViewData*>(std::malloc(sizeof(GridMenuViewData)));
            if (!record)
                return memFullErr;
            *record = {};
            // The view reference is read from the instance parameter before the same parameter is
            // overwritten with the record's address. The HIObject system hands that address back
            // as userData in later events, and the destruct case frees it.
            GetEventParameter(event, kEventParamHIObjectInstance, typeHIObjectRef, nullptr, sizeof record->view,
                nullptr, &record->view);
            SetEventParameter(event, kEventParamHIObjectInstance, typeVoidPtr, sizeof record, &record);
            return noErr;
        }
        case kEventHIObjectInitialize: {
            if (OSStatus err = CallNextEventHandler(callRef, event))
                return err;
            // A parameter that is missing leaves its field as construction set it.
            GetEventParameter(event, kEventParamMenuRef, typeMenuRef, nullptr, sizeof data->menu, nullptr, &data->menu);
            GetEventParameter(event, cls.columnsParam, typeUInt32, nullptr, sizeof data->columns, nullptr,
                &data->columns);
            GetEventParameter(event, cls.rowsParam, typeUInt32, nullptr, sizeof data->rows, nullptr, &data->rows);
            GetEventParameter(event, FOUR_CHAR_CODE("GRMN"), kRGBColorType, nullptr, sizeof data->minColor, nullptr,
                &data->minColor);
            GetEventParameter(event, FOUR_CHAR_CODE("GRMX"), kRGBColorType, nullptr, sizeof data->maxColor, nullptr,
                &data->maxColor);
            return noErr;
        }
        case kEventHIObjectDestruct:
            std::free(data);
            return noErr;
        default:
            return eventNotHandledErr;
        }
    }
    // Worked out only past the HIObject branch, where the record exists and holds its grid: 4
    // columns and 3 rows of 20-point cells give 80 by 60.
    const HISize size { cls.cellWidth * float(data->columns), cls.cellHeight * float(data->rows) };
    if (eventClass == kEventClassScrollable && eventKind == kEventScrollableGetInfo) {
        const HISize line { cls.cellWidth, cls.cellHeight };
        const HIPoint origin { 0, 0 };
        SetEventParameter(event, kEventParamImageSize, typeHISize, sizeof size, &size);
        SetEventParameter(event, kEventParamViewSize, typeHISize, sizeof size, &size);
        SetEventParameter(event, kEventParamOrigin, typeHIPoint, sizeof origin, &origin);
        SetEventParameter(event, kEventParamLineSize, typeHISize, sizeof line, &line);
        return noErr;
    }
    if (eventClass == kEventClassMenu && eventKind == kEventMenuCreateFrameView) {
        // The parent makes the frame view first; only then can its content view be found and given
        // the metrics handler. A frame or content view that cannot be found is passed over, and
        // the menu keeps the standard margins.
        if (OSStatus err = CallNextEventHandler(callRef, event))
            return err;
        HIViewRef frame = nullptr, content = nullptr;
        if (GetEventParameter(event, kEventParamMenuFrameView, typeControlRef, nullptr, sizeof frame, nullptr, &frame)
                == noErr
            && HIViewFindByID(frame, kHIViewWindowContentID, &content) == noErr && content) {
            static const EventTypeSpec kMetrics { kEventClassControl, kEventControlGetFrameMetrics };
            InstallControlEventHandler(content, cls.metricsHandler, 1, &kMetrics, nullptr, nullptr);
        }
        return noErr;
    }
    if (eventClass != kEventClassControl)
        return eventNotHandledErr;
    switch (eventKind) {
    case kEventControlInitialize: {
        if (OSStatus err = CallNextEventHandler(callRef, event))
            return err;
        UInt32 features = 0;
        GetEventParameter(event, kEventParamControlFeatures, typeUInt32, nullptr, sizeof features, nullptr, &features);
        features |= kHIViewFeatureIsOpaque;
        SetEventParameter(event, kEventParamControlFeatures, typeUInt32, sizeof features, &features);
        return noErr;
    }
    case kEventControlGetOptimalBounds: {
        const HIRect bounds = HIRectMake(0, 0, size.width, size.height);
        return SetEventParameter(event, kEventParamControlOptimalBounds, typeHIRect, sizeof bounds, &bounds);
    }
    case kEventControlHitTest: {
        HIPoint where {};
        GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where);
        // The part is the cell number, which is also the menu item number; draw_grid compares the
        // focus part with the same number to find the highlighted cell.
        const ControlPartCode part = GridMenuPartAt(where.x, where.y, data->columns, cls.cellWidth, cls.cellHeight);
        SetEventParameter(event, kEventParamControlPart, typeControlPartCode, sizeof part, &part);
        return noErr;
    }
    case kEventControlGetPartRegion: {
        ControlPartCode part = 0;
        RgnHandle region = nullptr;
        GetEventParameter(event, kEventParamControlPart, typeControlPartCode, nullptr, sizeof part, nullptr, &part);
        GetEventParameter(event, kEventParamControlRegion, typeQDRgnHandle, nullptr, sizeof region, nullptr, &region);
        if (part <= 0 || !region)
            return eventNotHandledErr;
        const Rect cell = qd_rect(cell_rect(kind, *data, part));
        RectRgn(region, &cell);
        return noErr;
    }
    case kEventControlDraw:
        return draw_grid(kind, *data, event);
    default:
        return eventNotHandledErr;
    }
}

// Lets the standard handler fill in the metrics, then sets top and bottom to 0 and writes the
// record back; left and right stay as given. If the parent fails, its error is returned and
// nothing is changed.
OSStatus frame_metrics(EventHandlerCallRef callRef, EventRef event)
{
    const OSStatus err = CallNextEventHandler(callRef, event);
    if (err == noErr) {
        HIViewFrameMetrics metrics {};
        if (GetEventParameter(event, kEventParamControlFrameMetrics, typeControlFrameMetrics, nullptr, sizeof metrics,
                nullptr, &metrics)
            == noErr) {
            metrics.top = 0;
            metrics.bottom = 0;
            SetEventParameter(event, kEventParamControlFrameMetrics, typeControlFrameMetrics, sizeof metrics, &metrics);
        }
    }
    return err;
}

}

// Counts cells row by row from 1. With 4 columns of 20 by 20 cells, the point 45, 25 is in row 1,
// column 2, counted from 0: 1 * 4 + 2 + 1 = 7. The point must lie within the grid's width, since
// columns are not limited here. A cell size of 0 or less returns 0 instead of dividing by it.
SInt16 GridMenuPartAt(float x, float y, UInt32 columns, float cellWidth, float cellHeight)
{
    if (cellWidth <= 0 || cellHeight <= 0)
        return 0;
    const double part = std::trunc(double(y) / cellHeight) * double(columns) + std::trunc(double(x) / cellWidth) + 1;
    // The sum stays in double until here, so a large product is held at the SInt16 limit instead
    // of wrapping into another cell's number.
    return lv::saturating_trunc<SInt16>(part);
}

// The inverse of GridMenuPartAt: cell 7 with 4 columns gives row 6 / 4 = 1 and column 6 - 4 = 2,
// so with 20-point cells the rect starts at 40, 20. A cell below 1, or no columns, gives an empty
// rect and avoids dividing by 0.
HIRect GridMenuCellRect(SInt16 cell, UInt32 columns, float cellWidth, float cellHeight)
{
    if (cell < 1 || columns == 0)
        return HIRectMake(0, 0, 0, 0);
    const UInt32 row = UInt32(cell - 1) / columns;
    const UInt32 column = UInt32(cell - 1) - row * columns;
    return HIRectMake(float(column) * cellWidth, float(row) * cellHeight, cellWidth, cellHeight);
}

OSStatus CreateShapeGridMenu(MenuID menuID, UInt32 columns, UInt32 rows, MenuRef* outMenu)
{
    return create_grid_menu(GridKind::Shape, menuID, columns, rows, outMenu);
}

OSStatus CreateContainerGridMenu(MenuID menuID, UInt32 columns, UInt32 rows, MenuRef* outMenu)
{
    return create_grid_menu(GridKind::Container, menuID, columns, rows, outMenu);
}

OSStatus CreateStyleGridMenu(MenuID menuID, UInt32 columns, UInt32 rows, MenuRef* outMenu)
{
    return create_grid_menu(GridKind::Style, menuID, columns, rows, outMenu);
}

// Either colour may be null: it is then not sent, and its field in the view's record keeps the
// value from construction.
OSStatus CreateGridMenu(MenuID menuID, UInt32 columns, UInt32 rows, const RGBColor* minColor, const RGBColor* maxColor,
    MenuRef* outMenu)
{
    return create_grid_menu(GridKind::Generic, menuID, columns, rows, outMenu, minColor, maxColor);
}

// Works in double so that a maximum below the minimum gives a falling ramp instead of an unsigned
// wrap. The result is cut to a whole 16-bit level before scaling to 0..1: 0 to 65535 at 0.5 gives
// 32767, then just under 0.5.
CGFloat GridMenuRampComponent(UInt16 minimum, UInt16 maximum, double fraction)
{
    const double value = std::trunc(double(minimum) + fraction * (double(maximum) - double(minimum)));
    return CGFloat(value / 65535.0);
}

// Red follows the row, green the column and blue the item number. Asking for 1 by 1 cells makes
// the rect's origin the column and row. Cell 7 of 12 in a grid of 4 columns and 3 rows has
// fractions 1/3, 2/4 and 6/11. Row and column stop short of the maximum, 2/3 in the last row here,
// while blue reaches it at the last item.
void GridMenuCellColor(const GridMenuViewData& data, SInt16 cell, UInt16 count, CGFloat rgb[3])
{
    const HIRect r = GridMenuCellRect(cell, data.columns, 1, 1);
    const double row = data.rows ? r.origin.y / double(data.rows) : 0;
    const double column = data.columns ? r.origin.x / double(data.columns) : 0;
    // One item has no ramp along the items.
    const double along = count > 1 ? double(cell - 1) / double(count - 1) : 0;
    rgb[0] = GridMenuRampComponent(data.minColor.red, data.maxColor.red, row);
    rgb[1] = GridMenuRampComponent(data.minColor.green, data.maxColor.green, column);
    rgb[2] = GridMenuRampComponent(data.minColor.blue, data.maxColor.blue, along);
}

// Each class needs its own handler function because the event's user data is already the view's
// record, leaving no place to pass the kind.
OSStatus GridMenuViewHandler(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    return grid_event(GridKind::Generic, callRef, event, userData);
}

OSStatus GridMenuFrameMetricsHandler(EventHandlerCallRef callRef, EventRef event, void*)
{
    return frame_metrics(callRef, event);
}

OSStatus ShapeGridMenuViewHandler(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    return grid_event(GridKind::Shape, callRef, event, userData);
}

OSStatus ContainerGridMenuViewHandler(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    return grid_event(GridKind::Container, callRef, event, userData);
}

OSStatus StyleGridMenuViewHandler(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    return grid_event(GridKind::Style, callRef, event, userData);
}

// This and the other metrics handlers lead to the same frame_metrics; grid_event installs the one
// its class's table entry names.
OSStatus ShapeGridFrameMetricsHandler(EventHandlerCallRef callRef, EventRef event, void*)
{
    return frame_metrics(callRef, event);
}

OSStatus ContainerGridFrameMetricsHandler(EventHandlerCallRef callRef, EventRef event, void*)
{
    return frame_metrics(callRef, event);
}

OSStatus StyleGridFrameMetricsHandler(EventHandlerCallRef callRef, EventRef event, void*)
{
    return frame_metrics(callRef, event);
}
