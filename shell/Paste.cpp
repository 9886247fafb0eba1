/*
 * Turns clipboard content into document objects. PasteFromScrap lists the object handles already
 * present, paste_from_sources works through the possible sources in a fixed order until one
 * decides the outcome, and finish_placing then sets the undo marks and the tool. The earlier list
 * is what tells new objects from old throughout, so it has to be taken before anything is added.
 * The functions that add objects clear the old selection first and point gSelectionRect at a new
 * object.
 */
#include "shell/Paste.h"

#include "cocoa/CocoaServices.h"
#include "documents/DocumentServices.h"
#include "export/ExportServices.h"
#include "model/ActiveObject.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ImageFills.h"
#include "model/ImageSeries.h"
#include "model/ObjectCreation.h"
#include "model/ObjectList.h"
#include "model/ObjectRegions.h"
#include "model/Undo.h"
#include "palettes/PaletteServices.h"
#include "platform/core/MacRoman.h"
#include "platform/media/RasterFiles.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGColor.h"
#include "platform/quartz/CGImage.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/Dialogs.h"
#include "postscript/PostScriptServices.h"
#include "render/RenderServices.h"
#include "shell/ClipboardPromises.h"
#include "shell/WindowTable.h"
#include "tools/ToolServices.h"
#include "foundation/QDStateSavers.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <string>

namespace {

// The largest image taken from the clipboard, on each side.
constexpr SInt32 kMaxImageSide = 8000;

// The picture import option that pictures become panels (a flag of the preferences, kept
// in host order like the rest of the record in memory).
bool pictures_become_panels() { return (lv::picture_preference_flags() & kPrefsPicturesBecomePanels) != 0; }

// An absent flavor, a size of zero and a failed read all come back as an empty string, so callers
// treat empty as nothing usable.
std::string flavor_bytes(ScrapRef scrap, ScrapFlavorType flavor)
{
    Size size = 0;
    if (GetScrapFlavorSize(scrap, flavor, &size) != noErr || size <= 0)
        return {};
    std::string bytes(std::size_t(size), '\0');
    if (GetScrapFlavorData(scrap, flavor, &size, bytes.data()) != noErr)
        return {};
    // The read writes its own count back into size, and the string follows that count rather than
    // the one first asked for.
    bytes.resize(std::size_t(size));
    return bytes;
}

// Asks for the flags alone, without fetching data. A flavor that is present can therefore still
// give no bytes later.
bool has_flavor(ScrapRef scrap, ScrapFlavorType flavor)
{
    ScrapFlavorFlags flags = 0;
    return GetScrapFlavorFlags(scrap, flavor, &flags) == noErr;
}

bool contains(const std::vector<ObjectRecHandle>& list, ObjectRecHandle h)
{
    return std::find(list.begin(), list.end(), h) != list.end();
}

// Collects handles, not copies, from the top object down. The result is good for identity tests
// while those objects exist.
std::vector<ObjectRecHandle> current_objects()
{
    std::vector<ObjectRecHandle> all;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        all.push_back(h);
    return all;
}

}

// Reads the objects into the current document and treats those not listed beforehand as new. When
// the read fails the old selection is already gone. A read that succeeds but adds nothing still
// answers true and leaves the current object alone.
bool lv::merge_clipboard_objects(const std::string& bytes, const Point* topLeft)
{
    const std::vector<ObjectRecHandle> before = current_objects();
    SelectAllObjects(false);
    if (lv::read_document_contents(bytes, true) != kReadSucceeded)
        return false;
    ObjectRecHandle first = nullptr;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
        // The selection is rebuilt here object by object: new ones become active, older ones
        // inactive.
        const bool fresh = !contains(before, h);
        (*h)->set_active(fresh);
        if (fresh) {
            RecalcObjectBounds(h);
            if (!first)
                first = h;
        }
    }
    if (first && topLeft) {
        // The new objects move together so that their bounds start at the point.
        Rect bounds = (*first)->rect;
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
            if (!contains(before, h))
                UnionRect(&bounds, &(*h)->rect, &bounds);
        // One shift serves the whole group, which keeps the objects' distances. With the joint
        // bounds at left 40, top 60 and a target of h 100, v 100, each new object moves 60 right
        // and 40 down.
        const SInt16 dh = SInt16(topLeft->h - bounds.left), dv = SInt16(topLeft->v - bounds.top);
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
            if (!contains(before, h)) {
                OffsetObject(h, dh, dv);
                // The move makes the earlier bounds stale, and the selection rectangle below is
                // read from them.
                RecalcObjectBounds(h);
            }
    }
    if (first) {
        // The topmost new object becomes the current one, and the selection rectangle is its own,
        // not that of the whole group.
        gCurObjectHandle = first;
        gSelectionRect = (*first)->totalImageRect;
    }
    return true;
}

namespace {

}

// Decodes the image, blends it onto white in an offscreen world and records that as a picture,
// which the caller then owns. Null means the bytes could not be decoded, a side was zero or too
// large, or the world or picture could not be made.
PicHandle lv::picture_from_image_bytes(const std::string& bytes, Point topLeft, bool atResolution)
{
    lv::RasterImage image;
    if (lv::read_raster_bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image) != noErr)
        return nullptr;
    const SInt32 w = SInt32(image.width), h = SInt32(image.height);
    // The limit also keeps the sides within the 16-bit fields of a Rect, to which they are
    // narrowed below.
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide)
        return nullptr;
    // The size in points: pixels at the image's resolution, at least one point.
    auto points = [&](SInt32 pixels, double dpi) {
        // 600 pixels at 300 dpi give 600 * 72 / 300 = 144 points. One pixel at 300 dpi would round
        // to 0 and is raised to 1. Without a usable resolution a pixel counts as a point.
        const double pts = atResolution && dpi > 0 ? pixels * 72.0 / dpi : double(pixels);
        return SInt16(std::clamp<long>(std::lround(pts), 1, kMaxImageSide));
    };
    const Rect bounds { 0, 0, SInt16(h), SInt16(w) };
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) != noErr || !world)
        return nullptr;
    // The image on white, as a picture shows it.
    PixMapHandle pm = GetGWorldPixMap(world);
    // Rows are stepped by the pixmap's own row length, since it may be padded beyond the image
    // width.
    const SInt32 rowWords = SInt32(GetPixRowBytes(pm) / 4);
    auto* rows = reinterpret_cast<UInt32*>(GetPixBaseAddr(pm));
    for (SInt32 y = 0; y < h; ++y)
        for (SInt32 x = 0; x < w; ++x) {
            const UInt32 p = image.pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)];
            const UInt32 a = p >> 24;
            // Mixes the channel with white by its alpha, and the 127 rounds to nearest. Black at
            // alpha 128 gives (0 + 255 * 127 + 127) / 255 = 127; alpha 255 keeps the channel and
            // alpha 0 gives 255.
            auto channel = [&](int shift) { return (((p >> shift) & 0xFF) * a + 255 * (255 - a) + 127) / 255; };
            rows[std::size_t(y) * std::size_t(rowWords) + std::size_t(x)]
                = 0xFF000000u | channel(16) << 16 | channel(8) << 8 | channel(0);
        }
    Rect frame { 0, 0, points(h, image.dpiY), points(w, image.dpiX) };
    OffsetRect(&frame, topLeft.h, topLeft.v);
    PicHandle picture = nullptr;
    {
        // Recorded in the image's own world: there need be no current port, and a picture
        // the caller's port is recording is left alone.
        StSaveGWorld saved(world);
        picture = OpenPicture(&frame);
        if (picture) {
            const BitMap* bits = GetPortBitMapForCopyBits(world);
            // The source is the size in pixels and the target the size in points, so any
            // difference between them becomes scaling inside the picture.
            CopyBits(bits, bits, &bounds, &frame, srcCopy, nullptr);
            ClosePicture();
        }
    }
    // Disposed after the inner block, so that the saver has finished with the world before it
    // goes.
    DisposeGWorld(world);
    return picture;
}

// Refuses bytes without the PNG signature, even if the raster reader could decode them. The
// picture is sized at one point per pixel.
PicHandle lv::picture_from_png(const std::string& png, Point topLeft)
{
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    // The count of 8 leaves out the literal's closing zero. A string shorter than that simply
    // compares unequal.
    if (png.compare(0, 8, kSignature, 8) != 0)
        return nullptr;
    return picture_from_image_bytes(png, topLeft, false);
}

// Takes over the picture: it is killed on each failing path and otherwise belongs to the new
// object, so the caller must not use or free it afterwards.
bool lv::place_picture_object(PicHandle picture)
{
    Rect frame {};
    // A picture that draws nothing (comments alone) is not worth an object.
    if (!picture || !QDGetPictureBounds(picture, &frame) || EmptyRect(&frame) || !ScanPicture(picture)) {
        if (picture)
            KillPicture(picture);
        return false;
    }
    SelectAllObjects(false);
    if (!NewObject(frame, kPictureObject, Handle(picture), true, 0)) {
        KillPicture(picture);
        return false;
    }
    ObjectRecHandle h = gTopObjectHandle;
    if (pictures_become_panels())
        ConvertPictureToPanel(h, true, false);
    RecomputePageViewRects();
    // The top handle is read again instead of using h, so the bounds are those of whatever object
    // is on top after a conversion to a panel.
    RecalcObjectBounds(gTopObjectHandle);
    gSelectionRect = (*gTopObjectHandle)->totalImageRect;
    return true;
}

// Line feeds become carriage returns and those at the end are dropped, so "Title\n\n" is placed as
// "Title". Text that is empty after this returns false before the selection is touched.
bool lv::place_text_object(const std::string& utf8, Point topLeft)
{
    std::u16string text = lv::utf8_to_utf16(utf8);
    std::replace(text.begin(), text.end(), u'\n', u'\r');
    while (!text.empty() && text.back() == u'\r')
        text.pop_back();
    if (text.empty())
        return false;
    SelectAllObjects(false);
    // A starting box 300 wide and 100 high: from 100, 100 it reaches 400 across and 200 down.
    Rect r { topLeft.v, topLeft.h, SInt16(topLeft.v + 100), SInt16(topLeft.h + 300) };
    if (!NewObject(r, kTextObject, nullptr, true, 0))
        return false;
    ObjectRecHandle h = gTopObjectHandle;
    lv::copy_library_style(h, gCurStyleIndex, false);
    lv::set_object_text(h, text);
    MarkObjectChanged(h, true);
    RecalcObjectBounds(h);
    gSelectionRect = (*h)->totalImageRect;
    return true;
}

namespace {

void show_unreadable()
{
    (void)RunModalAlertDialog(kClipboardUnreadableAlert); // the only answer is OK
}

// Nothing means that no source gave an object, Stopped that the user has already been told the
// clipboard is unreadable.
enum class Outcome { Pasted, Nothing, Stopped };

// Marks the objects a paste added (with their states) as the ones whose images follow.
void mark_pasted_objects(const std::vector<ObjectRecHandle>& before)
{
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
        const bool fresh = !contains(before, h);
        (*h)->set_tempFlag(fresh);
        // Alternate states are reached through the object's series and take the same mark as the
        // object that holds them.
        if (const auto& series = (*h)->alternateStatesH; series && *series)
            for (SInt16 i = 0; i < (*series)->stateCount(); ++i)
                if (ObjectRecHandle state = (*series)->states[i]; state && *state)
                    (*state)->set_tempFlag(fresh);
    }
}

}

// Call this after the objects were added, with the list taken before. The marks are set first
// because they show which objects' images are wanted.
void lv::bring_snapshot_images(SInt32 slot, const std::vector<ObjectRecHandle>& before, SInt16 lostMessage)
{
    mark_pasted_objects(before);
    SInt32 lost = 0;
    (void)MergeSnapshotPackageImages(slot, &lost); // what matters is what was lost
    if (lost > 0)
        ShowIndexedMessageAlert(lostMessage);
}

namespace {

// A source that is present but unreadable ends the search with an alert; it does not fall through
// to the next one. Own objects that cannot be merged are the exception, as the own picture is
// tried after them.
Outcome paste_from_sources(const std::vector<ObjectRecHandle>& before)
{
    ScrapRef scrap = nullptr;
    (void)GetCurrentScrap(&scrap); // never fails with a place to put it
    // Another program's clipboard has replaced the own copy: its package is no longer
    // wanted.
    if (scrap != gKnownScrap)
        DeleteSnapshotPackage(kClipboardSnapshotSlot);
    // The program's own last copy, while it is still what the clipboard holds.
    if (gClipboardPicture && scrap == gKnownScrap) {
        // A handle no larger than the bare Picture record has no drawing data behind it.
        if (GetHandleSize(Handle(gClipboardPicture)) <= Size(sizeof(Picture))) {
            show_unreadable();
            return Outcome::Stopped;
        }
        if (!lv::clipboard_objects().empty() && lv::merge_clipboard_objects(lv::clipboard_objects(), nullptr)) {
            lv::bring_snapshot_images(kClipboardSnapshotSlot, before, kClipboardImagesLeftBehindMessage);
            return Outcome::Pasted;
        }
        // place_picture_object consumes what it is given, so it gets a duplicate and the clipboard
        // picture stays for the next paste.
        Handle copy = Handle(gClipboardPicture);
        if (HandToHand(&copy) != noErr)
            return Outcome::Nothing;
        return lv::place_picture_object(PicHandle(copy)) ? Outcome::Pasted : Outcome::Nothing;
    }
    // The desktop's clipboard: another copy of the program's objects first.
    if (has_flavor(scrap, kOwnObjectsFlavor)) {
        const std::string bytes = flavor_bytes(scrap, kOwnObjectsFlavor);
        if (!bytes.empty() && lv::merge_clipboard_objects(bytes, nullptr))
            return Outcome::Pasted;
        show_unreadable();
        return Outcome::Stopped;
    }
    if (has_flavor(scrap, kPNGFlavor)) {
        PicHandle picture = lv::picture_from_png(flavor_bytes(scrap, kPNGFlavor), lv::kPastePlacement);
        if (!picture) {
            show_unreadable();
            return Outcome::Stopped;
        }
        return lv::place_picture_object(picture) ? Outcome::Pasted : Outcome::Nothing;
    }
    if (has_flavor(scrap, kUTF8Flavor))
        return lv::place_text_object(flavor_bytes(scrap, kUTF8Flavor), lv::kPastePlacement) ? Outcome::Pasted : Outcome::Nothing;
    return Outcome::Nothing;
}

}

// Undo is reset even when no document is open. A stopped paste returns without the final check of
// the series states, while one that found nothing still runs it.
void PasteFromScrap(Boolean selectResult)
{
    ResetUndo();
    if (!gCurDocControlBlock)
        return;
    if (WindowRef front = FrontNonFloatingWindow())
        InvalidateWindowContent(front);
    const std::vector<ObjectRecHandle> before = current_objects();
    const Outcome outcome = paste_from_sources(before);
    if (outcome == Outcome::Stopped)
        return;
    if (outcome == Outcome::Pasted)
        lv::finish_placing(before, selectResult);
    ValidateImageSeriesStates();
}

// Gives callers elsewhere the list that finish_placing expects as its before argument.
std::vector<ObjectRecHandle> lv::list_objects() { return current_objects(); }

void lv::finish_placing(const std::vector<ObjectRecHandle>& before, Boolean select)
{
    // Undo takes the placed objects away again; Redo brings them back.
    PrepareUndo(kUndoPaste, 0, 0, 0);
    // Each object is set one way or the other, which also clears marks left on older objects by an
    // earlier operation.
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        (*h)->set_undoApplies(!contains(before, h));
    const SInt32 previous = gCurrentTool;
    gCurrentTool = gEffectiveTool = gSelectedPaletteTool = kMoverTool;
    // Without select the undo marks and the tool still change, but the active object, the redraw
    // and the dirty flag are left alone.
    if (select) {
        SetActiveObject(gCurObjectHandle);
        InvalidateDocumentWindow(0);
        if (previous != kMoverTool)
            DrawToolPalette();
        gFileIsDirty = 1;
    }
}
