/*
 * Sends a draw object into the picture being recorded as a run of picture comments, and passes
 * PostScript handles to the printer or to the picture. The parts go out in a fixed order: record,
 * content, styled text, path, zoom, then the object's own picture closed by an end comment.
 * Records and paths are converted in copies, so the live object keeps its native form. A part that
 * cannot be had or does not fit one comment is left out, and the rest still follow.
 */
#include "model/ObjectPictureComments.h"

#include "documents/records/RecordServices.h"
#include "cocoa/text/CocoaTypes.h"
#include "foundation/StoredRecordFields.h"
#include "model/DrawObjects.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/ObjectRecordLayouts.h"
#include "platform/core/ByteOrder.h"
#include "platform/quickdraw/Quickdraw.h"
#include "foundation/OutputState.h"
#include "foundation/PostScriptCalls.h"
#include "model/PageViewState.h"

#include <cstring>

namespace {

// Writes the bytes as one comment through a temporary handle, padded to an even size.
void write_comment_bytes(SInt16 kind, const void* bytes, Size size)
{
    // The size goes to PicComment as a short. An odd 0x7FFD pads to 0x7FFE and still fits, while
    // 0x7FFF would pad to 0x8000 and turn negative.
    if (size <= 0 || size > 0x7FFE)
        return;
    Size padded = size + (size & 1);
    // The cleared block supplies the zero pad byte, since only `size` bytes are copied in.
    Handle h = NewHandleClear(padded);
    if (!h)
        return;
    std::memcpy(*h, bytes, std::size_t(size));
    PicComment(kind, short(padded), h);
    DisposeHandle(h);
}

// The comment of a handle's own bytes, with the padding rule applied to the handle.
void write_handle_comment(SInt16 kind, Handle h)
{
    if (!h || !*h)
        return;
    Size size = GetHandleSize(h);
    if (size <= 0 || size > 0x7FFE)
        return;
    Size padded = size;
    if (size & 1) {
        SetHandleSize(h, size + 1);
        if (MemError() != noErr)
            return;
        (*h)[size] = 0;
        padded = size + 1;
    }
    PicComment(kind, short(padded), h);
    // The handle belongs to the object, so it gets its own length back once the comment is
    // written.
    if (padded != size)
        SetHandleSize(h, size);
}

// Kinds 6 and 11 carry their content only for a subscribed picture (kind 11) or a frame
// sized as in the text editor (kind 6).
bool carries_content(ObjectRecHandle h)
{
    unsigned kind = lv::kind_of(h);
    if (!(*h)->dataHandle)
        return false;
    if (IsStyledKind(kind) || IsImageKind(kind))
        return true;
    UInt16 word0 = (*h)->word0;
    // The low byte of word0 must be the kind number, 0x0B or 6. A picture also needs both 0x800
    // and 0x400 set, so 0x0C0B passes and 0x040B does not; a frame needs only 0x400.
    return (kind == kPictureObject && (word0 & 0xCFF) == 0xC0B) || (kind == kFrameObject && (word0 & 0x4FF) == 0x406);
}

void write_object_record(ObjectRecHandle h)
{
    ObjectRec copy = **h;
    // The shared alternate-state values are folded into the copy, and an object without such
    // states sends a null handle field. Both must happen before the conversion to stored byte
    // order.
    if (HasAlternateStates(h))
        copy.alternateStateRecTop96Bits = (*copy.alternateStatesH)->top96Bits();
    else
        copy.alternateStatesH = {};
    ObjectRecCopyToDisk(&copy);
    write_comment_bytes(kObjectRecComment, &copy, sizeof copy);
}

void write_content(ObjectRecHandle h)
{
    unsigned kind = lv::kind_of(h);
    Handle content = (*h)->dataHandle;
    Size size = GetHandleSize(content);
    // The size test guards the fixed-size memcpy. A text block shorter than TextObjectData falls
    // through to the raw-bytes branch.
    if (IsTextKind(kind) && size >= Size(sizeof(TextObjectData))) {
        TextObjectData copy;
        std::memcpy(&copy, *content, sizeof copy);
        lv::ScrubRecordForStorage(lv::kTextObjectDataLayout, &copy);
        TextObjectDataToDisk(&copy);
        write_comment_bytes(kObjectContentComment, &copy, sizeof copy);
    } else if (IsPanelKind(kind) && size >= Size(sizeof(PanelObjectData))) {
        PanelObjectData copy;
        std::memcpy(&copy, *content, sizeof copy);
        lv::ScrubRecordForStorage(lv::kPanelObjectDataLayout, &copy);
        PanelObjectDataToDisk(&copy);
        write_comment_bytes(kObjectContentComment, &copy, sizeof copy);
    } else {
        // FIXME: picture, image and frame content have no stored layout yet; their bytes go
        // as they are.
        write_handle_comment(kObjectContentComment, content);
    }
    // The reference occupies bytes 16 to 19, hence the minimum of 20. It is read as a plain
    // number, so it is checked for a live handle before use.
    if ((kind == kFrameObject || kind == kPictureObject) && size >= 20) {
        UInt32 ref;
        std::memcpy(&ref, *content + 16, 4);
        Handle extra = Handle::from_ref(ref);
        if (extra && lv::is_live_handle(extra))
            write_handle_comment(kObjectExtraDataComment, extra);
    }
}

void write_styled_text(ObjectRecHandle h)
{
    // The flattened text is owned here and must be disposed of. Text above 0x7FFE bytes is dropped
    // by write_comment_bytes, so then only the other parts travel.
    Ptr rtfd = FlattenObjectTextToRTFD(h);
    if (!rtfd)
        return;
    Size size = GetPtrSize(rtfd);
    if (size > 0)
        write_comment_bytes(kObjectRTFDComment, rtfd, size);
    DisposePtr(rtfd);
}

void write_path(ObjectRecHandle h, SInt16 kind)
{
    Handle path = Handle((*h)->customPathHandle);
    if (!path || !*path)
        return;
    Size size = GetHandleSize(path);
    if (size <= 0)
        return;
    Handle copy = NewHandle(size);
    if (!copy)
        return;
    std::memcpy(*copy, *path, std::size_t(size));
    // A path whose count does not fit its size is not sent.
    if (PathToDisk(*copy, UInt32(size)) == noErr)
        write_handle_comment(kind, copy);
    DisposeHandle(copy);
}

void write_zoom()
{
    Handle zoom = NewHandle(4);
    if (!zoom)
        return;
    // Stored big-endian whatever the host order: 100 becomes the bytes 00 00 00 64.
    lv::store_be32(*zoom, UInt32(gZoomPercent));
    PicComment(kObjectZoomComment, 4, zoom);
    DisposeHandle(zoom);
}

}

SInt16 WriteObjectPictComments(ObjectRecHandle h)
{
    if (!h || !*h)
        return 1;
    unsigned kind = lv::kind_of(h);
    write_object_record(h);
    if (carries_content(h))
        write_content(h);
    if (IsTextKind(kind))
        write_styled_text(h);
    if (IsTextKind(kind))
        write_path(h, kTextPathComment);
    else if (IsPanelKind(kind))
        write_path(h, kPanelPathComment);
    write_zoom();
    // The end comment carries no data and follows only a picture that was really drawn.
    if (kind != kFrameObject && (*h)->thePicHandle) {
        DrawObjectPictureAtOrigin(h);
        PicComment(kObjectPictureEndComment, 0, nullptr);
    }
    return 1;
}

void EmitPostScriptHandle(SInt16 kind, SInt32 size, Handle postScript)
{
    bool padded = false;
    SInt32 n = size;
    // An odd `size` must be the handle's whole length, because the handle is set to size + 1 here
    // and back to `size` at the end. For size 5 the zero goes to index 5 and n becomes 6; if
    // growing fails, n stays 5.
    if (postScript && size > 0 && (size & 1)) {
        SetHandleSize(postScript, size + 1);
        if (MemError() == noErr) {
            (*postScript)[size] = 0;
            n = size + 1;
            padded = true;
        }
    }
    if (kind == kPostScriptHandleComment && gPrintSession && gPrintingInProgress && gPrinterAcceptsPostScript)
        PMSessionPostScriptHandle(gPrintSession, postScript);
    else if (n >= 0 && n <= 0x7FFE) // a comment's size is a 16-bit count
        PicComment(kind, short(n), postScript);
    if (padded)
        SetHandleSize(postScript, size);
}
