/*
 * Turns what the clipboard holds into new objects of the current document. PasteFromScrap notes
 * the object handles already in the list, paste_from_sources picks a source and passes its data to
 * the routine that builds objects, a picture or text from it, and finish_placing sets up undo,
 * tool and selection. The builders only report success; later steps recognise the new objects
 * because their handles are missing from the noted list, so that list must be taken before a
 * source is read. The current object and the selection rectangle travel in globals.
 */
#include "shell/menus/Paste.h"

#include "cocoa/CocoaServices.h"
#include "documents/DocumentContentsFile.h"
#include "documents/DocumentExport.h"
#include "documents/DocumentPackage.h"
#include "documents/DocumentServices.h"
#include "export/PictureImportOptions.h"
#include "foundation/AlertRequests.h"
#include "foundation/MessageAlert.h"
#include "model/ActiveObject.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ImageFills.h"
#include "model/ImageSeries.h"
#include "model/ObjectCreation.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/ObjectRegions.h"
#include "model/PaletteNotices.h"
#include "model/Undo.h"
#include "palettes/PaletteServices.h"
#include "platform/core/ImageLimits.h"
#include "platform/core/MacRoman.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGColor.h"
#include "platform/quartz/CGImage.h"
#include "platform/toolbox/Dialogs.h"
#include "postscript/PictureScan.h"
#include "render/RenderServices.h"
#include "render/output/ClipboardPicture.h"
#include "shell/events/ClipboardPromises.h"
#include "model/WindowTable.h"
#include "tools/ToolServices.h"
#include "foundation/ImagePictures.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <string>

namespace {

// The picture import option that pictures become panels (a flag of the preferences, kept
// in host order like the rest of the record in memory).
bool pictures_become_panels() { return (lv::picture_preference_flags() & kPrefsPicturesBecomePanels) != 0; }

// An absent flavor, an empty one and a failed read all come back as an empty string, which the
// callers treat as unreadable or as nothing to place.
std::string flavor_bytes(ScrapRef scrap, ScrapFlavorType flavor)
{
    Size size = 0;
    if (GetScrapFlavorSize(scrap, flavor, &size) != noErr || size <= 0)
        return {};
    std::string bytes(std::size_t(size), '\0');
    if (GetScrapFlavorData(scrap, flavor, &size, bytes.data()) != noErr)
        return {};
    // The call takes the buffer's capacity in size and writes the flavor's length back into it, so
    // the string follows the reported length.
    bytes.resize(std::size_t(size));
    return bytes;
}

// Asks for the flags alone, so the data is not copied. For objects and PNG images this lets
// paste_from_sources tell a flavor that is present but unreadable, which stops the paste, from an
// absent one, after which the next source is tried.
bool has_flavor(ScrapRef scrap, ScrapFlavorType flavor)
{
    ScrapFlavorFlags flags = 0;
    return GetScrapFlavorFlags(scrap, flavor, &flags) == noErr;
}

bool contains(const std::vector<ObjectRecHandle>& list, ObjectRecHandle h)
{
    return std::find(list.begin(), list.end(), h) != list.end();
}

std::vector<ObjectRecHandle> current_objects()
{
    std::vector<ObjectRecHandle> all;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        all.push_back(h);
    return all;
}

}

namespace {

// The old objects are deselected before the read, so that selection is gone even when the read
// fails. A read that adds no object still returns true, but skips the steps that set the current
// object and the selection rectangle.
bool merge_clipboard_objects(const std::string& bytes, const Point* topLeft)
{
    const std::vector<ObjectRecHandle> before = current_objects();
    SelectAllObjects(false);
    if (lv::read_document_contents(bytes, true) != kReadSucceeded)
        return false;
    ObjectRecHandle first = nullptr;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
        const bool fresh = !contains(before, h);
        (*h)->set_active(fresh);
        if (fresh) {
            // The bounds must be fresh here, because the move below measures the new objects by
            // their rect.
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
        // One offset for all the new objects keeps their spacing. If their union starts at left
        // 40, top 250 and the point is h 100, v 100, dh is 60 and dv is -150.
        const SInt16 dh = SInt16(topLeft->h - bounds.left), dv = SInt16(topLeft->v - bounds.top);
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
            if (!contains(before, h)) {
                OffsetObject(h, dh, dv);
                RecalcObjectBounds(h);
            }
    }
    if (first) {
        gCurObjectHandle = first;
        gSelectionRect = (*first)->totalImageRect;
    }
    return true;
}

const lv::InstallUpwardCall g_install_merge_clipboard_objects(lv::merge_clipboard_objects_call, merge_clipboard_objects);

}

PicHandle lv::picture_from_png(const std::string& png, Point topLeft, OSErr* why)
{
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    // Data shorter than eight bytes, the empty string included, also compares unequal. This return
    // leaves why untouched, so the noErr set by paste_from_sources stays and the user is told of
    // unreadable data, not of an oversized image.
    if (png.compare(0, 8, kSignature, 8) != 0)
        return nullptr;
    // The same limits as an imported or opened picture: the readers' own.
    return picture_from_image_bytes(png, topLeft, false, kMaxPictureSide, why);
}

namespace {

// Takes over the picture: on success the new object holds the handle, on failure it is disposed of
// here, so the caller must not use or free it afterwards.
bool place_picture_object(PicHandle picture)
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
    // The top object is read again instead of going through h, so these lines hold even if the
    // conversion to a panel put another handle there.
    RecalcObjectBounds(gTopObjectHandle);
    gSelectionRect = (*gTopObjectHandle)->totalImageRect;
    return true;
}

const lv::InstallUpwardCall g_install_place_picture_object(lv::place_picture_object_call, place_picture_object);

}

bool lv::place_text_object(const std::string& utf8, Point topLeft)
{
    std::u16string text = lv::utf8_to_utf16(utf8);
    std::replace(text.begin(), text.end(), u'\n', u'\r');
    // Returns at the end are dropped: "Title" followed by two line breaks becomes "Title". Text of
    // line breaks alone ends up empty and returns before the selection is touched.
    while (!text.empty() && text.back() == u'\r')
        text.pop_back();
    if (text.empty())
        return false;
    SelectAllObjects(false);
    // Rect lists top, left, bottom, right. At kPastePlacement this gives 100, 100, 200, 400, a
    // frame 300 wide and 100 high.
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

// Pasted leads to finish_placing. Nothing means no object was placed and no alert was shown here;
// the image series are still validated. Stopped means the user has already seen an alert, and
// PasteFromScrap returns at once.
enum class Outcome { Pasted, Nothing, Stopped };

// Marks the objects a paste added (with their states) as the ones whose images follow.
void mark_pasted_objects(const std::vector<ObjectRecHandle>& before)
{
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
        // The flag is written for old objects too, which clears marks left on them. The states of
        // an image series are reached through its own table, so each takes the mark of the object
        // that holds it.
        const bool fresh = !contains(before, h);
        (*h)->set_tempFlag(fresh);
        if (const auto& series = (*h)->alternateStatesH; series && *series)
            for (SInt16 i = 0; i < (*series)->stateCount(); ++i)
                if (ObjectRecHandle state = (*series)->states[i]; state && *state)
                    (*state)->set_tempFlag(fresh);
    }
}

}

namespace {

void bring_snapshot_images(SInt32 slot, const std::vector<ObjectRecHandle>& before, SInt16 lostMessage)
{
    // The marks must be set before the merge, which works on the marked objects. Lost images only
    // raise a message; the pasted objects stay.
    mark_pasted_objects(before);
    SInt32 lost = 0;
    (void)MergeSnapshotPackageImages(slot, &lost); // what matters is what was lost
    if (lost > 0)
        ShowIndexedMessageAlert(lostMessage);
}

const lv::InstallUpwardCall g_install_bring_snapshot_images(lv::bring_snapshot_images_call, bring_snapshot_images);

}

namespace {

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
        // A handle no larger than the bare Picture record has no drawing data after it, so there
        // is nothing to paste.
        if (GetHandleSize(Handle(gClipboardPicture)) <= Size(sizeof(Picture))) {
            show_unreadable();
            return Outcome::Stopped;
        }
        // Objects are preferred because they stay editable; the picture below serves when none
        // were kept or they cannot be merged.
        if (!lv::clipboard_objects().empty() && lv::merge_clipboard_objects(lv::clipboard_objects(), nullptr)) {
            lv::bring_snapshot_images(kClipboardSnapshotSlot, before, kClipboardImagesLeftBehindMessage);
            return Outcome::Pasted;
        }
        Handle copy = Handle(gClipboardPicture);
        // HandToHand replaces the handle in copy with a duplicate. place_picture_object keeps or
        // disposes of what it is given, so passing the duplicate leaves gClipboardPicture usable
        // for the next paste.
        if (HandToHand(&copy) != noErr)
            return Outcome::Nothing;
        return lv::place_picture_object(PicHandle(copy)) ? Outcome::Pasted : Outcome::Nothing;
    }
    // The desktop's clipboard: another copy of the program's objects first.
    if (has_flavor(scrap, kOwnObjectsFlavor)) {
        // Once this flavor is present it decides the outcome: unreadable objects stop the paste
        // and do not fall back to a PNG image or text.
        const std::string bytes = flavor_bytes(scrap, kOwnObjectsFlavor);
        if (!bytes.empty() && lv::merge_clipboard_objects(bytes, nullptr))
            return Outcome::Pasted;
        show_unreadable();
        return Outcome::Stopped;
    }
    if (has_flavor(scrap, kPNGFlavor)) {
        OSErr why = noErr;
        PicHandle picture = lv::picture_from_png(flavor_bytes(scrap, kPNGFlavor), lv::kPastePlacement, &why);
        if (!picture) {
            // A whole picture that is too large is no damage: it is told so, with the limits.
            if (why == lv::kImageTooLargeErr)
                ShowLocalizedAlert(why, lv::image_too_large_message().c_str());
            else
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

void PasteFromScrap(Boolean selectResult)
{
    // Earlier undo is dropped before anything else, even if there turns out to be no document or
    // nothing to paste.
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

namespace {

void finish_placing(const std::vector<ObjectRecHandle>& before, Boolean select)
{
    // Undo takes the placed objects away again; Redo brings them back.
    PrepareUndo(kUndoPaste, 0, 0, 0);
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        (*h)->set_undoApplies(!contains(before, h));
    // The mover becomes the tool whether or not the result is selected; the earlier tool is kept
    // only to skip redrawing a palette that already shows the mover.
    const SInt32 previous = gCurrentTool;
    gCurrentTool = gEffectiveTool = gSelectedPaletteTool = kMoverTool;
    if (select) {
        SetActiveObject(gCurObjectHandle);
        InvalidateDocumentWindow(0);
        if (previous != kMoverTool)
            DrawToolPalette();
        gFileIsDirty = 1;
    }
}

const lv::InstallUpwardCall g_install_finish_placing(lv::finish_placing_call, finish_placing);

}
