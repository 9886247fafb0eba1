/*
 * Renders the document, or one object, into an offscreen world and turns the pixels into preview
 * resources, a PICT file, an EPS preview picture or a small thumbnail. The document paths mark the
 * objects for output, render, and then record the finished world as a picture. Preview resources
 * are written through an open resource fork that is current only during the writes. Returned
 * worlds and pictures belong to the caller, and null means that none was made.
 */
#include "documents/ExportPreviews.h"

#include "documents/DocumentContentsFile.h"
#include "foundation/geometry/RectFitting.h"
#include "foundation/QDStateSavers.h"
#include "foundation/files/ResourceReplacing.h"
#include "foundation/WorldPixels.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectBounds.h"
#include "model/ObjectList.h"
#include "platform/core/ByteOrder.h"
#include "platform/core/Time.h"
#include "platform/files/Resources.h"
#include "render/page/DocumentRendering.h"
#include "render/page/PageGeometry.h"
#include "model/PageViewState.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr Size kPictFileHeaderSize = 512;

Rect bounds_of(GWorldPtr world)
{
    Rect r {};
    GetPortBounds(world, &r);
    return r;
}

}

// Copies the world onto itself while a picture is open, so that the copy is recorded with its
// pixels and `mode`. The world can be disposed once this returns.
PicHandle lv::picture_of_world(GWorldPtr world, short mode)
{
    const Rect frame = bounds_of(world);
    StSaveGWorld saved;
    SetGWorld(world, nullptr);
    ClipRect(&frame);
    PicHandle picture = OpenPicture(&frame);
    if (!picture)
        return nullptr;
    const BitMap* bits = GetPortBitMapForCopyBits(world);
    CopyBits(bits, bits, &frame, &frame, mode, nullptr);
    ClosePicture();
    // The size word and the frame alone take 10 bytes, so a handle no longer than that holds no
    // drawing.
    if (GetHandleSize(picture) <= 10) {
        KillPicture(picture);
        return nullptr;
    }
    return picture;
}

namespace {

// The resource file stays current only for the writes; the previous one comes back.
class UseResourceFile {
public:
    explicit UseResourceFile(ResFileRefNum refNum)
        : m_previous(CurResFile())
    {
        UseResFile(refNum);
        // Resources are added to the current file, so the switch is checked: unless `refNum`
        // really became current, ok() is false and the caller must write nothing.
        m_ok = CurResFile() == refNum && ResError() == noErr;
    }
    ~UseResourceFile() { UseResFile(m_previous); }
    bool ok() const { return m_ok; }

private:
    ResFileRefNum m_previous;
    bool m_ok = false;
};

}

GWorldPtr MakeScaledGWorldCopy(GWorldPtr source, SInt16 maxWidth, SInt16 maxHeight)
{
    if (!source)
        return nullptr;
    const Rect from = bounds_of(source);
    // Rect lists top, left, bottom, right, hence the height before the width.
    const Rect box { 0, 0, maxHeight, maxWidth };
    Rect to {};
    FitRectProportionally(&from, &box, &to);
    if (EmptyRect(&to))
        return nullptr;
    GWorldPtr copy = nullptr;
    // The new world takes `to` as its bounds, so the same rectangle is the target of the copy,
    // wherever the fit placed it.
    if (NewGWorld(&copy, 32, &to, nullptr, nullptr, 0) != noErr || !copy)
        return nullptr;
    CopyBits(GetPortBitMapForCopyBits(source), GetPortBitMapForCopyBits(copy), &from, &to, ditherCopy, nullptr);
    return copy;
}

OSErr WritePnotPreview(ResFileRefNum refNum, GWorldPtr source, SInt16 maxWidth, SInt16 maxHeight)
{
    if (!source)
        return memFullErr;
    GWorldPtr preview = MakeScaledGWorldCopy(source, maxWidth, maxHeight);
    if (!preview) {
        // An empty source has nothing to preview and counts as success with nothing written; any
        // other missing copy is reported as memFullErr.
        const Rect from = bounds_of(source);
        return EmptyRect(&from) ? noErr : memFullErr;
    }
    PicHandle picture = lv::picture_of_world(preview, ditherCopy);
    DisposeGWorld(preview);
    if (!picture)
        return memFullErr;
    Handle note = NewHandleClear(14);
    if (!note) {
        KillPicture(picture);
        return memFullErr;
    }
    UInt32 now = 0;
    GetDateTime(&now);
    auto* p = reinterpret_cast<UInt8*>(*note);
    // The time goes at offset 0, the picture's type at 6 and its id at 10; the remaining bytes
    // stay zero from NewHandleClear.
    lv::store_be32(p, now);
    lv::store_be32(p + 6, FOUR_CHAR_CODE("PICT"));
    lv::store_be16(p + 10, UInt16(kPreviewPictureID));
    UseResourceFile file(refNum);
    if (!file.ok()) {
        KillPicture(picture);
        DisposeHandle(note);
        return resFNotFound;
    }
    // The picture is written before the note that refers to it, so a failure here leaves no new
    // note behind. The note has not been handed over at that point and is freed here.
    OSErr err = ReplaceResource(Handle(picture), kPreviewPictureID, FOUR_CHAR_CODE("PICT"), false, nullptr);
    if (err)
        DisposeHandle(note);
    else
        err = ReplaceResource(note, kPreviewNoteID, FOUR_CHAR_CODE("pnot"), false, nullptr);
    return err;
}

// A preview passed in is used as it is; without one the document is rendered. A document without
// objects returns noErr before `refNum` is even looked at.
OSErr WritePreviewResources(ResFileRefNum refNum, GWorldPtr preview, SInt32 renderOption)
{
    if (CountLiveObjects() == 0)
        return noErr;
    // Previews go into the file asked for or nowhere.
    if (refNum <= 0)
        return resFNotFound;
    if (preview)
        return WritePnotPreview(refNum, preview, kPreviewBoxSize, kPreviewBoxSize);
    (void)renderOption; // the document is rendered as it stands
    MarkObjectsForOutput(0, 0, true);
    GWorldPtr world = nullptr;
    SInt32 scale = 100;
    // Stands as the result when the rendering yields no world.
    OSErr err = memFullErr;
    if (RenderDocumentToPort(&world, nullptr, &scale, true, 32, false, false) && world) {
        err = WritePnotPreview(refNum, world, kPreviewBoxSize, kPreviewBoxSize);
        DisposeGWorld(world);
    }
    return err;
}

OSErr SetFileTypeWithResourceFork(const FSSpec* fileSpec, OSType creator, OSType fileType, GWorldPtr preview,
    SInt32 renderOption)
{
    if (!fileSpec)
        return paramErr;
    FSpCreateResFile(fileSpec, creator, fileType, 0);
    // dupFNErr means that a resource file is already there; it is opened and its preview replaced.
    const OSErr created = ResError();
    if (created != noErr && created != dupFNErr)
        return created;
    const ResFileRefNum fork = FSpOpenResFile(fileSpec, fsRdWrPerm);
    if (fork <= 0)
        return ResError() ? ResError() : OSErr(resFNotFound);
    OSErr err = WritePreviewResources(fork, preview, renderOption);
    CloseResFile(fork);
    // Type and creator are set after the fork is closed, and also when the preview failed; the
    // preview's error then takes precedence over one from setting them.
    FInfo info {};
    if (FSpGetFInfo(fileSpec, &info) == noErr) {
        info.fdType = fileType;
        info.fdCreator = creator;
        if (OSErr set = FSpSetFInfo(fileSpec, &info); set && !err)
            err = set;
    }
    return err;
}

OSErr WritePictViaBitmapContext(const std::string& path)
{
    MarkObjectsForOutput(0, 0, true);
    GWorldPtr world = nullptr;
    SInt32 scale = 100;
    if (!RenderDocumentToPort(&world, nullptr, &scale, true, 32, false, gExportWholePage != 0) || !world)
        return memFullErr;
    // The picture's frame starts at 0, 0 wherever the artwork lies on the page: the
    // pixels move to a world of their own size.
    std::vector<UInt32> words;
    std::size_t width = 0, height = 0;
    GWorldPtr placed = nullptr;
    // The steps stop at the first failure. `placed` is released separately below, as it may be set
    // even when `copied` is false.
    const bool copied = lv::world_words(world, words, width, height, false) && width > 0 && height > 0
        && lv::new_world_from_words(words.data(), width, height, &placed) == noErr && placed;
    DisposeGWorld(world);
    PicHandle picture = copied ? lv::picture_of_world(placed, ditherCopy) : nullptr;
    if (placed)
        DisposeGWorld(placed);
    if (!picture)
        return memFullErr;
    // The picture follows 512 zero bytes, so its size word lies at offset 512. A picture of 70000
    // bytes makes a file of 70512, and the word stores 70512 - 65536 = 4976.
    std::string file(std::size_t(kPictFileHeaderSize), '\0');
    file.append(reinterpret_cast<const char*>(*picture), std::size_t(GetHandleSize(picture)));
    KillPicture(picture);
    // The size word holds the file's length modulo 65536, header included.
    lv::store_be16(reinterpret_cast<UInt8*>(file.data()) + kPictFileHeaderSize, UInt16(file.size() & 0xFFFF));
    return lv::write_file_atomically(path, file);
}

PicHandle BuildEpsPreviewPicture()
{
    MarkObjectsForOutput(0, 0, true);
    GWorldPtr world = nullptr;
    GWorldPtr mask = nullptr;
    SInt32 scale = 100;
    if (!RenderDocumentToPort(&world, &mask, &scale, true, 32, false, false) || !world)
        return nullptr;
    // The picture clears the artwork's shape and paints the artwork into it: the mask's
    // set pixels are cleared (srcBic), then the colours added (srcOr).
    const Rect frame = bounds_of(world);
    PicHandle picture = nullptr;
    {
        // The inner block puts the caller's port back before the worlds are disposed, so that the
        // current port is never a disposed world.
        StSaveGWorld saved;
        SetGWorld(world, nullptr);
        ClipRect(&frame);
        picture = OpenPicture(&frame);
        if (picture) {
            // Without a mask only the srcOr pass is recorded, and nothing is cleared beneath the
            // artwork.
            if (mask)
                CopyBits(GetPortBitMapForCopyBits(mask), GetPortBitMapForCopyBits(world), &frame, &frame, srcBic, nullptr);
            CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(world), &frame, &frame, srcOr, nullptr);
            ClosePicture();
        }
    }
    if (mask)
        DisposeGWorld(mask);
    DisposeGWorld(world);
    if (picture && GetHandleSize(picture) <= 10) {
        KillPicture(picture);
        picture = nullptr;
    }
    return picture;
}

// Renders at the current zoom and then shrinks the result to the thumbnail box. For a group the
// marks on all objects are rewritten and stay that way afterwards.
GWorldPtr RenderObjectThumbnailForExport(ObjectRecHandle h)
{
    if (!h || !*h)
        return nullptr;
    StSaveGWorld saved;
    GWorldPtr world = nullptr;
    SInt32 scale = gZoomPercent;
    Boolean rendered = false;
    if ((*h)->type() == kGroupBeginMarker) {
        // The group's members alone are marked for output.
        for (ObjectRecHandle o = gTopObjectHandle; o && *o; o = lv::next_of(o))
            (*o)->set_marked(0);
        // A group runs from its begin marker backwards through prev_of. Begin, nested begin,
        // nested end, end gives depths 1, 2, 1, 0, so the walk stops at the group's own end
        // marker, which is marked too.
        SInt32 depth = 0;
        for (ObjectRecHandle o = h; o && *o; o = lv::prev_of(o)) {
            (*o)->set_marked(1);
            const unsigned kind = (*o)->type();
            depth += kind == kGroupBeginMarker ? 1 : kind == kGroupEndMarker ? -1 : 0;
            if (depth == 0)
                break;
        }
        const Rect r = (*h)->totalImageRect;
        rendered = RenderDocumentForImageExport(&world, nullptr, &r, &scale, false, 32, false, true);
    } else {
        // A single object is handed to the renderer directly, so no marks are changed here.
        rendered = RenderDocumentToCGContext(&world, nullptr, &scale, h, 32, false, true, true);
    }
    if (!rendered || !world)
        return nullptr;
    GWorldPtr thumbnail = MakeScaledGWorldCopy(world, kExportThumbnailSize, kExportThumbnailSize);
    DisposeGWorld(world);
    return thumbnail;
}
