/*
 * Turns the images of a GIF into picture objects, or into a picture handed back to the caller.
 * ImportGifFile opens the file and loops: the reader finds and decodes an image, lay_over puts it
 * on a canvas that lives for the whole import, and picture_of makes a picture of that canvas.
 * place turns the picture into an object, and later objects join the first as animation states.
 * The reader keeps one shared state, so its calls must run in this order and end with
 * CloseGifFile.
 */
#include "export/GifImport.h"

#include "documents/ExportPreviews.h"
#include "export/FrameTiming.h"
#include "export/GifReader.h"
#include "export/PictureImportOptions.h"
#include "foundation/QDStateSavers.h"
#include "foundation/WorldPixels.h"
#include "model/ActiveObject.h"
#include "model/CurrentObject.h"
#include "model/ImageFills.h"
#include "model/ObjectRegions.h"
#include "model/ObjectCreation.h"
#include "model/StateSeriesEditing.h"
#include "render/page/PageGeometry.h"
#include "render/SelectionServices.h"

#include <algorithm>
#include <vector>

namespace {

constexpr SInt16 kImportFailed = 128;
constexpr unsigned kAnimationSeries = 2;
// Transparent pixels are white, so that a picture drawn without its alpha shows the
// page's white where the file shows nothing.
constexpr UInt32 kClearWhite = 0x00FFFFFF;

// The full picture at this moment of the animation, as 0xAARRGGBB words.
struct Canvas {
    std::size_t width = 0, height = 0;
    std::vector<UInt32> words;
};

// Takes the high byte of each 16-bit component: red 0xFF00, green 0x8000 and blue 0 give
// 0xFFFF8000. A missing table, or an index above ctSize (the last valid index), gives opaque
// black.
UInt32 colour_of(CTabHandle table, UInt8 index)
{
    if (!table || !*table || index > (*table)->ctSize)
        return 0xFF000000;
    const RGBColor& c = (*table)->ctTable[index].rgb;
    return 0xFF000000 | UInt32(c.red >> 8) << 16 | UInt32(c.green >> 8) << 8 | UInt32(c.blue >> 8);
}

// Lays the decoded 8-bit image over the canvas at its place; the first image makes the
// canvas. Pixels of the transparent index leave what lies below.
void lay_over(Canvas& canvas, GWorldPtr world, CTabHandle table, bool transparent, UInt8 transparentIndex)
{
    PixMapHandle pm = GetGWorldPixMap(world);
    Rect bounds {};
    GetPortBounds(world, &bounds);
    const SInt32 width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    SInt16 left = 0, top = 0;
    GifImagePosition(&left, &top);
    // The first image sets the canvas size, and its own offset is dropped so that it starts at the
    // corner.
    if (canvas.words.empty()) {
        canvas.width = std::size_t(width);
        canvas.height = std::size_t(height);
        canvas.words.assign(canvas.width * canvas.height, kClearWhite);
        left = top = 0;
    }
    if (!LockPixels(pm))
        return;
    const UInt8* base = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm));
    const SInt32 rowBytes = SInt32(GetPixRowBytes(pm));
    for (SInt32 y = 0; y < height; ++y) {
        // Parts off the canvas are skipped: on a canvas 100 wide, an image 20 wide at left 90
        // gives only its columns 0 to 9.
        const SInt64 cy = SInt64(top) + y;
        if (cy < 0 || cy >= SInt64(canvas.height))
            continue;
        for (SInt32 x = 0; x < width; ++x) {
            const SInt64 cx = SInt64(left) + x;
            if (cx < 0 || cx >= SInt64(canvas.width))
                continue;
            const UInt8 index = base[SInt64(y) * rowBytes + x];
            if (transparent && index == transparentIndex)
                continue;
            canvas.words[std::size_t(cy) * canvas.width + std::size_t(cx)] = colour_of(table, index);
        }
    }
    UnlockPixels(pm);
}

// The world is only an intermediate step and is disposed of here; the caller owns the picture.
PicHandle picture_of(const Canvas& canvas)
{
    GWorldPtr world = nullptr;
    if (lv::new_world_from_words(canvas.words.data(), canvas.width, canvas.height, &world) != noErr || !world)
        return nullptr;
    PicHandle picture = lv::picture_of_world(world, srcCopy);
    DisposeGWorld(world);
    return picture;
}

// A new picture object of the picture, in front, active; a panel when the preferences say.
ObjectRecHandle place(PicHandle picture, bool transparent)
{
    Rect frame {};
    QDGetPictureBounds(picture, &frame);
    SelectAllObjects(false);
    // place takes over the picture: if no object can be made it is disposed of here, so the caller
    // must not do it again.
    if (!NewObject(frame, kPictureObject, Handle(picture), true, 0)) {
        KillPicture(picture);
        return nullptr;
    }
    ObjectRecHandle h = gTopObjectHandle;
    (*h)->set_makeTransparentPict(transparent);
    if (lv::picture_preference_flags() & kPrefsPicturesBecomePanels) {
        ConvertPictureToPanel(h, true, (gPictureImportOptions & kTransparentPictureBit) != 0);
        // Read again after the conversion, because the lines below must work on the object now in
        // front.
        h = gTopObjectHandle;
    }
    RecomputePageViewRects();
    RecalcObjectBounds(h);
    gSelectionRect = (*h)->totalImageRect;
    return h;
}

// The reader's status for one block: the import's own code.
SInt16 import_status(SInt16 status)
{
    switch (status) {
    case kGifNotOpened:
    case kGifNotAGif:
    case kGifNoLength:
    case kGifTableTooBig:
    case paramErr:
        return status;
    // A file that ends inside its colour table or before its first image (kGifTruncated) comes
    // here and gives 128.
    default:
        return kImportFailed;
    }
}

}

// colorTable is working space that the reader fills with the file's colours. A picture left in
// outPicture belongs to the caller. If a later image fails, the objects already placed stay, and
// the error is still returned.
SInt16 ImportGifFile(const FSSpec* fsSpec, CTabHandle colorTable, UInt8* outHasTransparency,
    UInt16* outTransparentIndex, PicHandle* outPicture, Boolean returnPictureOnly, Boolean askOptions)
{
    if (outHasTransparency)
        *outHasTransparency = 0;
    if (outTransparentIndex)
        *outTransparentIndex = 0;
    if (outPicture)
        *outPicture = nullptr;
    if (!fsSpec || !colorTable)
        return paramErr;
    StSaveGWorld saved;
    SInt16 error = OpenGifFile(fsSpec, colorTable);
    if (error) {
        // Opening can fail after the file itself was opened, so it is closed on this path too.
        CloseGifFile();
        return import_status(error);
    }
    Canvas canvas;
    ObjectRecHandle first = nullptr;
    UInt32 stateIndex = 1;
    for (;;) {
        // Clamped to 0x7FFF below before it becomes an SInt16: 40000 turns into 32767, not a
        // negative time.
        UInt16 delay = 0;
        const SInt16 next = NextGifImage(&delay);
        // A file that stops without its end marker counts as finished once an image has been laid
        // down; before that it is an error.
        if (next == kGifImageComplete || (next == kGifTruncated && !canvas.words.empty()))
            break;
        if (next) {
            error = import_status(next);
            break;
        }
        GWorldPtr world = nullptr;
        const SInt16 decoded = DecodeGifImage(colorTable, &world);
        // The world decides, not the status, because a truncated image can still come with the
        // rows decoded so far.
        if (!world) {
            error = kImportFailed;
            break;
        }
        const bool transparent = GifHasTransparency();
        if (outHasTransparency)
            *outHasTransparency = transparent;
        if (transparent && outTransparentIndex)
            *outTransparentIndex = GifTransparentIndex();
        lay_over(canvas, world, colorTable, transparent, GifTransparentIndex());
        DisposeGWorld(world);

        gPictureImportOptions = transparent ? (gPictureImportOptions | kTransparentPictureBit)
                                            : (gPictureImportOptions & ~kTransparentPictureBit);
        lv::set_import_option_field(&gPictureImportOptions, 2);
        if (askOptions && !first) {
            if (!RunPictureImportOptionsDialog(&gPictureImportOptions, true, false, true, false)) {
                error = kImportFailed;
                break;
            }
            lv::copy_convert_to_panel_preference(gPictureImportOptions);
        }
        // The question is asked once. When pictures are handed back, first stays null, so only
        // this line keeps the dialog from returning for the next image.
        askOptions = false;
        PicHandle picture = picture_of(canvas);
        if (!picture) {
            error = kImportFailed;
            break;
        }
        const SInt16 mode = lv::placement_mode(gPictureImportOptions);
        if (returnPictureOnly || mode == kHandBackPicture || mode == kHandBackPictureAtSize) {
            if (outPicture) {
                // A picture from an earlier image of this call is disposed of, so the caller
                // receives just the newest.
                if (*outPicture)
                    KillPicture(*outPicture);
                *outPicture = picture;
            } else {
                KillPicture(picture);
            }
            if (returnPictureOnly)
                break;
        } else if (ObjectRecHandle h = place(picture, transparent)) {
            (*h)->set_durationSliderVal(unsigned(SliderFromDuration(SInt16(std::min<UInt16>(delay, 0x7FFF)))));
            if (!first) {
                first = h;
            } else if (AddObjectAsAlternateState(h, first, kAnimationSeries, stateIndex)) {
                // Moves on only after success, so a refused object leaves no gap in the state
                // numbers.
                ++stateIndex;
            }
        } else {
            error = kImportFailed;
            break;
        }
        // A file that ended inside this image has nothing more to give.
        if (decoded == kGifTruncated)
            break;
    }
    CloseGifFile();
    if (first)
        SetActiveObject(first);
    return error;
}
