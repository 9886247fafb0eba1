/*
 * Builds a popup menu whose items are cells of a grid, draws the cells in a custom menu view, and
 * turns the user's choice into glyph tool state. CreateGlyphGridMenu registers the view class and
 * passes the grid's dimensions in an initialize event; GlyphGridMenuViewHandler stores them in a
 * per-view record and answers layout, hit-test and draw events from it. Item numbers, view part
 * codes and cell positions are one numbering from 1, converted by GlyphGridPartAt and
 * GlyphGridItemRect. Drawing overwrites the glyph tool's globals, so PopUpGlyphGridMenu saves them
 * before showing the menu and restores them before applying the choice.
 */
#include "panels/GlyphGridMenu.h"

#include "cocoa/text/PlainFunctionBridge.h"
#include "foundation/QDStateSavers.h"
#include "foundation/ResetRegistry.h"
#include "panels/GlyphBrowser.h"
#include "panels/GlyphPresetDrawing.h"
#include "platform/core/SafeMath.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/fonts/QuartzText.h"
#include "platform/toolbox/HITheme.h"
#include "platform/toolbox/HIView.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

SInt32 gGlyphGridCellSize = 56;
SInt32 gGlyphGridCellMargin = 3;
Boolean gGlyphGridDrawsGlyphs = false;

namespace {

// Private parameter names: CreateGlyphGridMenu sets them on the initialize event and the handler
// reads them back under the same names and type.
constexpr OSType kColumnsParam = FOUR_CHAR_CODE("GGWI");
constexpr OSType kRowsParam = FOUR_CHAR_CODE("GGHI");

// The class stays registered for the run.
bool g_registered = false;

CFStringRef class_id() { return CFSTR("com.brellansoftware.kGlyphGridMenuViewClassID"); }

// Only the kinds listed here are delivered to the handler, so a new case there needs an entry here
// too.
const EventTypeSpec kEvents[] = {
    { kEventClassHIObject, kEventHIObjectConstruct },
    { kEventClassHIObject, kEventHIObjectInitialize },
    { kEventClassHIObject, kEventHIObjectDestruct },
    { kEventClassControl, kEventControlInitialize },
    { kEventClassControl, kEventControlHitTest },
    { kEventClassControl, kEventControlGetPartRegion },
    { kEventClassControl, kEventControlDraw },
    { kEventClassControl, kEventControlGetOptimalBounds },
    { kEventClassScrollable, kEventScrollableGetInfo },
    { kEventClassMenu, kEventMenuCreateFrameView },
};

float cell() { return float(gGlyphGridCellSize); }

// The comparisons are strict, so rectangles that only share an edge do not meet: a cell spanning 0
// to 56 is skipped when the area to redraw starts at 56.
bool rects_meet(const HIRect& a, const HIRect& b)
{
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width
        && a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

// "Choose Glyph…" in two centred lines of dark grey: the label does not fit one line of
// a 56-point cell.
void draw_choose_label(CGContextRef context, const HIRect& r)
{
    const auto font = lv::font_for_name("DejaVu Sans");
    if (!font)
        return;
    constexpr double kSize = 10;
    const std::u16string_view lines[] = { u"Choose", u"Glyph\u2026" };
    CGContextSaveGState(context);
    CGContextSetRGBFillColor(context, 0.2, 0.2, 0.2, 1.0);
    // The view's context runs y down: the text is drawn upright in it.
    CGContextSetTextMatrix(context, CGAffineTransformMake(1, 0, 0, -1, 0, 0));
    // The face and size must match those given to text_width below, or the lines would no longer
    // be centred.
    CGContextSelectFont(context, "DejaVu Sans", kSize, kCGEncodingMacRoman);
    const double lineHeight = kSize * 1.25;
    // In a 50-point square the two 12.5-point lines leave 25 points, so the first baseline lies
    // 12.5 + 10 = 22.5 below the top and the second at 35.
    double baseline = r.origin.y + (r.size.height - 2 * lineHeight) / 2 + kSize;
    for (std::u16string_view line : lines) {
        const double width = lv::text_width(*font, line, kSize);
        CGContextSetTextPosition(context, r.origin.x + (r.size.width - width) / 2, baseline);
        lv::context_show_text(context, line);
        baseline += lineHeight;
    }
    CGContextRestoreGState(context);
}

// Draws the cells that touch the area being updated. Without a Quartz context there is nothing to
// draw into, and the event still counts as handled.
OSStatus draw(const GlyphGridMenuViewData& data, EventRef event)
{
    const UInt16 count = data.menu ? CountMenuItems(data.menu) : 0;
    HIViewRef view = static_cast<HIViewRef>(data.view);
    // The focused part is compared with item numbers below, which works because the hit test
    // reports the item number as the part code.
    const HIViewPartCode focus = view ? HIViewGetFocusPart(view) : 0;
    CGContextRef context = nullptr;
    if (GetEventParameter(event, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof context, nullptr, &context)
            != noErr
        || !context)
        return noErr;
    // The bounds of the update region limit the work; without a region the whole view is drawn. If
    // neither is known the area stays empty and meets no cell.
    HIRect area {};
    RgnHandle region = nullptr;
    if (GetEventParameter(event, kEventParamRgnHandle, typeQDRgnHandle, nullptr, sizeof region, nullptr, &region)
            == noErr
        && region) {
        Rect b {};
        GetRegionBounds(region, &b);
        area = HIRectMake(b.left, b.top, float(b.right - b.left), float(b.bottom - b.top));
    } else if (view) {
        HIViewGetBounds(view, &area);
    }
    GrafPtr port = nullptr;
    if (GetEventParameter(event, kEventParamGrafPort, typeGrafPtr, nullptr, sizeof port, nullptr, &port) != noErr
        || !port)
        GetPort(&port);
    StSaveGWorld saved(port);
    const float m = float(gGlyphGridCellMargin);
    for (UInt16 k = 1; k <= count; ++k) {
        // With 8 columns, a 56-point cell and a margin of 3, item 10 has its square at (56, 56),
        // the ring's rectangle at (59, 59) with side 50, and the glyph's at (63, 63) with side 42.
        const HIRect square = GlyphGridItemRect(SInt16(k), data.columns, cell());
        if (!rects_meet(square, area))
            continue;
        const HIRect r = HIRectMake(square.origin.x + m, square.origin.y + m, square.size.width - 2 * m,
            square.size.height - 2 * m);
        const HIRect p = HIRectMake(r.origin.x + 4, r.origin.y + 4, r.size.width - 8, r.size.height - 8);
        if (gGlyphGridDrawsGlyphs && gSelectedGlyphCell) {
            if (k == count) {
                draw_choose_label(context, r);
            } else {
                // Items count from 1 and presets from 0. SelectGlyphPathFont takes no preset
                // number, so the index goes through the global first; its glyph argument is
                // ignored when a preset is used. These writes stay in the tool's state until
                // PopUpGlyphGridMenu restores it.
                gGlyphToolPresetIndex = UInt32(k - 1);
                SelectGlyphPathFont(true, 0);
                DrawGlyphPresetIntoCGContext(&p, 0, 0, context, 0, true, true);
            }
        }
        (void)HIThemeDrawFocusRect(&r, focus == HIViewPartCode(k), context,
            kHIThemeOrientationNormal); // a ring that cannot draw changes nothing
    }
    return noErr;
}

}

// The inverse of GlyphGridItemRect. Column and row are range-checked while still floating point,
// so a huge coordinate is rejected before any conversion to an integer.
SInt16 GlyphGridPartAt(float x, float y, UInt32 columns, UInt32 rows, UInt16 count, float size)
{
    // Written as !(x >= 0) so that NaN is refused along with negatives. Negatives must go before
    // the truncation, which would turn -0.5 / 56 into column 0.
    if (size <= 0 || !(x >= 0) || !(y >= 0))
        return 0;
    const double column = std::trunc(double(x) / size), row = std::trunc(double(y) / size);
    if (column >= double(columns) || row >= double(rows))
        return 0;
    // For the point (120, 60) with 8 columns of 56 points, column 2 and row 1 give 1 * 8 + 2 + 1 =
    // 11.
    const double part = row * double(columns) + column + 1;
    // A hit beyond the last item chooses nothing rather than an item the menu lacks.
    return part > double(count) ? SInt16(0) : lv::saturating_trunc<SInt16>(part);
}

// Item numbers run left to right, then down. An item below 1 or a grid without columns gives an
// empty rectangle, which also keeps the division below from dividing by zero.
HIRect GlyphGridItemRect(SInt16 item, UInt32 columns, float size)
{
    if (item < 1 || columns == 0)
        return HIRectMake(0, 0, 0, 0);
    const UInt32 row = UInt32(item - 1) / columns, column = UInt32(item - 1) % columns;
    return HIRectMake(float(column) * size, float(row) * size, size, size);
}

OSStatus CreateGlyphGridMenu(MenuID menuID, UInt32 columns, UInt32 rows, MenuRef* outMenu)
{
    if (!outMenu)
        return paramErr;
    if (!g_registered) {
        // A class that exists already serves as it is.
        (void)HIObjectRegisterSubclass(class_id(), CFSTR("com.apple.HIMenuView"), 0, GlyphGridMenuViewHandler,
            UInt32(std::size(kEvents)), kEvents, nullptr, nullptr);
        // Set whatever the registration returned, so it is attempted once per run.
        g_registered = true;
    }
    // This event carries the grid's dimensions to the view, which does not exist yet: the menu
    // definition holds it, and the handler reads it in its initialize case.
    EventRef init = nullptr;
    OSStatus err = CreateEvent(nullptr, kEventClassHIObject, kEventHIObjectInitialize, 0, 0, &init);
    if (err)
        return err;
    SetEventParameter(init, kColumnsParam, typeUInt32, sizeof columns, &columns);
    SetEventParameter(init, kRowsParam, typeUInt32, sizeof rows, &rows);
    MenuDefSpec def {};
    def.defType = kMenuDefClassID;
    def.u.view.classID = class_id();
    def.u.view.initEvent = init;
    err = CreateCustomMenu(&def, menuID, 0, outMenu);
    // Released before the status is checked, so the reference made here is given up on failure as
    // well as on success.
    ReleaseEvent(init);
    if (err)
        return err;
    // Multiplied in 64 bits so that large dimensions cannot wrap: 65536 x 65536 would be 0 in 32
    // bits. The loop stops at 0x7FFF items because item numbers are passed as SInt16.
    const UInt64 cells = UInt64(columns) * rows;
    for (UInt64 i = 0; i < cells && i < 0x7FFF; ++i)
        AppendMenuItemTextWithCFString(*outMenu, CFSTR(""), 0, 0, nullptr);
    return noErr;
}

// Serves every event of the view class. For all but the construct event, userData is the record
// that construct made; kinds not dealt with here return eventNotHandledErr, which leaves them to
// the parent class.
OSStatus GlyphGridMenuViewHandler(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    auto* data = static_cast<GlyphGridMenuViewData*>(userData);
    const UInt32 eventClass = GetEventClass(event), eventKind = GetEventKind(event);
    if (eventClass == kEventClassHIObject) {
        switch (eventKind) {
        case kEventHIObjectConstruct: {
            auto* record = static_cast<GlyphGridMenuViewData*>(std::malloc(sizeof(GlyphGridMenuViewData)));
            if (!record)
                return memFullErr;
            *record = {};
            // The same parameter is used in both directions: it arrives holding the new object and
            // leaves holding the record's pointer, which the toolbox then passes as userData with
            // this object's later events. The destruct case frees the record.
            GetEventParameter(event, kEventParamHIObjectInstance, typeHIObjectRef, nullptr, sizeof record->view,
                nullptr, &record->view);
            SetEventParameter(event, kEventParamHIObjectInstance, typeVoidPtr, sizeof record, &record);
            return noErr;
        }
        case kEventHIObjectInitialize: {
            // The parent class initializes first, and its failure ends the construction. A
            // parameter missing from the event leaves the zero set at construction, and a grid
            // with zero columns or rows has no size and no hits.
            if (OSStatus err = CallNextEventHandler(callRef, event))
                return err;
            GetEventParameter(event, kEventParamMenuRef, typeMenuRef, nullptr, sizeof data->menu, nullptr, &data->menu);
            GetEventParameter(event, kColumnsParam, typeUInt32, nullptr, sizeof data->columns, nullptr, &data->columns);
            GetEventParameter(event, kRowsParam, typeUInt32, nullptr, sizeof data->rows, nullptr, &data->rows);
            return noErr;
        }
        case kEventHIObjectDestruct:
            std::free(data);
            return noErr;
        default:
            return eventNotHandledErr;
        }
    }
    if (!data)
        return eventNotHandledErr;
    // The full extent of the grid: 8 x 4 cells of 56 points make 448 x 224.
    const HISize size { cell() * float(data->columns), cell() * float(data->rows) };
    if (eventClass == kEventClassScrollable && eventKind == kEventScrollableGetInfo) {
        const HISize line { cell(), cell() };
        const HIPoint origin { 0, 0 };
        // Image and view sizes are equal and the origin is zero, so the grid reports itself as
        // wholly visible with nothing to scroll.
        SetEventParameter(event, kEventParamImageSize, typeHISize, sizeof size, &size);
        SetEventParameter(event, kEventParamViewSize, typeHISize, sizeof size, &size);
        SetEventParameter(event, kEventParamOrigin, typeHIPoint, sizeof origin, &origin);
        SetEventParameter(event, kEventParamLineSize, typeHISize, sizeof line, &line);
        return noErr;
    }
    if (eventClass == kEventClassMenu && eventKind == kEventMenuCreateFrameView) {
        // The parent must run first, since it makes the frame view that is read from the event
        // afterwards. If the frame or its content view cannot be found, the menu keeps its
        // ordinary frame metrics.
        if (OSStatus err = CallNextEventHandler(callRef, event))
            return err;
        HIViewRef frame = nullptr, content = nullptr;
        if (GetEventParameter(event, kEventParamMenuFrameView, typeControlRef, nullptr, sizeof frame, nullptr, &frame)
                == noErr
            && HIViewFindByID(frame, kHIViewWindowContentID, &content) == noErr && content) {
            static const EventTypeSpec kMetrics { kEventClassControl, kEventControlGetFrameMetrics };
            InstallControlEventHandler(content, GlyphGridFrameMetricsHandler, 1, &kMetrics, nullptr, nullptr);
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
        // Added to the bits the parent class reported rather than replacing them.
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
        const UInt16 count = data->menu ? CountMenuItems(data->menu) : 0;
        const ControlPartCode part = GlyphGridPartAt(where.x, where.y, data->columns, data->rows, count, cell());
        // Part 0 means no part, so a point outside the items is still a handled hit test that
        // selects nothing.
        SetEventParameter(event, kEventParamControlPart, typeControlPartCode, sizeof part, &part);
        return noErr;
    }
    case kEventControlGetPartRegion: {
        ControlPartCode part = 0;
        RgnHandle region = nullptr;
        GetEventParameter(event, kEventParamControlPart, typeControlPartCode, nullptr, sizeof part, nullptr, &part);
        GetEventParameter(event, kEventParamControlRegion, typeQDRgnHandle, nullptr, sizeof region, nullptr, &region);
        // Negative codes are the toolbox's meta-parts, such as the structure or opaque region, and
        // are left to the parent class.
        if (part <= 0 || !region)
            return eventNotHandledErr;
        const HIRect r = GlyphGridItemRect(part, data->columns, cell());
        // A QuickDraw Rect is ordered top, left, bottom, right, so y comes before x: item 11
        // becomes {56, 112, 112, 168}.
        const Rect q { SInt16(r.origin.y), SInt16(r.origin.x), SInt16(r.origin.y + r.size.height),
            SInt16(r.origin.x + r.size.width) };
        RectRgn(region, &q);
        return noErr;
    }
    case kEventControlDraw:
        return draw(*data, event);
    default:
        return eventNotHandledErr;
    }
}

OSStatus GlyphGridFrameMetricsHandler(EventHandlerCallRef callRef, EventRef event, void*)
{
    // The inherited metrics have to be in the event before they can be changed. Only top and
    // bottom are cleared; the left and right values stay as the parent set them.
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

SInt32 PopUpGlyphGridMenu(MenuRef menu, Point at)
{
    if (!menu)
        return -1;
    // The grid's glyphs exist once the browser's cell does.
    (void)ZQGlyphBrowser::sharedGlyphBrowser();
    // Must come before the flag is set, because from then on each drawn cell changes the preset,
    // glyph and font. There is a single saved slot, so a second save before the restore would
    // overwrite the first.
    SaveGlyphToolState();
    gGlyphGridDrawsGlyphs = true;
    // PopUpMenuSelect takes the vertical coordinate before the horizontal one, and the last
    // argument places item 1 at that point.
    const long result = PopUpMenuSelect(menu, at.v, at.h, 1);
    gGlyphGridDrawsGlyphs = false;
    // Restored before the result is examined: done later, it would undo the preset chosen below. A
    // cancelled menu therefore leaves the tool as it was.
    RestoreGlyphToolState();
    // The result holds the menu ID in its high word and the item in its low word: item 11 of menu
    // 605 is 0x025D000B.
    const UInt16 item = UInt16(result & 0xFFFF);
    const UInt16 count = CountMenuItems(menu);
    if (result == 0 || item == 0 || item > count)
        return -1;
    if (item == count) {
        // "Choose Glyph…": the browser chooses from every glyph of a font.
        const Rect none {};
        ToggleCocoaGlyphBrowser(&none, true);
        return item;
    }
    // The same mapping as in drawing, item 11 to preset 10, but made after the restore so that it
    // lasts.
    gGlyphToolPresetIndex = UInt32(item - 1);
    SelectGlyphPathFont(true, 0);
    SetGlyphBrowserGlyphFromTool();
    return item;
}

// Clears only the drawing flag. The class registration, cell size and margin are left alone.
void lv::reset_glyph_grid_menu() { gGlyphGridDrawsGlyphs = false; }
const lv::RegisterReset g_reset_glyph_grid_menu("glyph grid menu", 46, lv::reset_glyph_grid_menu);
