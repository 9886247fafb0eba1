/*
 * Shows the photos of one library album as thumbnails in rows of five and makes a clicked photo
 * the workshop's image. The library is read once, on first need, into s_library; LoadIPhotoAlbum
 * then ties the chosen album to the current list's record, and photo lookups go through it.
 * Drawing, captions and pictures all start from such a lookup, so they cope with an unloaded album
 * by doing nothing. The shared list code handles scrolling and calls back to draw and to click,
 * while the hit test is done here because a row holds several photos.
 */
#include "views/lists/PhotoAlbumList.h"

#include "model/PaletteNotices.h"
#include "palettes/PaletteServices.h"
#include "platform/files/Files.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/media/RasterFiles.h"
#include "platform/quartz/CGImage.h"
#include "render/QuartzPrimitives.h"
#include "render/RectInterpolation.h"
#include "views/framework/ControlSupport.h"
#include "views/ImageFilePictures.h"
#include "views/lists/ListViewShape.h"
#include "views/framework/PlainHIObjectView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

// The record of the newest list, set by the factory and cleared when that list is destroyed. Album
// state lives in it, so without a list no photo can be looked up.
IPhotoListData* gIPhotoListData = nullptr;
HIObjectClassRef gIPhotoListClass = nullptr;
ControlRef gIPhotoCaptionControl = nullptr;
UInt8 gWorkshopImageFromPhotoLibrary = 0;
// Set by click to the chosen photo's image ID, counted from kFirstPhotoImageID, not to its place
// in the album.
SInt32 gCurrentPhotoLibraryImageID = 0;

namespace {

constexpr OSType kCountTag = FOUR_CHAR_CODE("SNPP");
constexpr float kRowHeight = 56;
// Photo n of the album has image ID 2000 + n. In the record's selection, values from here up mean
// a chosen photo.
constexpr SInt32 kFirstPhotoImageID = 2000;
constexpr std::size_t kThumbnailCacheSize = 256;

// What has been read from disk, shared by all lists of the run. The thumbs map owns its images.
struct Library {
    bool read = false;
    std::vector<lv::PhotoAlbum> albums;
    std::string database, thumbnails, pictures;
    // Decoded thumbnails by file, scaled to a cell.
    std::map<std::string, CGImageRef> thumbs;

    // Releases the cached images, stepping over the null entries that stand for files without a
    // usable picture. Pointers handed out by thumbnail_of end here too.
    void forget_thumbnails()
    {
        for (auto& [path, image] : thumbs)
            if (image)
                CGImageRelease(image);
        thumbs.clear();
    }
};
Library s_library;
IPhotoListClient s_client;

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
};

const PlainViewClass kClass { CFSTR("com.brellansoftware.HIIPhotoList"), "IPhotoListFactoryHandler",
    sizeof(IPhotoListData), IPhotoListFactoryHandler, IPhotoListEventHandler, kEvents, UInt32(std::size(kEvents)),
    &gIPhotoListClass, nullptr };

// The list scrolls over its rows of five.
ListShape shape_of(IPhotoListData* d)
{
    // The fields point into the record, so the shared code scrolls by writing there. The item
    // count is the number of rows, not of photos, which is why rowCount must be current before
    // this is used.
    ListShape s;
    s.view = d->view;
    s.originY = &d->originY;
    s.lineWidth = &d->lineWidth;
    s.rowHeight = &d->rowHeight;
    s.itemCount = &d->rowCount;
    return s;
}

void read_library()
{
    if (s_library.read)
        return;
    // Set before reading, so a library that turns out empty is not read again at every draw; only
    // set_photo_library_paths clears it.
    s_library.read = true;
    const std::string database = s_library.database.empty() ? lv::shotwell_database_path() : s_library.database;
    // The thumbnail folder follows the database: a given database brings its own folder, and the
    // default one brings the default folder.
    const std::string thumbs = s_library.database.empty() ? lv::shotwell_thumbnail_folder() : s_library.thumbnails;
    s_library.albums = lv::read_shotwell_albums(database, thumbs);
    // With no albums from the database, the pictures folder is read instead.
    if (s_library.albums.empty())
        s_library.albums = lv::read_pictures_folder(s_library.pictures.empty() ? lv::pictures_folder_path() : s_library.pictures);
}

// The pointer leads into s_library and holds until the albums are cleared; null for an index
// outside the album.
const lv::LibraryPhoto* photo_of(SInt32 n)
{
    // Loading comes first because it proves that the record exists and the album index is valid.
    // The sign is tested before the unsigned comparison.
    if (!LoadIPhotoAlbum() || n < 0 || UInt32(n) >= gIPhotoListData->photoCount)
        return nullptr;
    return &s_library.albums[gIPhotoListData->albumIndex].photos[std::size_t(n)];
}

// Rounds up: 10 photos take 2 rows, 12 take 3, and none take 0.
UInt32 rows_for(UInt32 photos) { return photos / 5 + (photos % 5 ? 1 : 0); }

CGImageRef image_of_file(const std::string& path)
{
    lv::RasterImage raster;
    // A file that cannot be read and one with no pixels are treated alike: no image.
    if (lv::read_raster_file(path, raster) != noErr || raster.width == 0 || raster.height == 0)
        return nullptr;
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, raster.pixels.data(), raster.pixels.size() * 4, nullptr);
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    CGImageRef image = CGImageCreate(raster.width, raster.height, 8, 32, raster.width * 4, space,
        kCGImageAlphaFirst | kCGBitmapByteOrder32Host, provider, nullptr, true, kCGRenderingIntentDefault);
    CGColorSpaceRelease(space);
    CGDataProviderRelease(provider);
    return image;
}

// The cache owns the result, so callers must not release it. They should use it before asking for
// another, since that may empty the cache.
CGImageRef thumbnail_of(const std::string& path)
{
    auto it = s_library.thumbs.find(path);
    if (it != s_library.thumbs.end())
        return it->second;
    // The whole cache is dropped when it is full, not just the oldest entry, and refills as cells
    // are drawn.
    if (s_library.thumbs.size() >= kThumbnailCacheSize)
        s_library.forget_thumbnails();
    CGImageRef full = image_of_file(path);
    CGImageRef thumb = nullptr;
    if (full) {
        // The longer side is brought down to 104 and small pictures are never enlarged. 416 by 208
        // has scale 0.25 and becomes 104 by 52; the floor of 1 below keeps a very thin picture
        // from losing a side.
        const double scale = std::min(1.0, 104.0 / double(std::max(CGImageGetWidth(full), CGImageGetHeight(full))));
        thumb = CreateScaledCGImage(full, std::max<size_t>(1, size_t(CGImageGetWidth(full) * scale)),
            std::max<size_t>(1, size_t(CGImageGetHeight(full) * scale)));
        CGImageRelease(full);
    }
    // A failure is stored as null as well, so a bad file is tried once and not at each draw.
    s_library.thumbs[path] = thumb;
    return thumb;
}

// The photo under a point of the view, limited to the album's photos.
SInt32 photo_at(IPhotoListData* d, HIPoint where)
{
    const HIRect b = view_bounds(d->view);
    // The scroll origin and the point are each cut to whole rows. With the origin at 112 and a
    // point 60 down, that is 2 + 1 = row 3.
    const SInt32 row = SInt32(std::trunc(d->originY / kRowHeight)) + SInt32(std::trunc((where.y - b.origin.y) / kRowHeight));
    const float pitch = b.size.width / 5;
    // A view 500 wide has cells of 100, so x 230 is column 2. The clamp takes in points at the
    // very edge, and a view without width gives column 0.
    const SInt32 column = pitch > 0 ? std::clamp(SInt32(std::trunc((where.x - b.origin.x) / pitch)), 0, 4) : 0;
    const SInt32 last = std::max<SInt32>(0, SInt32(d->photoCount) - 1);
    // Row 3 and column 2 give photo 17. A blank cell after the last photo gives the last photo,
    // and an empty album gives 0.
    return std::clamp(column + row * 5, 0, last);
}

OSStatus hit_test(IPhotoListData* d, EventRef event)
{
    HIPoint where {};
    if (GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where) != noErr
        || !rect_holds(view_bounds(d->view), where))
        return eventNotHandledErr;
    // This is the plain place in the album, starting at 0; click replaces it with an image ID once
    // a photo is chosen.
    d->selection = photo_at(d, where);
    const ControlPartCode part = kListViewRowPart;
    SetEventParameter(event, kEventParamControlPart, typeControlPartCode, sizeof part, &part);
    return noErr;
}

OSStatus click(void* record, EventRef event)
{
    auto* d = static_cast<IPhotoListData*>(record);
    // An empty album swallows the click without changing anything.
    if (d->photoCount < 1)
        return noErr;
    SInt32 chosen = 0;
    if (s_client.trackClick) {
        // The client answers with an image ID, as the other branch does, not with a place in the
        // album.
        chosen = s_client.trackClick(d, event, SInt16(d->selection));
    } else {
        // The click's point is global; the photo under it is chosen.
        HIPoint where {};
        GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where);
        Rect content {};
        GetWindowBounds(GetControlOwner(d->view), kWindowContentRgn, &content);
        where.x -= content.left;
        where.y -= content.top;
        HIViewConvertPoint(&where, nullptr, d->view);
        chosen = kFirstPhotoImageID + photo_at(d, where);
    }
    // Anything outside the album's IDs means no choice. With 12 photos only 2000 to 2011 pass.
    if (chosen < kFirstPhotoImageID || chosen >= kFirstPhotoImageID + SInt32(d->photoCount))
        return noErr;
    d->selection = chosen;
    gWorkshopImageFromPhotoLibrary = 1;
    gCurrentPhotoLibraryImageID = chosen;
    // Captions go by place in the album, so the ID offset is taken off again.
    UpdateIPhotoCaption(SInt16(chosen - kFirstPhotoImageID), gIPhotoCaptionControl);
    SetWorkshopElementImage(chosen - 1, chosen);
    RedrawWorkshopPreview(false);
    SendControlRedrawEvent(true);
    HIViewSetNeedsDisplay(d->view, true);
    return noErr;
}

void destroyed(void* record)
{
    // A newer list may already have published its own record, and that one must stay.
    if (gIPhotoListData == record)
        gIPhotoListData = nullptr;
}

}

void SetIPhotoListClient(const IPhotoListClient& client) { s_client = client; }

// Answers true when the current album has photos ready, reading the library if needed. It can be
// called freely, since a loaded album returns at once.
Boolean LoadIPhotoAlbum()
{
    IPhotoListData* d = gIPhotoListData;
    if (!d)
        return false;
    if (d->albumLoaded)
        return true;
    read_library();
    d->albumCount = SInt32(s_library.albums.size());
    // The index may be stale after the library's paths change, so it is checked against the albums
    // just read.
    if (d->albumIndex >= s_library.albums.size()) {
        d->photoCount = 0;
        return false;
    }
    d->photoCount = UInt32(s_library.albums[d->albumIndex].photos.size());
    // An empty album does not count as loaded, so callers get false and the check is made again
    // next time.
    d->albumLoaded = d->photoCount > 0;
    return d->albumLoaded;
}

// Switches the list to another album. An index past the end changes nothing; an empty album is
// selected but answers false.
Boolean SetIPhotoAlbumIndex(UInt32 index)
{
    IPhotoListData* d = gIPhotoListData;
    if (!d)
        return false;
    read_library();
    if (index >= s_library.albums.size())
        return false;
    d->albumIndex = index;
    // Must be cleared before the load below, which would otherwise return at once with the old
    // album's count.
    d->albumLoaded = 0;
    d->selection = 0;
    d->originY = 0;
    if (!LoadIPhotoAlbum())
        return false;
    d->rowCount = rows_for(d->photoCount);
    HIViewSetNeedsDisplay(d->view, true);
    return true;
}

PicHandle GetIPhotoPicture(SInt32 photoIndex)
{
    const lv::LibraryPhoto* photo = photo_of(photoIndex);
    if (!photo)
        return nullptr;
    FSSpec fsSpec {};
    if (lv::spec_from_path(photo->imagePath, &fsSpec) != noErr)
        return nullptr;
    return LoadImageFileAsPicture(&fsSpec, nullptr);
}

void GetIPhotoCaption(SInt32 photoIndex, Str255 caption)
{
    const lv::LibraryPhoto* photo = photo_of(photoIndex);
    if (!photo || !caption)
        return;
    // A Pascal string has one length byte, so at most 255 bytes of the caption fit. Without a
    // photo the buffer is left untouched, so callers should clear it first.
    const std::size_t length = std::min<std::size_t>(photo->caption.size(), 255);
    caption[0] = UInt8(length);
    std::memcpy(caption + 1, photo->caption.data(), length);
}

void UpdateIPhotoCaption(SInt16 photoIndex, ControlRef caption)
{
    if (!caption)
        return;
    // Starts with length 0, so an index without a photo produces an empty caption.
    Str255 text {};
    GetIPhotoCaption(photoIndex, text);
    // The bytes are read as UTF-8. If they do not form a string, the control keeps the text it
    // has.
    CFStringRef string = CFStringCreateWithBytes(nullptr, text + 1, text[0], kCFStringEncodingUTF8, false);
    if (!string)
        return;
    SetControlData(caption, 0, kControlStaticTextCFStringTag, sizeof string, &string);
    CFRelease(string);
    HIViewSetNeedsDisplay(caption, true);
}

void FillIPhotoAlbumMenu(MenuRef menu)
{
    if (!gIPhotoListData || !menu)
        return;
    read_library();
    // Items are added after whatever the menu already holds, in album order; a name that cannot be
    // converted gets no item.
    for (const lv::PhotoAlbum& album : s_library.albums) {
        CFStringRef name = CFStringCreateWithCString(nullptr, album.name.c_str(), kCFStringEncodingUTF8);
        if (!name)
            continue;
        AppendMenuItemTextWithCFString(menu, name, 0, 0, nullptr);
        CFRelease(name);
    }
}

CFStringRef RegisterIPhotoListClass() { return register_plain_view_class(kClass); }

OSStatus IPhotoListFactoryHandler(EventHandlerCallRef, EventRef event, void*)
{
    // One record for the run: a list made again takes up the album it showed.
    IPhotoListData* previous = gIPhotoListData;
    const OSStatus err = plain_view_factory(kClass, event);
    if (err || GetEventKind(event) != kEventHIObjectConstruct)
        return err;
    IPhotoListData* d = nullptr;
    GetEventParameter(event, kEventParamHIObjectInstance, typeVoidPtr, nullptr, sizeof d, nullptr, &d);
    // The album index has to be carried over before the load at the end, which picks the album by
    // it.
    if (previous && previous != d)
        d->albumIndex = previous->albumIndex;
    // Published before LoadIPhotoAlbum, which works on this global and not on d.
    gIPhotoListData = d;
    d->rowHeight = kRowHeight;
    d->shadowBlur = 2;
    d->shadowOffsetX = 3;
    d->shadowOffsetY = -3;
    d->rowCount = LoadIPhotoAlbum() ? rows_for(d->photoCount) : 0;
    set_list_control_id(d->view, FOUR_CHAR_CODE("ZQIL"), FOUR_CHAR_CODE("HIpV"));
    return noErr;
}

OSStatus IPhotoListEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    static const ListBehaviour kBehaviour { kCountTag,
        [](CGContextRef c, const HIRect* b, void* r) { DrawIPhotoList(c, b, static_cast<IPhotoListData*>(r)); }, click,
        nullptr, destroyed };
    auto* d = static_cast<IPhotoListData*>(userData);
    if (GetEventClass(event) == kEventClassControl && GetEventKind(event) == kEventControlHitTest)
        return hit_test(d, event);
    if (GetEventClass(event) == kEventClassControl && GetEventKind(event) == kEventControlDraw) {
        // Brought up to date before the shared code uses the row count. After the library paths
        // change, albumLoaded is 0 and the list draws empty until the album is loaded again.
        d->rowCount = d->albumLoaded ? rows_for(d->photoCount) : 0;
        if (!d->albumLoaded)
            d->photoCount = 0;
    }
    return list_view_event(shape_of(d), kBehaviour, d, callRef, event);
}

OSStatus IPhotoListCommandHandler(EventHandlerCallRef, EventRef event, void*)
{
    HICommand command {};
    GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr, &command);
    // No command is handled here, so each goes on to the next handler.
    return eventNotHandledErr;
}

OSStatus DrawIPhotoList(CGContextRef context, const HIRect* bounds, IPhotoListData* d)
{
    UInt32 first = 0, last = 0;
    float top = 0;
    list_visible_rows(shape_of(d), *bounds, &first, &last, &top);
    const CGRect view = CGRectMake(bounds->origin.x, bounds->origin.y, bounds->size.width, bounds->size.height);
    // Wraps to a huge number when the selection is below the first ID, so it is only used after
    // the selection test in the loop. ID 2007 gives 7, which is in row 1.
    const UInt32 chosen = UInt32(d->selection - kFirstPhotoImageID);
    for (UInt32 row = first; row <= last && row < d->rowCount; ++row, top += kRowHeight) {
        const CGRect rowRect = CGRectInset(CGRectMake(bounds->origin.x, top, bounds->size.width, kRowHeight), 2, 2);
        // A row outside the view is skipped, but the loop still moves top down for the next one.
        if (CGRectIsEmpty(CGRectIntersection(rowRect, view)))
            continue;
        CGContextSaveGState(context);
        CGContextClipToRect(context, view);
        // The chosen photo's caption was shown when it was chosen: drawing changes nothing.
        if (d->selection >= kFirstPhotoImageID && row == chosen / 5) {
            // DrawIPhotoThumbnail fills with this colour under each picture of the row.
            CGContextSetRGBFillColor(context, 1, 1, 1, 1);
        } else {
            CGContextSetRGBFillColor(context, 0, 0, 0, 1);
        }
        // The cells are a fifth of the width each, as the hit test counts them.
        const float pitch = bounds->size.width / 5;
        // All five cells are visited even in a short last row; places past the album's end draw
        // nothing.
        for (UInt32 k = 0; k < 5; ++k)
            DrawIPhotoThumbnail(context, CGRectInset(CGRectMake(bounds->origin.x + pitch * k, top, pitch, kRowHeight), 2, 2),
                SInt32(row * 5 + k));
        CGContextRestoreGState(context);
    }
    return noErr;
}

void DrawIPhotoThumbnail(CGContextRef context, CGRect cell, SInt32 photoIndex)
{
    const lv::LibraryPhoto* photo = photo_of(photoIndex);
    if (!photo)
        return;
    CGImageRef thumb = thumbnail_of(photo->thumbPath);
    if (!thumb)
        return;
    // Starts at the thumbnail's own size, with the height in the bottom field, and is then fitted
    // to the cell in proportion.
    Rect fitted { 0, 0, SInt16(CGImageGetHeight(thumb)), SInt16(CGImageGetWidth(thumb)) };
    const Rect frame = truncated_rect(cell);
    FitRectProportionallyInRect(&fitted, &frame);
    const CGRect r = CGRectMake(fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top);
    // The fill casts the shadow under the photo (y grows downwards in the view).
    CGContextSaveGState(context);
    // The record's vertical offset of -3 is turned to 3 here. The shadow is set inside a saved
    // state, so the picture drawn afterwards casts none of its own.
    CGContextSetShadow(context, CGSizeMake(gIPhotoListData->shadowOffsetX, -gIPhotoListData->shadowOffsetY),
        gIPhotoListData->shadowBlur);
    CGContextFillRect(context, r);
    CGContextRestoreGState(context);
    draw_image_upright(context, r, thumb);
    if (gIPhotoListData->selection == photoIndex + kFirstPhotoImageID) {
        CGContextSetRGBStrokeColor(context, 0.255, 0.55, 0.9, 1);
        // The frame's centre line is 4 outside the picture and it is 2 wide, so it keeps clear of
        // the picture by 3.
        CGContextStrokeRectWithWidth(context, CGRectInset(r, -4, -4), 2);
    }
}

OSStatus CreateIPhotoListScrollView(HIViewRef* outView)
{
    RegisterIPhotoListClass();
    return create_list_scroll_view(kClass.classID, false, outView);
}

HIViewRef CreateIPhotoListView(WindowRef window, HIViewRef parent)
{
    HIViewRef scroll = nullptr;
    // Both are checked because success alone does not promise a view.
    if (CreateIPhotoListScrollView(&scroll) != noErr || !scroll) {
        report_to_debugger(" CreateListView failed");
        return nullptr;
    }
    if (window) {
        static const EventTypeSpec kCommand { kEventClassCommand, kEventCommandProcess };
        InstallWindowEventHandler(window, IPhotoListCommandHandler, 1, &kCommand, scroll, nullptr);
    }
    // The caption stands above the photos, in the parent's own coordinates.
    HIRect frame {};
    HIViewGetBounds(parent, &frame);
    // Whole-number Rect for creating the control, top and left first; its frame is set again in
    // the parent's coordinates once it has been added.
    const Rect captionRect { SInt16(std::trunc(frame.origin.y)), SInt16(std::trunc(frame.origin.x)),
        SInt16(std::trunc(frame.origin.y) + 15), SInt16(std::trunc(frame.origin.x + frame.size.width)) };
    ControlRef caption = nullptr;
    if (CreateStaticTextControl(window, &captionRect, CFSTR("-- No Picture Selected --"), nullptr, &caption) == noErr) {
        // Kept so that click can change the text. If the control cannot be made, the list is still
        // added below the caption's strip.
        gIPhotoCaptionControl = caption;
        HIViewAddSubview(parent, caption);
        const HIRect captionFrame = HIRectMake(frame.origin.x, frame.origin.y, frame.size.width, 15);
        HIViewSetFrame(caption, &captionFrame);
    }
    HIViewAddSubview(parent, scroll);
    // The photos get what the 15-high caption leaves: a parent 300 high gives them 285.
    const HIRect scrollFrame = HIRectMake(frame.origin.x, frame.origin.y + 15, frame.size.width, frame.size.height - 15);
    HIViewSetFrame(scroll, &scrollFrame);
    return scroll;
}

namespace lv {

void set_photo_library_paths(const std::string& database, const std::string& thumbnails, const std::string& pictures)
{
    // Images are released before the albums go, and the cleared read flag makes the next lookup
    // read from the new places. The album index in the record is kept.
    s_library.forget_thumbnails();
    s_library.albums.clear();
    s_library.read = false;
    s_library.database = database;
    s_library.thumbnails = thumbnails;
    s_library.pictures = pictures;
    // The loaded count belonged to the albums just cleared; leaving this set would let lookups
    // index into an empty list.
    if (gIPhotoListData)
        gIPhotoListData->albumLoaded = 0;
}

std::string photo_image_path(SInt32 photoIndex)
{
    const LibraryPhoto* photo = photo_of(photoIndex);
    // Returns a copy, so it stays valid after the library is cleared.
    return photo ? photo->imagePath : std::string();
}

void reset_photo_album_list()
{
    // Done while the record is still published, so that its album is marked unloaded too.
    set_photo_library_paths("", "", "");
    gIPhotoListData = nullptr;
    gIPhotoCaptionControl = nullptr;
    gWorkshopImageFromPhotoLibrary = 0;
    gCurrentPhotoLibraryImageID = 0;
    s_client = {};
}

}
