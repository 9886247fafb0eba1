/*
 * Draws the picture that belongs to a well's index and reports whether anything was drawn. Indexes
 * of series cells lead to the text's own images, in the document's catalogue or the image library,
 * or to a default series when the text has no image series; other indexes name a picture in the
 * fill library. Both ways end in draw_picture, which fits the picture into the margin-reduced
 * rectangle and turns it upright.
 */
#include "panels/wells/WellPictures.h"

#include "documents/ImageCatalog.h"
#include "foundation/QDStateSavers.h"
#include "foundation/files/LibraryFiles.h"
#include "model/CurrentDocument.h"
#include "model/ObjectAccess.h"
#include "model/ObjectRecords.h"
#include "platform/files/Resources.h"
#include "platform/quartz/QDPicture.h"
#include "render/LibraryPictures.h"
#include "render/RenderServices.h"
#include "styles/FillSeriesStyles.h"

#include <algorithm>

namespace {

// Series cells have the indexes 1000 to 1014.
constexpr SInt32 kFirstCell = 1000, kCells = 15;
constexpr SInt16 kPreviewPictureBase = 3000;
constexpr SInt16 kDefaultImageSeries = 4;

// Plays a picture into `rect` of the flipped context, fitted keeping its proportions.
bool draw_picture(CGContextRef context, Handle picture, CGRect rect)
{
    // Data shorter than the fixed picture header cannot be a picture and is turned away before it
    // is read.
    if (!picture || GetHandleSize(picture) < Size(sizeof(Picture)))
        return false;
    // The provider is given the handle's memory itself, not a copy, so the block must not move
    // while the picture is being made from it.
    HLock(picture);
    CGDataProviderRef provider =
        CGDataProviderCreateWithData(nullptr, *picture, std::size_t(GetHandleSize(picture)), nullptr);
    QDPictRef pict = QDPictCreateWithProvider(provider);
    CGDataProviderRelease(provider);
    HUnlock(picture);
    if (!pict)
        return false;
    const CGRect frame = QDPictGetBounds(pict);
    // Only the size of the picture's frame matters for the fit; it is then played from a zero
    // origin.
    const CGRect r = lv::fitted_picture_rect(rect, frame.size.width, frame.size.height);
    CGContextSaveGState(context);
    // The picture plays upright into a context whose y grows upwards.
    CGContextTranslateCTM(context, r.origin.x, r.origin.y + r.size.height);
    CGContextScaleCTM(context, 1, -1);
    const OSStatus err = QDPictDrawToCGContext(context, CGRectMake(0, 0, r.size.width, r.size.height), pict);
    CGContextRestoreGState(context);
    QDPictRelease(pict);
    return err == noErr;
}

bool draw_fill_library_picture(CGContextRef context, SInt16 id, CGRect rect)
{
    // A reference number of -1 means there is no fill library to read from.
    if (gLibraryRefNum6 == -1)
        return false;
    // Get1Resource looks in the current resource file alone, hence the switch to the library; the
    // saver puts the previous file back on leaving.
    StSaveResFile saved(gLibraryRefNum6);
    Handle picture = Get1Resource(FOUR_CHAR_CODE("PICT"), id);
    const bool drawn = draw_picture(context, picture, rect);
    if (picture)
        ReleaseResource(picture); // read for each drawing, never kept
    return drawn;
}

// The library picture id of cell i and whether it is of the application's list: from
// the text's image series, else from the fill library's first image series.
bool cell_library_image(const TextObjectData* text, SInt32 cell, SInt32* id, Boolean* library)
{
    // The text's cache holds cell 0 in slot 1. The flag bits run downwards: cell 0 tests 0x4000
    // and cell 14 tests 0x0001.
    if (text) {
        *id = text->fillSeriesCache[1 + cell];
        *library = (text->textFlags & (0x4000u >> cell)) != 0;
        return true;
    }
    if (gLibraryRefNum6 == -1)
        return false;
    StSaveResFile saved(gLibraryRefNum6);
    Handle series = Get1Resource(FOUR_CHAR_CODE("filS"), kDefaultImageSeries);
    if (!series)
        return false;
    bool found = false;
    // The record must be there in full before one of its entries is read.
    if (GetHandleSize(series) >= Size(sizeof(FillSeriesRecord))) {
        const FillSeriesEntry entry = reinterpret_cast<const FillSeriesRecord*>(*series)->entries[cell];
        *id = UInt8(entry.imageID & 0xFF);
        *library = (entry.flags & kFillSeriesAppImageFlag) != 0;
        found = true;
    }
    ReleaseResource(series);
    return found;
}

bool draw_cell_picture(CGContextRef context, SInt32 cell, CGRect rect, ObjectRecHandle target)
{
    const TextObjectData* text = target ? lv::text_data(target) : nullptr;
    const bool imageSeries =
        text && text->style.useFillSeriesSpec() && text->style.fillSeriesType >= 4 && text->style.fillSeriesType <= 6;
    // A text without an image series is treated like no text, so the cell shows the default series
    // instead of leftover keys.
    if (!imageSeries)
        text = nullptr;
    const UInt32 key = text ? text->fillSeriesImages[cell] : 0;
    PicHandle picture = nullptr;
    // The low word of the key, read as a signed number, picks the source: 2001 goes to the
    // document's catalogue, while 2000, 0 and low words from 0x8000 up go to the library list.
    if (SInt16(key & 0xFFFF) > 2000) {
        picture = gCurDocControlBlock ? GetCatalogImagePicture(gCurDocControlBlock, SInt32(key), 0) : nullptr;
    } else {
        SInt32 id = 0;
        Boolean library = false;
        SInt16 index = 0;
        SInt16 kind = 0;
        // Both steps must succeed: first the cell's image id, then its place in the list.
        // Otherwise picture stays null and draw_picture returns false.
        if (cell_library_image(text, cell, &id, &library) && FindImageListIndexByID(id, &index, library))
            picture = GetLibraryPicture(index, false, library, &kind, nullptr, nullptr);
    }
    const bool drawn = draw_picture(context, Handle(picture), rect);
    ReleaseLibraryPicture(picture);
    return drawn;
}

}

CGRect lv::fitted_picture_rect(CGRect rect, double width, double height)
{
    // Without a usable size there is no ratio to work out, and the rectangle comes back unchanged.
    if (width <= 0 || height <= 0 || rect.size.width <= 0 || rect.size.height <= 0)
        return rect;
    // A picture of 100 by 50 in a square of 40 scales by 0.4 to 40 by 20 and is centred 10 from
    // the top.
    const double scale = std::min(rect.size.width / width, rect.size.height / height);
    const double w = width * scale, h = height * scale;
    return CGRectMake(rect.origin.x + (rect.size.width - w) / 2, rect.origin.y + (rect.size.height - h) / 2, w, h);
}

Boolean DrawFillSeriesCellPreview(CGRect rect, SInt32 index, CGContextRef context, ObjectRecHandle text)
{
    if (!context)
        return false;
    // Six points of margin; a small well keeps most of its face for the picture.
    const CGFloat inset = std::min<CGFloat>(6.0, std::min(rect.size.width, rect.size.height) / 8);
    // A square well of 32 points loses 4 on each side and keeps 24; from 48 points on the margin
    // stays at 6.
    const CGRect inner = CGRectInset(rect, inset, inset);
    const SInt32 cell = index - kFirstCell;
    if (cell < 0 || cell >= kCells) {
        const SInt32 id = index + kPreviewPictureBase;
        // Index 12 draws picture 3012. The range is checked before the id is narrowed to 16 bits,
        // so a far-off index cannot wrap round to another picture.
        return id >= -32768 && id <= 32767 && draw_fill_library_picture(context, SInt16(id), inner);
    }
    return draw_cell_picture(context, cell, inner, text);
}
