/*
 * Draws the object rows and the template row with Quartz in a Carbon view and routes that view's
 * events. The factory handler fills a record and publishes it in gObjectListData, which view
 * creation and resizing then complete. The event handler answers tracking, bounds changes and
 * scrolling itself and passes the rest to the shared list code, together with the draw, click and
 * destroy routines. Drawing also feeds input: it stores the slider icon's place in the record, and
 * track reads it to place the popup. The client routines decide what a click means, and click then
 * refreshes the document window and the palettes.
 */
#include "views/lists/ObjectListView.h"

#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/ObjectRegions.h"
#include "palettes/PaletteServices.h"
#include "platform/fonts/QuartzText.h"
#include "platform/toolbox/Appearance.h"
#include "render/DrawObject.h"
#include "render/DrawObjectRegistry.h"
#include "render/QuartzPrimitives.h"
#include "render/RectInterpolation.h"
#include "shell/window/DocumentWindowViews.h"
#include "shell/pageview/PageViewLayout.h"
#include "model/PaletteNotices.h"
#include "shell/pageview/ScalingScroller.h"
#include "model/WindowTable.h"
#include "shell/pageview/PageViewEvents.h"
#include "tools/OverlayWindow.h"
#include "views/framework/ControlSupport.h"
#include "views/lists/ListViewShape.h"
#include "views/ObjectOpacityDrag.h"
#include "views/framework/PlainHIObjectView.h"
#include "views/SliderPopups.h"
#include "views/ThemeButtons.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Filled in by class registration through the pointer in kClass.
HIObjectClassRef gObjectListClass = nullptr;
SInt16 gObjectListRowSelection = 0;

namespace {

constexpr OSType kCountTag = FOUR_CHAR_CODE("SNDO");
// Used for drawing and copied into the record's rowHeight by the factory; track places the popup
// from the record's copy, so the two must agree.
constexpr float kRowHeight = 54;
// Where the name column starts; equal to the last edge in ObjectListColumnAt, so what is drawn
// there also hits as the name.
constexpr float kNameX = 206;
ObjectListClient s_client;

// These values index kIconNames and the record's images, so the enum and the name table must keep
// the same order.
enum Icon { kEyeOpen, kEyeClosed, kLockOpen, kLockClosed, kEditActive, kEditOn, kEditOff, kPopupSlider, kChain, kArrows };
const char* const kIconNames[kObjectListIconCount] = { "EyeOpen.png", "EyeClosed.png", "LockOpen.png", "LockClosed.png",
    "EDITActive.png", "EDITOn.png", "EDITOff.png", "PopupSlider1.png", "Chain.png", "OverUnderArrows.png" };

// The events the class asks for. A new case in ObjectListEventHandler also needs its entry here,
// or the event does not arrive.
const EventTypeSpec kEvents[] = {
    { kEventClassHIObject, kEventHIObjectInitialize },
    { kEventClassHIObject, kEventHIObjectDestruct },
    { kEventClassScrollable, kEventScrollableGetInfo },
    { kEventClassScrollable, kEventScrollableScrollTo },
    { kEventClassControl, kEventControlHitTest },
    { kEventClassControl, kEventControlHit },
    { kEventClassControl, kEventControlClick },
    { kEventClassControl, kEventControlHiliteChanged },
    { kEventClassControl, kEventControlValueFieldChanged },
    { kEventClassControl, kEventControlDraw },
    { kEventClassControl, kEventControlSetData },
    { kEventClassControl, kEventControlBoundsChanged },
    { kEventClassControl, kEventControlTrack },
};

const PlainViewClass kClass { CFSTR("com.brellansoftware.HIObjectList"), "ObjectListFactoryHandler",
    sizeof(ObjectListData), ObjectListFactoryHandler, ObjectListEventHandler, kEvents, UInt32(std::size(kEvents)),
    &gObjectListClass, nullptr };

ListShape shape_of(ObjectListData* d)
{
    // The record keeps the hit row unsigned; the shared hit test writes it as a signed index.
    return row_shape_of(d, reinterpret_cast<SInt32*>(&d->hitIndex));
}

// Null when there is no current block or when it belongs to a window of another kind, so callers
// can use wDocumentWindow without checking the kind again.
WindowControlBlock* current_document_window_block()
{
    WindowControlBlock* block = gCurDocControlBlock;
    return block && block->wWindowKind == kDocumentWindowKind ? block : nullptr;
}

// Theme text of one line, flush left and top in the box.
struct ThemeText {
    ThemeFontID font;
    std::string name;
    SInt16 size = 12;
};

// Turns a theme font into a name and size that CGContextSelectFont accepts. Size 12 and Helvetica
// stand in when the theme gives no font.
ThemeText theme_text(ThemeFontID font)
{
    ThemeText t { font };
    Str255 name {};
    Style face = 0;
    // The name is a Pascal string: byte 0 is the length and the characters start at byte 1.
    if (GetThemeFont(font, 0, name, &t.size, &face) == noErr)
        t.name.assign(reinterpret_cast<const char*>(name + 1), name[0]);
    if (t.name.empty())
        t.name = "Helvetica";
    // Quartz selects the bold face by name, so the style bit has to become part of the name.
    if (face & bold)
        t.name += " Bold";
    return t;
}

Point measure(const ThemeText& t, CFStringRef text, SInt16 width)
{
    // A Point is given as v, then h, so the width lands in h. Wrapping is off in the call below,
    // so the text is measured as a single line.
    Point size { 0, width };
    GetThemeTextDimensions(text, t.font, kThemeStateActive, false, &size, nullptr);
    return size;
}

void show_ascii(CGContextRef context, const ThemeText& t, const CGRect& box, const char* text)
{
    CGContextSelectFont(context, t.name.c_str(), t.size, kCGEncodingMacRoman);
    // Text is placed by its baseline, not its top; four fifths of the box height stands for the
    // ascent. A box 15 high puts the baseline 12 below its top.
    CGContextShowTextAtPoint(context, box.origin.x, box.origin.y + box.size.height * 0.8f, text, std::strlen(text));
}

void draw_icon(CGContextRef context, ObjectListData* d, Icon icon, CGRect r)
{
    // An icon that did not load is null and is left out; the rest of the row is still drawn.
    if (CGImageRef image = d->images[icon])
        draw_image_upright(context, r, image);
}

// The opacity label, the slider icon and the value of a row at x; the icon's place is
// remembered for the palette's click routine.
void draw_opacity(CGContextRef context, ObjectListData* d, float x, float top, float areaWidth, SInt32 opacity)
{
    const ThemeText label = theme_text(kThemeLabelFont);
    const Point size = measure(label, CFSTR("Opacity:"), SInt16(areaWidth));
    CGContextSetRGBFillColor(context, 0, 0, 0, 1);
    show_ascii(context, label, CGRectMake(x + 214, top + 29, size.h, size.v), "Opacity:");
    // Measured from the row's left edge, without x. A label 48 wide gives 214 + 48 + 2 = 264, and
    // the value then starts at x + 264 + 39.
    const float sliderX = 214 + size.h + 2;
    draw_icon(context, d, kPopupSlider, CGRectMake(x + sliderX, top + 27, kObjectListOpacityBoxWidth, kObjectListOpacityBoxHeight));
    // One pair serves all rows, because the label and its font are the same in each. Column tests
    // and track both work from these row-relative values.
    d->sliderIconX = sliderX;
    d->sliderIconY = 27;
    char value[16];
    std::snprintf(value, sizeof value, "%ld", long(opacity));
    // Only the height of this box matters to show_ascii, so the label's measured size can be used
    // again for the digits.
    show_ascii(context, label, CGRectMake(x + sliderX + 3 + 36, top + 29, size.h, size.v), value);
}

void draw_name(CGContextRef context, const ThemeText& style, float x, float top, std::u16string_view name)
{
    // This string exists only for measuring; the drawing below takes the UTF-16 text directly.
    CFStringRef measured = CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(name.data()),
        CFIndex(name.size()));
    const Point size = measure(style, measured, 400);
    CFRelease(measured);
    CGContextSetRGBFillColor(context, 0, 0, 0, 1);
    CGContextSelectFont(context, style.name.c_str(), style.size, kCGEncodingMacRoman);
    // The text box ends 2 above the line at 27 where the opacity icon begins, so taller fonts grow
    // upwards. With a height of 16 the box starts at top + 9.
    const float textTop = top + 27 - size.v - 2;
    CGContextSetTextPosition(context, x + 212, textTop + size.v * 0.8f);
    lv::context_show_text(context, name);
}

void stroke_line(CGContextRef context, float x0, float y0, float x1, float y1)
{
    // Starting a new path drops any earlier one, so only this line is stroked. Colour and width
    // are whatever the caller has set.
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, x0, y0);
    CGContextAddLineToPoint(context, x1, y1);
    CGContextStrokePath(context);
}

CGRect rect_of(const Rect& r) { return CGRectMake(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// The template's miniature: the document's whole area fitted into the preview, its page
// painted in the template's background colour, crossed out for the fold-up kinds.
void draw_template_preview(CGContextRef context, float x, float top)
{
    // Rect fields run top, left, bottom, right, so the y values come first here.
    const Rect preview { SInt16(top + 1), SInt16(x + 122), SInt16(top + 52), SInt16(x + 202) };
    Rect overall = gCurDocTemplate.overallBounds;
    Rect page = gCurDocTemplate.businessBounds;
    // An empty area has nothing to show and would make the scales below divide by zero.
    if (overall.right <= overall.left || overall.bottom <= overall.top)
        return;
    Rect fitted = overall;
    FitRectProportionallyInRect(&fitted, &preview);
    // The two scales are taken from the fitted rectangle itself, since its whole-number sides may
    // round differently. If 800 by 510 fits as 80 by 51, both are 0.1 and a page starting 100 in
    // from the left is drawn 10 in.
    const double sh = double(fitted.right - fitted.left) / (overall.right - overall.left);
    const double sv = double(fitted.bottom - fitted.top) / (overall.bottom - overall.top);
    const CGRect mapped = CGRectMake(fitted.left + (page.left - overall.left) * sh, fitted.top + (page.top - overall.top) * sv,
        (page.right - page.left) * sh, (page.bottom - page.top) * sv);
    CGContextSetGrayFillColor(context, 0.78f, 1);
    CGContextFillRect(context, rect_of(fitted));
    const RGBColor& back = gCurDocTemplate.backColor;
    // RGBColor components are 16 bits wide, 0 to 65535, while Quartz wants 0 to 1.
    CGContextSetRGBFillColor(context, back.red / 65535.0, back.green / 65535.0, back.blue / 65535.0, 1);
    CGContextFillRect(context, mapped);
    CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
    CGContextSetLineWidth(context, 1);
    // Half a unit inwards, the one-wide stroke stays wholly within the page's rectangle instead of
    // straddling its edge.
    CGContextStrokeRect(context, CGRectInset(mapped, 0.5, 0.5));
    const UInt8 kind = gCurDocTemplate.docSetupDocKind;
    if (kind == 5 || kind == 6) {
        stroke_line(context, mapped.origin.x, mapped.origin.y, CGRectGetMaxX(mapped), CGRectGetMaxY(mapped));
        stroke_line(context, CGRectGetMaxX(mapped), mapped.origin.y, mapped.origin.x, CGRectGetMaxY(mapped));
    }
}

// The template shares the column positions of draw_object_row, but it has two radio buttons in
// place of the check box, and its lock and edit icons are fixed because they follow no state.
void draw_template_row(CGContextRef context, ObjectListData* d, float x, float top, float areaWidth)
{
    const ThemeText system = theme_text(kThemeSystemFont);
    draw_name(context, system, x, top, u"Template");
    draw_icon(context, d, kArrows, CGRectMake(x + 8, top + 2, 10, 48));
    const bool inOverlay = gCurDocTemplate.drawContructionTemplateInOverlay();
    // The two buttons share one flag, so exactly one is on: the upper for drawing in the overlay,
    // the lower for not. Their boxes are 13 apart, around the arrows.
    DrawThemeButtonFace(context, CGRectMake(x + 8, top - 5, 10, 48), kThemeLookMiniRadioButton, inOverlay, false);
    DrawThemeButtonFace(context, CGRectMake(x + 8, top + 8, 10, 48), kThemeLookMiniRadioButton, !inOverlay, false);
    draw_opacity(context, d, x, top, areaWidth, gCurDocTemplate.foldUpDescription.templateOpacity);
    draw_icon(context, d, gCurDocTemplate.templateIsHidden() ? kEyeClosed : kEyeOpen, CGRectMake(x + 30, top + 15, 25, 20));
    draw_icon(context, d, kLockClosed, CGRectMake(x + 60, top + 15, 25, 20));
    draw_icon(context, d, kEditOn, CGRectMake(x + 90, top + 17, 27, 18));
    draw_template_preview(context, x, top);
}

// The object's finished render, through its mask, fitted into the preview.
void draw_object_preview(CGContextRef context, ObjectRecHandle h, CGRect preview)
{
    // Null when the object has no cache or one of another class. Without a finished image the
    // preview stays blank; nothing is rendered from here.
    auto* cache = dynamic_cast<CDrawObject*>(lv::draw_cache_of(h));
    if (!cache || !cache->HasFinishedImage())
        return;
    PixMapHandle pm = GetGWorldPixMap(cache->finishedImageWorld);
    PixMapHandle mask = GetGWorldPixMap(cache->finishedMaskWorld);
    Rect bounds {};
    GetPortBounds(cache->finishedImageWorld, &bounds);
    const size_t w = size_t(bounds.right - bounds.left), hgt = size_t(bounds.bottom - bounds.top);
    if (w == 0 || hgt == 0)
        return;
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    CGColorSpaceRef grey = CGColorSpaceCreateDeviceGray();
    // The provider only borrows the world's pixels and has no release routine, so the image must
    // be drawn and released while that world exists, as happens before this function returns.
    CGDataProviderRef pixels = CGDataProviderCreateWithData(nullptr, GetPixBaseAddr(pm), size_t(GetPixRowBytes(pm)) * hgt, nullptr);
    // The cache's mask is 0 where the object covers and 255 where it does not; a grey clip
    // mask paints where it is white, so the thumbnail clips through the mask turned over.
    const size_t maskRowBytes = size_t(GetPixRowBytes(mask));
    // Sized by row bytes, not width, because rows may be padded; the padding is inverted too,
    // which does no harm. The vector must outlive the mask image that reads from it.
    std::vector<UInt8> coverage(maskRowBytes * hgt);
    const UInt8* maskBytes = reinterpret_cast<const UInt8*>(GetPixBaseAddr(mask));
    for (size_t i = 0; i < coverage.size(); ++i)
        coverage[i] = UInt8(255 - maskBytes[i]);
    CGDataProviderRef alpha = CGDataProviderCreateWithData(nullptr, coverage.data(), coverage.size(), nullptr);
    CGImageRef image = CGImageCreate(w, hgt, 8, 32, size_t(GetPixRowBytes(pm)), rgb,
        kCGImageAlphaNoneSkipFirst | kCGBitmapByteOrder32Host, pixels, nullptr, false, kCGRenderingIntentDefault);
    CGImageRef maskImage = CGImageCreate(w, hgt, 8, 8, maskRowBytes, grey, kCGImageAlphaNone, alpha,
        nullptr, false, kCGRenderingIntentDefault);
    Rect fitted = bounds;
    const Rect frame = truncated_rect(preview);
    FitRectProportionallyInRect(&fitted, &frame);
    if (image && maskImage) {
        CGContextSaveGState(context);
        const CGRect target = rect_of(fitted);
        // Images draw upright in the flipped view: turn the clip and the image together.
        CGContextTranslateCTM(context, 0, target.origin.y * 2 + target.size.height);
        CGContextScaleCTM(context, 1, -1);
        CGContextClipToMask(context, target, maskImage);
        CGContextDrawImage(context, target, image);
        CGContextRestoreGState(context);
    }
    if (image)
        CGImageRelease(image);
    if (maskImage)
        CGImageRelease(maskImage);
    CGDataProviderRelease(pixels);
    CGDataProviderRelease(alpha);
    CGColorSpaceRelease(rgb);
    CGColorSpaceRelease(grey);
}

// Decides whether a row carries the chain icon that joins it to the row above.
bool shows_link(ObjectRecHandle h)
{
    const ObjectRec& o = **h;
    // An object with a container partner is settled here by its kind alone; grouping is not looked
    // at.
    if (o.containerPartner)
        return IsPanelKind(o.type());
    if (o.groupingLevel() == 0 || !IsDrawableKind(o.type()))
        return false;
    ObjectRecHandle before = o.PrevObjectRecH;
    // The member right after a group's begin marker has no fellow member before it, so it gets no
    // chain; later members do.
    return !before || (*before)->type() != kGroupBeginMarker;
}

void draw_object_row(CGContextRef context, ObjectListData* d, ObjectRecHandle h, float x, float top, float areaWidth)
{
    const bool active = (*h)->active();
    // The highlight goes down first so that the name and opacity are drawn on top of it. It starts
    // at the name column and leaves the icons on the plain background.
    if (active) {
        CGContextSetRGBFillColor(context, 0.8, 0.9, 0.99, 1);
        CGContextFillRect(context, CGRectMake(x + kNameX, top, areaWidth, kRowHeight));
    }
    const UniStr23& name = (*h)->objectName;
    if (name.length > 0) {
        // The text is copied out of the record before any drawing, and a stored length beyond the
        // array's capacity is cut to it.
        const std::u16string text(reinterpret_cast<const char16_t*>(name.unicode), std::min<size_t>(name.length, kUniStr23Capacity));
        draw_name(context, theme_text(active ? kThemeEmphasizedSystemFont : kThemeSystemFont), x, top, text);
    }
    DrawThemeButtonFace(context, CGRectMake(x + 8, top + 15, 25, 20), kThemeLookSmallCheckBox, active, false);
    draw_opacity(context, d, x, top, areaWidth, (*h)->opacity());
    draw_icon(context, d, (*h)->hidden() ? kEyeClosed : kEyeOpen, CGRectMake(x + 30, top + 15, 25, 20));
    draw_icon(context, d, (*h)->locked() ? kLockClosed : kLockOpen, CGRectMake(x + 60, top + 15, 25, 20));
    draw_icon(context, d, kEditOff, CGRectMake(x + 90, top + 17, 27, 18));
    draw_object_preview(context, h, CGRectMake(x + 122, top + 1, 80, 52));
    // The chain starts 9 above the row and ends 7 inside it, so it crosses the border. It depends
    // on rows being drawn from the top down, since the row above is finished by then.
    if (shows_link(h))
        draw_icon(context, d, kChain, CGRectMake(x + 209, top - 9, 7, 16));
}

// Called by the shared list code for a click. If there is no client, or the client declines, the
// event is left to others and nothing changes.
OSStatus click(void* record, EventRef event)
{
    auto* d = static_cast<ObjectListData*>(record);
    // Starts as the current selection, so a client that does not write to it leaves the selection
    // as it was.
    SInt16 out = gObjectListRowSelection;
    if (!s_client.click || !s_client.click(d, event, gObjectListRowSelection, &out))
        return eventNotHandledErr;
    gObjectListRowSelection = out;
    // With no document window in front the new selection is still kept and the click still counts
    // as handled; only the refreshes are skipped.
    if (WindowControlBlock* block = current_document_window_block()) {
        LayoutDocumentWindowViews(block, true);
        // Palettes, controls and overlay are refreshed only when the scroller's data can be
        // resolved, after the window has been laid out; the scroller itself is refreshed
        // separately below.
        if (ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData)) {
            RefreshAllPalettes();
            SendControlRedrawEvent(true);
            RebuildDocumentOverlay(block);
        }
        if (HIViewRef scroller = GetWindowScrollerView(block))
            SendScrollerRefreshEvent(scroller);
    }
    return noErr;
}

OSStatus track(ObjectListData* d, EventRef event)
{
    // The hit index is unsigned here, so a miss stored as -1 becomes a huge number and is turned
    // away by the same test as a row past the end.
    if (d->hitIndex >= d->itemCount)
        return eventNotHandledErr;
    // Column 6 is the slider icon as ObjectListColumnAt numbers it; the client's click routine is
    // what stores it in hitColumn.
    if (d->hitColumn == 6) {
        SliderPopupButtonData record {};
        record.view = d->view;
        record.vertical = 1;
        record.value = 34;
        record.rowCount = SInt32(d->itemCount);
        record.rowIndex = SInt32(d->hitIndex);
        record.object = d->hitObject;
        // The popup opens beside the row's opacity box, anchored as beside a button: at
        // the box's right edge, 15 above its bottom, in the window's content coordinates.
        HIRect bounds {};
        HIViewGetBounds(d->view, &bounds);
        // Row offset plus icon offset minus the scroll origin. For row 2 at height 54, unscrolled
        // and with bounds starting at 0, the y is 108 + 27 plus the box height minus 15.
        HIPoint corner { d->sliderIconX - d->originX + kObjectListOpacityBoxWidth,
            float(d->hitIndex) * d->rowHeight + d->sliderIconY - d->originY + bounds.origin.y
                + kObjectListOpacityBoxHeight - 15 };
        HIViewConvertPoint(&corner, d->view, nullptr);
        // A Point again, so y is stored before x.
        record.anchor = { SInt16(corner.y), SInt16(corner.x) };
        const OSStatus status = TrackObjectOpacityButton(event, &record, true);
        if (record.dragged)
            HidePrimarySliderPopupWindow();
        return status;
    }
    // The selection box, eye and lock can change how the document looks, so its window is redrawn.
    // The event still goes on unhandled.
    if (d->hitColumn <= 2) {
        if (WindowControlBlock* block = current_document_window_block())
            InvalidateWindowContent(WindowOfBlock(block));
    }
    return eventNotHandledErr;
}

void destroyed(void* record)
{
    auto* d = static_cast<ObjectListData*>(record);
    for (CGImageRef& image : d->images) {
        if (image)
            CGImageRelease(image);
        // Cleared through the reference, so the record keeps no pointer to a released image.
        image = nullptr;
    }
    // The globals belong to the newest list. If another has been made since, its record is
    // published there and must survive the end of this one.
    if (gObjectListData == d) {
        gObjectListData = nullptr;
        gObjectListScrollView = nullptr;
        gObjectListScrollBar = nullptr;
    }
}

}

void SetObjectListClient(const ObjectListClient& client) { s_client = client; }

UInt32 ObjectListColumnAt(float x, float y, float sliderIconX, float sliderIconY)
{
    // Tested first, because the icon lies inside the name column and would otherwise be reported
    // as 5. The right and bottom edges are outside the box.
    if (x >= sliderIconX && x < sliderIconX + kObjectListOpacityBoxWidth && y >= sliderIconY
        && y < sliderIconY + kObjectListOpacityBoxHeight)
        return 6;
    const float edges[] = { 28, 58, 88, 120, 206 };
    // The first edge beyond x wins: 27 gives 0, 28 gives 1, 130 gives 4, and 206 or more falls
    // through to 5. The y matters only for the icon.
    for (UInt32 column = 0; column < std::size(edges); ++column)
        if (x < edges[column])
            return column;
    return 5;
}

CFStringRef RegisterObjectListClass() { return register_plain_view_class(kClass); }

OSStatus ObjectListFactoryHandler(EventHandlerCallRef, EventRef event, void*)
{
    // The shared factory runs for all the class's events; only construction goes on to the set-up
    // below, when the record exists.
    const OSStatus err = plain_view_factory(kClass, event);
    if (err || GetEventKind(event) != kEventHIObjectConstruct)
        return err;
    ObjectListData* d = nullptr;
    GetEventParameter(event, kEventParamHIObjectInstance, typeVoidPtr, nullptr, sizeof d, nullptr, &d);
    // Published at once, because CreateObjectListScrollView finds the new record only through this
    // global.
    gObjectListData = d;
    d->refreshPending = 1;
    d->rowHeight = kRowHeight;
    d->itemCount = UInt32(std::max<SInt32>(0, CountLiveDrawableObjects()));
    for (int i = 0; i < kObjectListIconCount; ++i) {
        // The icons after a missing one stay empty, as the rows expect.
        d->images[i] = CreateCGImageFromBundlePNG(kIconNames[i]);
        if (!d->images[i])
            break;
    }
    set_list_control_id(d->view, FOUR_CHAR_CODE("ZQCL"), FOUR_CHAR_CODE("HIOL"));
    return noErr;
}

OSStatus ObjectListEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    // The shared list code gets its drawing, click and clean-up routines from this table; the
    // lambda only restores the record's type.
    static const ListBehaviour kBehaviour { kCountTag,
        [](CGContextRef c, const HIRect* b, void* r) { DrawObjectList(c, b, static_cast<ObjectListData*>(r)); }, click,
        nullptr, destroyed };
    auto* d = static_cast<ObjectListData*>(userData);
    if (GetEventClass(event) == kEventClassControl) {
        switch (GetEventKind(event)) {
        case kEventControlTrack:
            return track(d, event);
        case kEventControlBoundsChanged:
            if (gObjectListScrollBar && gObjectListScrollView) {
                Rect bar {}, scroll {};
                GetControlBounds(gObjectListScrollBar, &bar);
                GetControlBounds(gObjectListScrollView, &scroll);
                // The bar's top is kept level with the scroll view's. The event is then reported
                // unhandled so that the usual processing follows.
                bar.top = scroll.top;
                SetControlBounds(gObjectListScrollBar, &bar);
            }
            return eventNotHandledErr;
        }
    }
    if (GetEventClass(event) == kEventClassScrollable && GetEventKind(event) == kEventScrollableScrollTo) {
        // The scroll changes originY in the record through the shape, so the bar must be set after
        // it; the fraction is dropped for the control's whole-number value.
        const OSStatus status = list_scroll_to(shape_of(d), event);
        if (d->scrollBar)
            SetControl32BitValue(d->scrollBar, SInt16(d->originY));
        // A successful scroll is passed on as unhandled so that other handlers also see it, while
        // a real error goes back to the sender.
        return status == noErr ? eventNotHandledErr : status;
    }
    return list_view_event(shape_of(d), kBehaviour, d, callRef, event);
}

OSStatus ObjectListCommandHandler(EventHandlerCallRef, EventRef event, void*)
{
    HICommand command {};
    GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr, &command);
    // Every command is passed on; the list carries out none of its own.
    return eventNotHandledErr;
}

// Paints the visible rows from the top down, then the column lines, then the space under the last
// row.
OSStatus DrawObjectList(CGContextRef context, const HIRect* bounds, ObjectListData* d)
{
    const ListShape shape = shape_of(d);
    UInt32 first = 0, last = 0;
    float top = 0;
    list_visible_rows(shape, *bounds, &first, &last, &top);
    const float x = bounds->origin.x;
    // The name area keeps at least 100 even in a narrow view: a width of 250 leaves 44 and is
    // raised to 100.
    const float areaWidth = std::max(100.0f, bounds->size.width - kNameX);
    const bool dropShown = s_client.rowDragActive && s_client.rowDragActive();
    UInt32 row = first;
    // The count is tested before the row is drawn, so an empty list never reaches the subtraction
    // below. The top moves on even for a row whose object is not found, which leaves a blank row
    // and keeps the later ones in place.
    for (; row <= last && row < d->itemCount; ++row, top += kRowHeight) {
        // The last row is always the template's, whatever object index the same number might find.
        if (row == d->itemCount - 1) {
            CGContextSetRGBFillColor(context, 0, 0, 0, 1);
            draw_template_row(context, d, x, top, areaWidth);
        } else if (ObjectRecHandle h = FindObjectByZOrderIndex(SInt32(row))) {
            draw_object_row(context, d, h, x, top, areaWidth);
        }
        if (dropShown) {
            CGContextSetLineWidth(context, 2);
            CGContextSetRGBStrokeColor(context, 1, 0, 0, 1);
            // Index 0 has no row above it, so its single line is drawn inside the first row.
            if (row == d->dropIndex && row == 0) {
                stroke_line(context, x, top + 1.5f, x + bounds->size.width, top + 1.5f);
            } else if (row + 1 == d->dropIndex) {
                // Any other drop position is marked at the foot of the row before it: index 3
                // shows under row 2, one red line above the border and one below it.
                stroke_line(context, x, top + kRowHeight - 3.5f, x + bounds->size.width, top + kRowHeight - 3.5f);
                stroke_line(context, x, top + kRowHeight + 1.5f, x + bounds->size.width, top + kRowHeight + 1.5f);
            }
            CGContextSetLineWidth(context, 1);
        }
        CGContextSetLineWidth(context, 1);
        CGContextSetGrayStrokeColor(context, 0.85f, 1);
        // The half units centre each one-wide line on a row of pixels, which keeps it sharp at
        // normal scale.
        stroke_line(context, x, top + kRowHeight - 1.5f, x + bounds->size.width, top + kRowHeight - 1.5f);
        CGContextSetGrayStrokeColor(context, 0.65f, 1);
        stroke_line(context, x, top + kRowHeight - 0.5f, x + bounds->size.width, top + kRowHeight - 0.5f);
    }
    CGContextSetGrayStrokeColor(context, 0.85f, 1);
    // Drawn after the rows so that no highlight covers them.
    for (float column : { 28.5f, 58.5f, 88.5f, 118.5f, 206.5f })
        stroke_line(context, x + column, bounds->origin.y, x + column, bounds->origin.y + bounds->size.height);
    const float bottom = bounds->origin.y + bounds->size.height;
    // Here top is the foot of the last row drawn. Filling comes last, so the column lines end with
    // the rows.
    if (top < bottom) {
        CGContextSetGrayFillColor(context, 0.9f, 1);
        CGContextFillRect(context, CGRectMake(x, top, bounds->size.width, bottom - top));
    }
    return noErr;
}

OSStatus CreateObjectListScrollView(HIViewRef* outView)
{
    RegisterObjectListClass();
    HIViewRef list = nullptr;
    // Building the list view runs the factory handler, which is why gObjectListData can be
    // completed further down.
    const OSStatus err = create_list_scroll_view(kClass.classID, true, outView, &list);
    // The result may be noErr with no view, so callers must check both the status and the view.
    if (err || !*outView)
        return err;
    gObjectListScrollView = *outView;
    gObjectListScrollBar = HIViewGetFirstSubview(*outView);
    // When the list itself is the first subview there is no scroll bar, and null says so to the
    // code that moves or sets it.
    if (gObjectListScrollBar == list)
        gObjectListScrollBar = nullptr;
    if (gObjectListData) {
        gObjectListData->scrollView = *outView;
        gObjectListData->listView = list;
        gObjectListData->scrollBar = gObjectListScrollBar;
    }
    return noErr;
}

HIViewRef CreateObjectListView(WindowRef window, HIViewRef parent)
{
    return create_list_in_window(window, parent, CreateObjectListScrollView, ObjectListCommandHandler, 0);
}

void ResizeObjectListView(WindowRef window)
{
    gObjectListObjectCount = CountLiveDrawableObjects();
    // The extra one is the template's row. Three objects give four rows: 0 to 2 for the objects
    // and 3 for the template. A negative count is taken as zero. This is done even when the window
    // has no content view.
    if (gObjectListData)
        gObjectListData->itemCount = UInt32(std::max<SInt32>(0, gObjectListObjectCount)) + 1;
    HIViewRef content = nullptr;
    if (!window || HIViewFindByID(HIViewGetRoot(window), kHIViewWindowContentID, &content) != noErr || !content)
        return;
    HIViewRef pane = HIViewGetFirstSubview(content);
    if (!pane)
        return;
    HIRect bounds {};
    HIViewGetBounds(content, &bounds);
    HIViewSetFrame(pane, &bounds);
    (void)GetObjectListSelectionOpacity();
    // Read again from the pane, since its own bounds are what its subviews are placed in.
    HIViewGetBounds(pane, &bounds);
    // The scroll view fills the pane; the list leaves room for the bar and the grow box.
    if (gObjectListScrollView && HIViewGetSuperview(gObjectListScrollView) == pane)
        HIViewSetFrame(gObjectListScrollView, &bounds);
    if (gObjectListData && gObjectListData->listView) {
        // In a pane of 300 by 400 the list gets 285 by 385.
        const HIRect frame = HIRectMake(bounds.origin.x, bounds.origin.y, bounds.size.width - 15, bounds.size.height - 15);
        HIViewSetFrame(gObjectListData->listView, &frame);
    }
}

namespace lv {

void reset_object_list_view()
{
    // Forgets the client and the selection only; the record and the view globals are cleared when
    // the list itself is destroyed.
    s_client = {};
    gObjectListRowSelection = 0;
}

}
