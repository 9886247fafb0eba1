/*
 * Turns a press in the photo album or the shader list into a chosen value. Both trackers let
 * ListCellAt find the cell under the pointer; the album adds a highlight, scrolling by timer and,
 * if the preference is on, a live change of the element while the mouse moves. The album's
 * tracking loop and its scroll timer share gChosenListValue, and gAutoscrollStep carries the
 * direction from the one to the other. An album press that ends outside the list or is cancelled
 * puts back what it found.
 */
#include "palettes/WorkshopListServices.h"

#include "model/CurrentObject.h"
#include "model/ObjectList.h"
#include "palettes/FillChoices.h"
#include "palettes/FillTypePopup.h"
#include "palettes/LibraryApply.h"
#include "palettes/ObjectPaletteList.h"
#include "palettes/PopupWindows.h"
#include "palettes/StyleWorkshop.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "shell/WindowCommands.h"
#include "styles/ColorUsage.h"
#include "views/PhotoAlbumList.h"
#include "views/ShaderListView.h"
#include "views/StyleListView.h"

#include <algorithm>
#include <cmath>

SInt32 gCurrentShaderIndex = 0;
SInt16 gStyleLibraryChoice = 0;
SInt16 gCurrentLibraryStyle = 0;

namespace {

constexpr double kListWait = 0.111;

// The mouse position of the event in the view's coordinates.
HIPoint event_point(HIViewRef view, EventRef event)
{
    HIPoint p {};
    GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof p, nullptr, &p);
    (void)view;
    return p;
}

// Goes through window content coordinates, because a null source view makes HIViewConvertPoint
// start from the window. With the content at left 100, top 50, a global point at h 130, v 90
// becomes (30, 40) before the conversion to the view.
HIPoint global_to_view(Point global, HIViewRef view)
{
    WindowRef window = GetControlOwner(view);
    Rect content {};
    if (window)
        GetWindowBounds(window, kWindowContentRgn, &content);
    HIPoint p { float(global.h - content.left), float(global.v - content.top) };
    HIViewConvertPoint(&p, nullptr, view);
    return p;
}

// Follows the press until the release; the point of the release in the view's
// coordinates, or the press's own point when the button is already up.
HIPoint follow_release(HIViewRef view, HIPoint start)
{
    if (!StillDown())
        return start;
    HIPoint at = start;
    for (;;) {
        MouseTrackingResult result = 0;
        Point p {};
        if (TrackMouseLocationWithOptions(nullptr, 0, kListWait, &p, nullptr, &result) != noErr)
            break;
        // A cancelled press answers a point left of the view, which ListCellAt turns into -1, so
        // TrackShaderListClick keeps the current shader.
        if (result == kMouseTrackingUserCancelled)
            return { -1, -1 };
        at = global_to_view(p, view);
        if (result == kMouseTrackingMouseUp)
            break;
    }
    return at;
}

float view_width(HIViewRef view)
{
    HIRect b {};
    HIViewGetBounds(view, &b);
    return b.size.width;
}

constexpr SInt32 kFirstAlbumImage = 2000;
constexpr SInt32 kAlbumColumns = 5;

EventLoopTimerRef s_albumScrollTimer = nullptr;

// The farthest scroll offset, never negative: 10 rows of 60 in a view 400 high give 200, and 5
// rows give 0.
SInt32 album_max_scroll(const IPhotoListData* list)
{
    HIRect b {};
    HIViewGetBounds(list->view, &b);
    return std::max<SInt32>(0, SInt32(float(list->rowCount) * list->rowHeight - b.size.height));
}

void highlight_album_photo(IPhotoListData* list, SInt32 value)
{
    if (list->selection == value)
        return;
    list->selection = value;
    HIViewSetNeedsDisplay(list->view, true);
}

// Each tick of a press held beyond the list's top or bottom: one row further, with the
// highlight moving along by a row.
void album_scroll_tick(EventLoopTimerRef, void*)
{
    IPhotoListData* list = gIPhotoListData;
    if (!list || !list->view || gAutoscrollStep == 0 || list->photoCount == 0)
        return;
    const SInt32 current = SInt32(list->originY);
    const SInt32 target = std::clamp<SInt32>(SInt32(list->originY + float(gAutoscrollStep)), 0, album_max_scroll(list));
    // At either end nothing moves, so the highlight stays put while the press is held there.
    if (target == current)
        return;
    const SInt32 last = kFirstAlbumImage + SInt32(list->photoCount) - 1;
    // A value below the album's first image starts from that image. With 23 photos the last is
    // 2022, so a step down from 2020 gives 2025 and is held to 2022.
    const SInt32 from = gChosenListValue >= kFirstAlbumImage ? gChosenListValue : kFirstAlbumImage;
    gChosenListValue = std::clamp<SInt32>(from + (target > current ? kAlbumColumns : -kAlbumColumns), kFirstAlbumImage, last);
    highlight_album_photo(list, gChosenListValue);
    const CGPoint origin { 0, CGFloat(target) };
    SendScrollEventToView(&origin, list->view);
    list->originY = float(target);
    HIViewSetNeedsDisplay(list->view, true);
}

// TrackAlbumListDrag calls this on each pass of its loop, so turning it on again leaves the
// running timer and its rhythm alone.
void set_album_autoscroll(bool on)
{
    if (on) {
        if (!s_albumScrollTimer)
            (void)InstallEventLoopTimer(GetCurrentEventLoop(), 0, kListWait, album_scroll_tick, nullptr,
                &s_albumScrollTimer); // without a timer the list only does not scroll by itself
        return;
    }
    if (s_albumScrollTimer) {
        (void)RemoveEventLoopTimer(s_albumScrollTimer); // the timer is forgotten either way
        s_albumScrollTimer = nullptr;
    }
}

}

SInt32 gChosenListValue = 0;

SInt32 AlbumPhotoAt(const IPhotoListData* list, HIPoint p)
{
    if (!list || !list->view || list->photoCount == 0)
        return -1;
    HIRect b {};
    HIViewGetBounds(list->view, &b);
    // ListCellAt does not know the view's height, so points above or below are refused here.
    if (p.y < b.origin.y || p.y >= b.origin.y + b.size.height)
        return -1;
    const HIPoint inside { p.x - b.origin.x, p.y - b.origin.y };
    const SInt32 cell = ListCellAt(
        inside, b.size.width / kAlbumColumns, list->rowHeight, list->originY, kAlbumColumns, b.size.width);
    // Empty space after the last photo counts as the last photo.
    return cell < 0 ? -1 : std::min<SInt32>(cell, SInt32(list->photoCount) - 1);
}

SInt32 TrackAlbumListDrag(IPhotoListData* list, EventRef event, SInt16 current)
{
    if (!list || !list->view || list->photoCount == 0)
        return -1;
    const SInt16 found = GetCurrentElementSetting();
    SInt16 shown = found; // the setting the element holds now
    // Takes an image id or a plain index: 7 becomes 2007, and 2007 stays.
    gChosenListValue = current >= kFirstAlbumImage ? current : kFirstAlbumImage + current;
    bool inside = false;
    auto hover = [&](HIPoint p) {
        const SInt32 photo = AlbumPhotoAt(list, p);
        inside = photo >= 0;
        if (!inside)
            return;
        gChosenListValue = kFirstAlbumImage + photo;
        highlight_album_photo(list, gChosenListValue);
        // The choice is applied only when the photo under the pointer differs from the one the
        // element already holds.
        if (!GetPreferenceFlag10() || shown == gChosenListValue)
            return;
        ApplyFillTypeChoice(shown, SInt16(gChosenListValue));
        shown = SInt16(gChosenListValue);
        RedrawWorkshopPreview(false);
    };
    // The press's point is global.
    HIPoint pressed {};
    if (event)
        GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof pressed, nullptr, &pressed);
    hover(global_to_view({ SInt16(pressed.y), SInt16(pressed.x) }, list->view));
    bool cancelled = false;
    if (StillDown()) {
        HIRect b {};
        HIViewGetBounds(list->view, &b);
        for (;;) {
            MouseTrackingResult result = 0;
            Point global {};
            if (TrackMouseLocationWithOptions(nullptr, 0, kListWait, &global, nullptr, &result) != noErr)
                break;
            const HIPoint p = global_to_view(global, list->view);
            // Worked out afresh on each pass: the step stays 0 inside the list and at the end of
            // the scroll range, which also stops the timer.
            gAutoscrollStep = 0;
            if (p.y < b.origin.y && list->originY > 0)
                gAutoscrollStep = -SInt32(list->rowHeight);
            else if (p.y >= b.origin.y + b.size.height && SInt32(list->originY) < album_max_scroll(list))
                gAutoscrollStep = SInt32(list->rowHeight);
            set_album_autoscroll(gAutoscrollStep != 0);
            if (result == kMouseTrackingUserCancelled) {
                cancelled = true;
                break;
            }
            hover(p);
            if (result == kMouseTrackingMouseUp)
                break;
        }
    }
    // The loop can end with the timer still running.
    set_album_autoscroll(false);
    gAutoscrollStep = 0;
    // The flag tells of the last point looked at, so a release beyond the list chooses nothing
    // although gChosenListValue still holds the last photo.
    if (!cancelled && inside)
        return gChosenListValue;
    // Nothing chosen: the element and the object go back to what the press found.
    if (shown != found) {
        ApplyFillTypeChoice(shown, found);
        RedrawWorkshopPreview(false);
    }
    highlight_album_photo(list, found >= kFirstAlbumImage ? found : -1);
    return -1;
}

// Rows have no upper limit here; the callers hold the answer to their item counts.
SInt32 ListCellAt(HIPoint p, float cellWidth, float rowHeight, float originY, UInt32 columns, float viewWidth)
{
    if (p.x < 0 || p.x >= viewWidth || cellWidth <= 0 || rowHeight <= 0 || columns == 0)
        return -1;
    const float y = p.y + originY;
    // Tested before dividing, since -10 / 60 would truncate to row 0.
    if (y < 0)
        return -1;
    // The last column takes the leftover width: six cells of 50 in a view 310 wide put x 305 at 6,
    // held to 5. With rows of 60, y 30 and a scroll of 100, the cell is 2 * 6 + 5 = 17.
    const SInt32 column = std::min<SInt32>(SInt32(p.x / cellWidth), SInt32(columns) - 1);
    return SInt32(y / rowHeight) * SInt32(columns) + column;
}

void SetWorkshopElementImage(SInt32 index, SInt32 imageID)
{
    ApplyFillTypeChoice(SInt16(index), SInt16(imageID));
    RefreshFillTypePopup(false);
}

void SetWorkshopElementShader(SInt32 index, SInt32 shader) { ApplyShaderChoice(index, shader); }

SInt32 TrackShaderListClick(ShaderListData* list, EventRef event, SInt32 current, SInt32)
{
    if (!list || !list->view || list->itemCount == 0)
        return current;
    const HIPoint at = follow_release(list->view, event_point(list->view, event));
    const SInt32 cell
        = ListCellAt(at, list->cellWidth, list->rowHeight, list->originY, list->columnCount, view_width(list->view));
    if (cell < 0)
        return current;
    return std::min<SInt32>(cell, SInt32(list->itemCount) - 1);
}

namespace lv {

void reset_workshop_list_services()
{
    gCurrentShaderIndex = 0;
    gStyleLibraryChoice = 0;
    gCurrentLibraryStyle = 0;
    gChosenListValue = 0;
    set_album_autoscroll(false);
}

}
