/*
 * Draws the style library as a grid of thumbnails and keeps the entry the user presses in
 * gStyleLibraryChoice. The factory fills a record and publishes it in gStyleListData;
 * list_view_event then gets that record with the callbacks for drawing, click, hit and
 * destruction. Drawing takes the entry count from the library again, lays out the grid and, for
 * each visible cell, draws the entry's PICT resource from the library's resource file, or its name
 * when there is none. ResizeStyleListView refits the surrounding views when the popup changes
 * size.
 */
#include "views/lists/StyleListView.h"

#include "documents/ui/StyleLibraryThumbnails.h"
#include "palettes/PaletteServices.h"
#include "platform/files/Resources.h"
#include "platform/fonts/QuartzText.h"
#include "platform/quartz/CGImage.h"
#include "platform/quartz/QDPicture.h"
#include "foundation/files/LibraryFiles.h"
#include "shell/window/MenuItemPreview.h"
#include "styles/ColorUsage.h"
#include "styles/StyleLibrary.h"
#include "styles/StyleRecord.h"
#include "views/lists/ListViewShape.h"
#include "views/framework/PlainHIObjectView.h"

#include <algorithm>
#include <string>

HIObjectClassRef gStyleListClass = nullptr;
StyleListData* gStyleListData = nullptr;
HIViewRef gStyleListView = nullptr;

namespace {

constexpr OSType kCountTag = FOUR_CHAR_CODE("SNST");
constexpr float kCellWidth = 82, kCellHeight = 80;
// The picture is larger than the cell on purpose of the layout in DrawStyleList: it is centred on
// the cell and clipped, so only its middle shows.
constexpr float kPictureWidth = 136, kPictureHeight = 116;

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

const PlainViewClass kClass { CFSTR("com.brellansoftware.HIStyleList"), "StyleListFactoryHandler", sizeof(StyleListData),
    StyleListFactoryHandler, StyleListEventHandler, kEvents, UInt32(std::size(kEvents)), &gStyleListClass, nullptr };

UInt32 library_entries() { return UInt32(lv::library_count()); }

// An entry the library has: a press below the last thumbnail chooses the last one.
SInt16 clamped_entry(SInt32 n)
{
    // An empty library is handled apart because std::clamp needs a low bound no greater than the
    // high one, and the high one would be -1. The 0 returned then names no existing entry.
    const SInt32 count = SInt32(library_entries());
    return SInt16(count == 0 ? 0 : std::clamp<SInt32>(n, 0, count - 1));
}

OSStatus click(void* record, EventRef event)
{
    // The press starts on the entry the hit test found under it.
    auto* data = static_cast<StyleListData*>(record);
    // A negative result leaves gStyleLibraryChoice as it was; it must be tested before clamping,
    // which would make it entry 0.
    const SInt16 chosen = TrackStyleLibraryClick(data, event, SInt16(data->hitIndex), false);
    // The tracking applied the style or loaded it into the workshop: pushing the
    // workshop's settings onto the active object here would overwrite that choice.
    if (chosen >= 0)
        gStyleLibraryChoice = clamped_entry(chosen);
    return noErr;
}

void hit(void* record)
{
    auto* data = static_cast<StyleListData*>(record);
    data->hitIndex = clamped_entry(data->hitIndex);
    gStyleListData = data;
    gStyleLibraryChoice = SInt16(data->hitIndex);
}

// A style without a thumbnail picture shows its name, so that the cell is not blank.
void draw_name(CGContextRef context, SInt32 entry, const CGRect& visible)
{
    StyleRecord style;
    if (!CopyStyleLibraryEntry(entry, &style))
        return;
    Str255 name {};
    // The first byte of a Pascal string is its length. A 40-byte name is cut to 31 here, and the
    // copy below takes just that many bytes after the length byte.
    name[0] = std::min<UInt8>(style.styleName[0], 31);
    std::copy(style.styleName + 1, style.styleName + 1 + name[0], name + 1);
    CFStringRef text = CFStringCreateWithPascalString(nullptr, name, kCFStringEncodingUTF8);
    if (!text)
        return;
    // CFStringGetLength counts UTF-16 units, so the buffer has exactly the room that
    // CFStringGetCharacters fills.
    std::u16string chars(std::size_t(CFStringGetLength(text)), u'\0');
    CFStringGetCharacters(text, CFRangeMake(0, CFIndex(chars.size())), reinterpret_cast<UniChar*>(chars.data()));
    CFRelease(text);
    CGContextSaveGState(context);
    CGContextClipToRect(context, visible);
    CGContextSetRGBFillColor(context, 0.2, 0.2, 0.2, 1);
    CGContextSelectFont(context, "Helvetica", 10, kCGEncodingMacRoman);
    // The text starts 2 points in and 4 points past the middle of the visible part: for a whole
    // cell, 72 points high, that is 36 + 4 = 40 from its origin. A longer name is cut off by the
    // clip.
    CGContextSetTextPosition(context, visible.origin.x + 2, visible.origin.y + visible.size.height * 0.5f + 4);
    lv::context_show_text(context, chars);
    CGContextRestoreGState(context);
}

void draw_thumbnail(CGContextRef context, SInt32 entry, const CGRect& picture, const CGRect& visible)
{
    // A style the library has no picture of yet is rendered once and its picture kept,
    // so that the list shows every style as it looks.
    if (gStyleLibraryRefNum >= 0)
        (void)RenderMissingStyleThumbnail(SInt16(entry), Rect { 0, 0, SInt16(kPictureHeight), SInt16(kPictureWidth) });
    // The lookup comes after the rendering above, so a picture made just now is found in the same
    // draw. With no library file open the id is 0 as well, and the name is drawn.
    const SInt32 id = gStyleLibraryRefNum < 0 ? 0 : GetLibraryStyleThumbnailID(entry, true);
    if (id == 0) {
        draw_name(context, entry, visible);
        return;
    }
    // Get1Resource searches only the current resource file, so the library's file is made current
    // for this one call. The previous file is restored before the null test, so that the early
    // return leaves it in place too.
    const ResFileRefNum previous = CurResFile();
    UseResFile(gStyleLibraryRefNum);
    Handle pict = Get1Resource(FOUR_CHAR_CODE("PICT"), ResID(id));
    UseResFile(previous);
    if (!pict) {
        draw_name(context, entry, visible);
        return;
    }
    // The provider reads the handle's bytes in place and has no release callback, so the block
    // must neither move nor go away while the provider or the picture exists. Hence the order
    // below: picture, provider, unlock, and the resource last.
    HLock(pict);
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, *pict, size_t(GetHandleSize(pict)), nullptr);
    if (QDPictRef qd = provider ? QDPictCreateWithProvider(provider) : nullptr) {
        CGContextSaveGState(context);
        CGContextClipToRect(context, visible);
        QDPictDrawToCGContext(context, picture, qd);
        CGContextRestoreGState(context);
        QDPictRelease(qd);
    }
    if (provider)
        CGDataProviderRelease(provider);
    HUnlock(pict);
    ReleaseResource(pict);
}

// A destroyed list leaves no record behind for the popup to reach.
void destroyed(void* record)
{
    // A newer list may already have replaced the globals; they are cleared only if they still
    // point to the record being destroyed.
    if (gStyleListData == record) {
        gStyleListData = nullptr;
        gStyleListView = nullptr;
    }
}

}

CFStringRef RegisterStyleListClass() { return register_plain_view_class(kClass); }

OSStatus StyleListFactoryHandler(EventHandlerCallRef, EventRef event, void*)
{
    const OSStatus err = plain_view_factory(kClass, event);
    // Only a construct event has a new record to fill; for other kinds, or an error, the helper's
    // result is the answer.
    if (err || GetEventKind(event) != kEventHIObjectConstruct)
        return err;
    StyleListData* data = nullptr;
    GetEventParameter(event, kEventParamHIObjectInstance, typeVoidPtr, nullptr, sizeof data, nullptr, &data);
    data->rowHeight = kCellHeight;
    data->cellWidth = kCellWidth;
    data->cellHeight = kCellHeight;
    data->itemCount = library_entries();
    // The record starts as one column with a row per entry; the first draw lays it out for the
    // view's real width.
    data->columnCount = 1;
    data->rowCount = data->itemCount;
    data->hitIndex = 4;
    gStyleListData = data;
    gStyleListView = data->view;
    set_list_control_id(data->view, FOUR_CHAR_CODE("ZQSL"), FOUR_CHAR_CODE("HICL"));
    return noErr;
}

OSStatus StyleListEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    static const ListBehaviour kBehaviour { kCountTag,
        [](CGContextRef c, const HIRect* b, void* r) { DrawStyleList(c, b, static_cast<StyleListData*>(r)); }, click,
        hit, destroyed };
    auto* data = static_cast<StyleListData*>(userData);
    return list_view_event(grid_shape_of(data), kBehaviour, data, callRef, event);
}

OSStatus StyleListCommandHandler(EventHandlerCallRef, EventRef event, void* userData)
{
    return list_count_command(event, static_cast<HIViewRef>(userData), kClass.classID, kCountTag);
}

OSStatus DrawStyleList(CGContextRef context, const HIRect* bounds, StyleListData* data)
{
    const ListShape shape = grid_shape_of(data);
    data->lineWidth = bounds->size.width;
    data->cellWidth = kCellWidth;
    data->cellHeight = kCellHeight;
    // Counting again at each draw, before the layout, lets styles added to or removed from the
    // library show without a new list.
    data->itemCount = library_entries();
    layout_grid(shape, data->lineWidth);
    draw_grid_cells(shape, context, *bounds, 0,
        [](CGContextRef c, UInt32 n, CGRect cell, void* b) {
            const HIRect& view = *static_cast<const HIRect*>(b);
            const CGRect inner = CGRectInset(cell, 4, 4);
            // The inner cell is 74 by 72, so the picture begins (136 - 74) / 2 = 31 points to its
            // left and (116 - 72) / 2 = 22 points above it.
            const CGRect picture = CGRectMake(inner.origin.x - (kPictureWidth - inner.size.width) / 2,
                inner.origin.y - (kPictureHeight - inner.size.height) / 2, kPictureWidth, kPictureHeight);
            // Cutting the cell to the view's bounds keeps a half-scrolled thumbnail inside the
            // list. A cell wholly outside gives an empty rectangle, and its picture is then
            // neither rendered nor loaded.
            const CGRect visible = CGRectIntersection(inner,
                CGRectMake(view.origin.x, view.origin.y, view.size.width, view.size.height));
            if (!CGRectIsEmpty(visible))
                draw_thumbnail(c, SInt32(n), picture, visible);
        },
        const_cast<HIRect*>(bounds));
    return noErr;
}

OSStatus CreateStyleListScrollView(HIViewRef* outView)
{
    // The class must be known before a view can be made from its ID, so registration comes first
    // on every creation.
    RegisterStyleListClass();
    return create_list_scroll_view(kClass.classID, false, outView);
}

HIViewRef CreateStyleListView(WindowRef window, HIViewRef parent)
{
    return create_list_in_window(window, parent, CreateStyleListScrollView, StyleListCommandHandler, 0);
}

void ResizeStyleListView(WindowRef window)
{
    // The count is refreshed even when the window or its content view is not found and the
    // function returns early.
    if (gStyleListData)
        gStyleListData->itemCount = library_entries();
    HIViewRef content = nullptr;
    if (!window || HIViewFindByID(HIViewGetRoot(window), kHIViewWindowContentID, &content) != noErr || !content)
        return;
    // The views are found by position: the pane must be the content view's first subview, and the
    // scroll view the pane's first.
    HIViewRef pane = HIViewGetFirstSubview(content);
    if (!pane)
        return;
    HIRect bounds {};
    HIViewGetBounds(content, &bounds);
    HIViewSetFrame(pane, &bounds);
    // The bounds are read again from the pane because the scroll view's frame is given in the
    // pane's own coordinates.
    HIViewGetBounds(pane, &bounds);
    if (HIViewRef scroll = HIViewGetFirstSubview(pane)) {
        // Leaves 10 points at the left, top and bottom and 32 at the right: a pane of 400 by 300
        // gives a scroll view of 358 by 280.
        const HIRect frame = HIRectMake(bounds.origin.x + 10, bounds.origin.y + 10, bounds.size.width - 42,
            bounds.size.height - 20);
        HIViewSetFrame(scroll, &frame);
    }
}

namespace lv {

void reset_style_list_globals()
{
    // Drops the pointers without releasing the view; the class reference and the chosen entry are
    // kept.
    gStyleListData = nullptr;
    gStyleListView = nullptr;
}

}
