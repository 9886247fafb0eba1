/*
 * Follows mouse presses in the album and shader lists and applies what they choose.
 * TrackAlbumListDrag and TrackShaderListClick fill a ListPress with their list's geometry and
 * three hooks, then hand it to track_list_press, which loops until release while a timer calls
 * scroll_tick to scroll. Loop and timer share s_press, s_pressItem and gAutoscrollStep, so one
 * press can be tracked at a time. Smaller services build the image list pane, refill the album
 * menu and show a picture's name.
 */
#include "palettes/workshop/WorkshopListServices.h"

#include "documents/LibraryImages.h"
#include "model/CurrentObject.h"
#include "model/ObjectList.h"
#include "palettes/popups/FillChoices.h"
#include "palettes/popups/FillTypePopup.h"
#include "palettes/LibraryApply.h"
#include "palettes/objects/ObjectPaletteList.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "platform/cf/CFString.h"
#include "platform/core/PascalStrings.h"
#include "platform/toolbox/Debugging.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "shell/window/MenuTables.h"
#include "shell/pageview/PageViewEvents.h"
#include "styles/ColorUsage.h"
#include "views/lists/ImageListView.h"
#include "views/lists/PhotoAlbumList.h"
#include "views/lists/ShaderListView.h"
#include "views/lists/StyleListView.h"

#include <algorithm>
#include <cmath>

SInt32 gCurrentShaderIndex = 0;
SInt16 gStyleLibraryChoice = 0;
SInt16 gCurrentLibraryStyle = 0;

namespace {

// Seconds, used both as the longest wait for a mouse event and as the scroll timer's interval:
// about nine rows a second.
constexpr double kListWait = 0.111;

// Goes from screen to window content to view. Without an owning window the content origin stays at
// 0, 0.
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

// The press's point (global in a click event) in the view's coordinates.
HIPoint press_point(HIViewRef view, EventRef event)
{
    HIPoint p {};
    if (event)
        GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof p, nullptr, &p);
    // A Point holds v before h, hence y first. Without an event the press counts as being at
    // screen point 0, 0.
    return global_to_view({ SInt16(p.y), SInt16(p.x) }, view);
}

// A press in one of the fill-type popup's lists: the item under the mouse is highlighted
// as it moves and, when the preferences ask for updates during tracking, shown at once on
// the current element and the selected object; held above or below the list, the list
// scrolls a row at a time and the highlight moves along. Let go outside the list (or
// cancelled), nothing is chosen and the settings the press found come back.
struct ListPress {
    HIViewRef view = nullptr;
    // Points at the list's own scroll offset, so a scroll during the press is seen at once by the
    // list's hit test. The list must outlive the press.
    float* originY = nullptr;
    float rowHeight = 0;
    UInt32 rows = 0;
    SInt32 count = 0;                 // items
    SInt32 columns = 1;               // items a row, for the highlight's steps
    SInt32 (*itemAt)(HIPoint) = nullptr;  // -1 off the items
    void (*highlight)(SInt32) = nullptr;
    void (*apply)(SInt32 previous, SInt32 item) = nullptr;
};

// Leaves the three hooks null; the caller must set them before tracking, which calls them
// unchecked.
ListPress list_press(HIViewRef view, float* originY, float rowHeight, UInt32 rows, SInt32 count, SInt32 columns)
{
    ListPress press;
    press.view = view;
    press.originY = originY;
    press.rowHeight = rowHeight;
    press.rows = rows;
    press.count = count;
    press.columns = columns;
    return press;
}

ListPress s_press;
SInt32 s_pressItem = -1;
EventLoopTimerRef s_scrollTimer = nullptr;

// Twenty rows of 40 in a view 300 high can scroll by 500; rows that fit the view give 0.
SInt32 max_scroll(const ListPress& press)
{
    HIRect b {};
    HIViewGetBounds(press.view, &b);
    return std::max<SInt32>(0, SInt32(float(press.rows) * press.rowHeight - b.size.height));
}

// Scrolls by one step, cut at the list's ends: from 480 with a step of 40 and a limit of 500 it
// stops at 500. The highlight still moves a whole row, so in five columns item 48 of 50 goes to
// 49, the last. Once the offset can't change, the highlight stays too.
void scroll_tick(EventLoopTimerRef, void*)
{
    const ListPress& press = s_press;
    if (!press.view || gAutoscrollStep == 0 || press.count == 0)
        return;
    const SInt32 current = SInt32(*press.originY);
    const SInt32 target = std::clamp<SInt32>(SInt32(*press.originY + float(gAutoscrollStep)), 0, max_scroll(press));
    if (target == current)
        return;
    // The highlight moves a row along, never past the last item.
    s_pressItem = std::clamp<SInt32>(std::max<SInt32>(s_pressItem, 0) + (target > current ? press.columns : -press.columns),
        0, press.count - 1);
    press.highlight(s_pressItem);
    const CGPoint origin { 0, CGFloat(target) };
    SendScrollEventToView(&origin, press.view);
    *press.originY = float(target);
    HIViewSetNeedsDisplay(press.view, true);
}

// Called on each pass of the tracking loop, so a running timer is left alone. Starting it afresh
// would fire it at once, as its first delay is 0, and the rows would run faster than the interval.
void set_autoscroll(bool on)
{
    if (on) {
        if (!s_scrollTimer)
            (void)InstallEventLoopTimer(GetCurrentEventLoop(), 0, kListWait, scroll_tick, nullptr,
                &s_scrollTimer); // without a timer the list only does not scroll by itself
        return;
    }
    if (s_scrollTimer) {
        (void)RemoveEventLoopTimer(s_scrollTimer); // the timer is forgotten either way
        s_scrollTimer = nullptr;
    }
}

// Follows the press; the item under the release, or -1.
SInt32 track_list_press(const ListPress& press, HIPoint start, SInt32 current)
{
    s_press = press;
    s_pressItem = current;
    // A full copy of the settings, from which a press that chooses nothing undoes its live
    // updates.
    const CurrentStyleSettings found = gCurrentStyleSettings;
    SInt32 shown = -1; // the item live updates last showed
    bool inside = false;
    auto hover = [&](HIPoint p) {
        const SInt32 item = press.itemAt(p);
        inside = item >= 0;
        if (!inside)
            return;
        s_pressItem = item;
        press.highlight(item);
        if (!GetPreferenceFlag10() || shown == item)
            return;
        // The first update replaces the item in use before the press, later ones the item shown
        // last: from 3 over 5 to 8 the calls are (3, 5) and (5, 8).
        press.apply(shown >= 0 ? shown : current, item);
        shown = item;
        RedrawWorkshopPreview(false);
    };
    // Done before the loop, so a click whose button is already up still chooses its item.
    hover(start);
    bool cancelled = false;
    if (StillDown()) {
        HIRect b {};
        HIViewGetBounds(press.view, &b);
        for (;;) {
            MouseTrackingResult result = 0;
            Point global {};
            // The timeout brings the loop round even when the mouse rests, so the scroll step is
            // worked out again as the list reaches its end.
            if (TrackMouseLocationWithOptions(nullptr, 0, kListWait, &global, nullptr, &result) != noErr)
                break;
            const HIPoint p = global_to_view(global, press.view);
            gAutoscrollStep = 0;
            if (p.y < b.origin.y && *press.originY > 0)
                gAutoscrollStep = -SInt32(press.rowHeight);
            else if (p.y >= b.origin.y + b.size.height && SInt32(*press.originY) < max_scroll(press))
                gAutoscrollStep = SInt32(press.rowHeight);
            set_autoscroll(gAutoscrollStep != 0);
            // Tested before the hover, so the point of a cancelled press is neither highlighted
            // nor applied.
            if (result == kMouseTrackingUserCancelled) {
                cancelled = true;
                break;
            }
            // Runs before the mouse-up test, so the release point decides whether an item is
            // chosen.
            hover(p);
            if (result == kMouseTrackingMouseUp)
                break;
        }
    }
    // The timer stops before s_press is cleared, since scroll_tick works from that record.
    set_autoscroll(false);
    gAutoscrollStep = 0;
    s_press = {};
    if (!cancelled && inside)
        return s_pressItem;
    // Without a live update the settings were not touched here, and there is nothing to put back.
    if (shown >= 0) {
        gCurrentStyleSettings = found;
        RedrawWorkshopPreview(false);
    }
    return -1;
}

constexpr SInt32 kFirstAlbumImage = 2000;
constexpr SInt32 kAlbumColumns = 5;

}

SInt32 gChosenListValue = 0;

// The height test is needed because ListCellAt doesn't know the view's height and would answer for
// rows scrolled out of sight. Blank cells after the end count as the last photo: with 12 photos,
// cell 14 gives 11.
SInt32 AlbumPhotoAt(const IPhotoListData* list, HIPoint p)
{
    if (!list || !list->view || list->photoCount == 0)
        return -1;
    HIRect b {};
    HIViewGetBounds(list->view, &b);
    if (p.y < b.origin.y || p.y >= b.origin.y + b.size.height)
        return -1;
    const HIPoint inside { p.x - b.origin.x, p.y - b.origin.y };
    const SInt32 cell = ListCellAt(
        inside, b.size.width / kAlbumColumns, list->rowHeight, list->originY, kAlbumColumns, b.size.width);
    return cell < 0 ? -1 : std::min<SInt32>(cell, SInt32(list->photoCount) - 1);
}

SInt32 TrackAlbumListDrag(IPhotoListData* list, EventRef event, SInt16 current)
{
    if (!list || !list->view || list->photoCount == 0)
        return -1;
    ListPress press = list_press(
        list->view, &list->originY, list->rowHeight, list->rowCount, SInt32(list->photoCount), kAlbumColumns);
    // The hooks are plain function pointers and can't capture `list`, so they go through
    // gIPhotoListData; `list` has to be that same record.
    press.itemAt = [](HIPoint p) { return AlbumPhotoAt(gIPhotoListData, p); };
    press.highlight = [](SInt32 photo) {
        gChosenListValue = kFirstAlbumImage + photo;
        if (gIPhotoListData && gIPhotoListData->selection != gChosenListValue) {
            gIPhotoListData->selection = gChosenListValue;
            HIViewSetNeedsDisplay(gIPhotoListData->view, true);
        }
    };
    press.apply = [](SInt32 previous, SInt32 photo) {
        ApplyFillTypeChoice(SInt16(kFirstAlbumImage + previous), SInt16(kFirstAlbumImage + photo));
    };
    // `current` may be an image number or a bare photo index: 2007 and 7 both start at photo 7.
    const SInt32 start = current >= kFirstAlbumImage ? current - kFirstAlbumImage : current;
    gChosenListValue = kFirstAlbumImage + start;
    const SInt32 photo = track_list_press(press, press_point(list->view, event), start);
    // With nothing chosen the list's selection is cleared, unlike the shader list, which goes back
    // to its former item.
    if (photo < 0) {
        list->selection = -1;
        HIViewSetNeedsDisplay(list->view, true);
        return -1;
    }
    return kFirstAlbumImage + photo;
}

// With cells 40 by 40, five columns, a view 200 wide and an offset of 80, the point 130, 50 is in
// column 3 and, at 130 down the list, in row 3: cell 18. A strip right of the last column counts
// as that column. The item count isn't known here, so callers must limit the result.
SInt32 ListCellAt(HIPoint p, float cellWidth, float rowHeight, float originY, UInt32 columns, float viewWidth)
{
    if (p.x < 0 || p.x >= viewWidth || cellWidth <= 0 || rowHeight <= 0 || columns == 0)
        return -1;
    const float y = p.y + originY;
    if (y < 0)
        return -1;
    const SInt32 column = std::min<SInt32>(SInt32(p.x / cellWidth), SInt32(columns) - 1);
    return SInt32(y / rowHeight) * SInt32(columns) + column;
}

// `index` goes where live tracking passes the previously shown image, and both numbers are cut to
// 16 bits.
void SetWorkshopElementImage(SInt32 index, SInt32 imageID)
{
    ApplyFillTypeChoice(SInt16(index), SInt16(imageID));
    // An album photo, once chosen, is copied into the document: the album number alone
    // names no image the document can draw or keep.
    if (imageID >= kFirstAlbumImage)
        ImportAlbumPhotoToActiveObject(imageID - kFirstAlbumImage);
    RefreshFillTypePopup(false);
}

void SetWorkshopElementShader(SInt32 index, SInt32 shader) { ApplyShaderChoice(index, shader); }

SInt32 TrackShaderListClick(ShaderListData* list, EventRef event, SInt32 current, SInt32)
{
    if (!list || !list->view || list->itemCount == 0)
        return -1;
    // A column count of 0 is taken as 1 for the highlight's steps; the hit test then finds no cell
    // at all.
    ListPress press = list_press(list->view, &list->originY, list->rowHeight, list->rowCount, SInt32(list->itemCount),
        SInt32(std::max<UInt32>(1, list->columnCount)));
    press.itemAt = [](HIPoint p) {
        const ShaderListData* l = gShaderListData;
        if (!l || !l->view)
            return SInt32(-1);
        HIRect b {};
        HIViewGetBounds(l->view, &b);
        if (p.y < b.origin.y || p.y >= b.origin.y + b.size.height)
            return SInt32(-1);
        const HIPoint inside { p.x - b.origin.x, p.y - b.origin.y };
        const SInt32 cell = ListCellAt(inside, l->cellWidth, l->rowHeight, l->originY, l->columnCount, b.size.width);
        return cell < 0 ? SInt32(-1) : std::min<SInt32>(cell, SInt32(l->itemCount) - 1);
    };
    press.highlight = [](SInt32 shader) {
        if (gShaderListData && gShaderListData->hitIndex != shader) {
            gShaderListData->hitIndex = shader;
            HIViewSetNeedsDisplay(gShaderListData->view, true);
        }
    };
    press.apply = [](SInt32 previous, SInt32 shader) { ApplyShaderChoice(previous, shader); };
    const SInt32 chosen = track_list_press(press, press_point(list->view, event), current);
    // The highlight may have moved during the press, so it returns to the item the caller passed
    // in.
    if (chosen < 0) {
        list->hitIndex = SInt32(current);
        HIViewSetNeedsDisplay(list->view, true);
    }
    return chosen;
}

namespace lv {

void reset_workshop_list_services()
{
    gCurrentShaderIndex = 0;
    gStyleLibraryChoice = 0;
    gCurrentLibraryStyle = 0;
    gChosenListValue = 0;
    set_autoscroll(false);
    s_press = {};
    s_pressItem = -1;
}

}

HIViewRef CreateFillImageListPane(WindowRef window, HIViewRef pane)
{
    (void)window; // the list finds its window through the pane
    HIViewRef list = nullptr;
    if (CreateImageListView(&list) != noErr || !list) {
        Str255 message;
        lv::set_pstring(message, " CreateListView failed");
        DebugStr(message);
        return nullptr;
    }
    if (pane) {
        HIRect bounds {};
        HIViewGetBounds(pane, &bounds);
        HIViewAddSubview(pane, list);
        // The list leaves the pane's top 15 units free: in a pane 200 by 215 it starts at 15 and
        // is 200 high. Without a pane it is returned with no parent and no frame set.
        const HIRect frame = HIRectMake(bounds.origin.x, bounds.origin.y + 15, bounds.size.width, bounds.size.height - 15);
        HIViewSetFrame(list, &frame);
    }
    HIViewSetVisible(list, true);
    return list;
}

void RebuildAlbumMenu(Boolean rebuild)
{
    MenuRef menu = gPopupMenus[kAlbumMenuSlot];
    if (!rebuild || !menu)
        return;
    // Every name after the fixed items goes, so that a rebuild never leaves one behind.
    constexpr UInt16 kFixedItems = 5;
    // Deleting from the end keeps the remaining item numbers valid: with eight items, 8, 7 and 6
    // go.
    for (UInt16 count = CountMenuItems(menu); count > kFixedItems; --count)
        DeleteMenuItem(menu, count);
    FillIPhotoAlbumMenu(menu);
}

void SetStaticTextToPictureName(SInt16 picture, ControlRef text)
{
    if (!text)
        return;
    Str255 name;
    // Set before the name is looked up, and left at 0 afterwards.
    gUseBuiltInImageNames = 0;
    GetLibraryImageName(picture, name);
    CFStringRef string = CFStringCreateWithPascalString(nullptr, name, kCFStringEncodingMacRoman);
    if (!string)
        return;
    // The tag takes the string reference itself, hence its address and the reference's size, not
    // the text's length.
    SetControlData(text, 0, kControlStaticTextCFStringTag, sizeof string, &string);
    CFRelease(string);
    HIViewSetNeedsDisplay(text, true);
}
