#include "render/output/ClipboardPicture.h"

#include "documents/DocumentServices.h"
#include "foundation/ScopedChange.h"
#include "foundation/ResetRegistry.h"
#include "foundation/strings/MessageStrings.h"
#include "foundation/QDStateSavers.h"
#include "foundation/strings/StringLists.h"
#include "model/CurrentObject.h"
#include "model/ImageSeries.h"
#include "model/ObjectAccess.h"
#include "model/ObjectBounds.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectList.h"
#include "model/ObjectPictureComments.h"
#include "model/ObjectRegions.h"
#include "model/ObjectWebLinks.h"
#include "model/TextObjectFonts.h"
#include "platform/core/ByteOrder.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/Dialogs.h"
#include "postscript/PostScriptServices.h"
#include "render/page/DocumentRendering.h"
#include "foundation/MessageAlert.h"
#include "render/page/OutputRenderState.h"
#include "render/ObjectRendering.h"
#include "render/page/PageGeometry.h"
#include "render/page/RenderScale.h"
#include "foundation/ProgressState.h"

#include <algorithm>
#include "documents/records/RecordServices.h"

PicHandle gClipboardPicture;
UInt8 gClipboardPictureIsOwn;
SInt32 gPictureOutputOption;

void lv::reset_clipboard_picture()
{
    if (gClipboardPicture)
        KillPicture(gClipboardPicture);
    gClipboardPicture = nullptr;
    gClipboardPictureIsOwn = 0;
    gPictureOutputOption = 0;
    DeleteSnapshotPackage(kClipboardSnapshotSlot);
}
const lv::RegisterReset g_reset_clipboard_picture("clipboard picture", 220, lv::reset_clipboard_picture);

namespace {

constexpr SInt16 kFontListComment = 0x4C56;
constexpr SInt16 kSeriesGroupListComment = 0x4C5C;
constexpr SInt16 kURLListComment = 0x4C5D;

// The font list of the selected texts travels big-endian: its count (offset 8) and
// length (offset 2) say whether and how much of it is written.
void emit_font_list()
{
    if (!gUsedFontTable)
        return;
    CollectUsedFonts(gUsedFontTable, true, true);
    const Size size = GetHandleSize(gUsedFontTable);
    if (size < 10)
        return;
    const UInt8* p = reinterpret_cast<const UInt8*>(*gUsedFontTable);
    const UInt16 count = UInt16((p[8] << 8) | p[9]);
    const UInt16 length = UInt16((p[2] << 8) | p[3]);
    if (count == 0)
        return;
    EmitPostScriptHandle(kFontListComment, std::min<SInt32>(length, SInt32(size)), gUsedFontTable);
}

}

void SetClipboardPicture(PicHandle picture)
{
    if (gClipboardPicture && gClipboardPicture != picture)
        KillPicture(gClipboardPicture);
    gClipboardPicture = picture;
}

void DisposeClipboardPicture()
{
    if (gClipboardPicture)
        KillPicture(gClipboardPicture);
    gClipboardPicture = nullptr;
    DeleteSnapshotPackage(kClipboardSnapshotSlot);
}

void MakeSelectionPicture(SInt16 mode)
{
    if (!ReserveMemoryForDocument()) {
        ShowIndexedMessageAlert(mode == 1 ? 93 : 94);
        return;
    }
    if (CountSelectedObjects() == 0)
        return;
    DisposeClipboardPicture();
    // The objects travel with their ids alone: the images they use go into a small
    // package of their own, from which Paste into another document brings them along. A
    // package that cannot be written leaves the copy without them, which Paste reports.
    // The scrap's promises are declared by the Edit commands once the picture is made.
    if (SelectionUsesCatalogImages(gCurDocControlBlock))
        (void)ResaveDocumentPackage(kClipboardSnapshotSlot);
    Rect frame {};
    UnionObjectBounds(&frame, false, false);
    Rect wide = { -32000, -32000, 32000, 32000 };
    RgnHandle savedClip = NewRgn();
    if (savedClip)
        GetClip(savedClip);
    ClipRect(&wide);
    PicHandle picture = OpenPicture(&frame);
    if (picture) {
        for (ObjectRecHandle h = GetLastObject(); h; h = lv::prev_of(h))
            if ((*h)->active())
                WriteObjectPictComments(h);
        emit_font_list();
        if (CountImageSeriesType3Objects() > 0 && CountImageSeriesObjects() > 0 && gImageSeriesGroupList)
            EmitPostScriptHandle(kSeriesGroupListComment, SInt32(GetHandleSize(gImageSeriesGroupList)), gImageSeriesGroupList);
        if (gObjectURLList)
            EmitPostScriptHandle(kURLListComment, SInt32(GetHandleSize(gObjectURLList)), gObjectURLList);
        ClosePicture();
        SetClipboardPicture(picture);
        gClipboardPictureIsOwn = 1;
    }
    if (savedClip) {
        SetClip(savedClip);
        DisposeRgn(savedClip);
    }
    if (mode == 1)
        ClearSelectedObjects(true);
}

SInt16 CopySelectionToScrap(PicHandle* picture, SInt32 optionA, SInt32 optionB, SInt32 scale, SInt32 optionC,
    Boolean allObjects, Boolean showProgress, SInt16 progressStart, SInt16 progressEnd, Boolean clearClipboard)
{
    Rect before {};
    UnionObjectBounds(&before, allObjects, false);
    MarkObjectsForOutput(0, 0, allObjects);
    if (clearClipboard)
        DisposeClipboardPicture();

    StSaveGWorld savedWorld;
    const SInt32 s = lv::limit_scale_for_dimension(scale, lv::largest_output_dimension(allObjects, false));
    const SInt32 savedZoom = gZoomPercent;
    const SInt32 range = SInt32(progressEnd) - progressStart;
    const Boolean selectedOnly = !allObjects;
    lv::GeometrySnapshot geometry;
    SInt16 result = 0;
    bool cancelled = false;
    {
        // The picture is drawn at the output scale in the output paint kind; both come back
        // before the caches are made again on the screen.
        const lv::ScopedChange scale(gRenderScalePercent, SInt16(std::clamp<SInt32>(s, 1, 32767)));
        gOutputRenderActive = 1;
        gPictureOutputOption = optionB;
        const lv::ScopedChange mode(gOutputMode, SInt16(3));
        geometry.take();
        Boolean rendered = SetDocumentRenderScale(s, progressStart, SInt16(progressStart + range * 35 / 100), selectedOnly, 1, 1, 1);
        gRenderScalePercent = 100;
        gOutputRenderActive = 0;
        gDocumentOutputActive = 1;

        if (gProgressShown) {
            SetProgressRange(progressStart + range * 35 / 100, progressStart + range * 70 / 100);
            cancelled = !rendered || CheckForUserCancel(true);
        }
        if (!cancelled) {
            result = MakePostScriptPicture(picture, optionA, optionB, s, optionC, allObjects);
            cancelled = CheckForUserCancel(true) != 0;
        }

        gDocumentOutputActive = 0;
        gRenderAborted = 0;
    }
    SetObjectsDirty(false, false);
    SetObjectsDirty(true, true);
    // The objects come back as they were before the caches are made again on the screen.
    geometry.restore();
    gZoomPercent = savedZoom;
    RecomputePageViewRects();
    DrawDocumentForOutput(true, SInt16(progressStart + range * 70 / 100), progressEnd, 0, selectedOnly);
    gPictureOutputOption = 0;
    // The alerts and the invalidation below draw into the window the command came from.
    savedWorld.Restore();

    if (showProgress) {
        ParamText(nullptr, nullptr, nullptr, nullptr);
        if (cancelled && picture && *picture)
            SetHandleSize(Handle(*picture), 10);
    }
    if (optionC && (!picture || !*picture || GetHandleSize(Handle(*picture)) <= 10))
        ShowIndexedMessageAlert(118);
    if (cancelled)
        result = 0;

    Rect after {};
    UnionObjectBounds(&after, allObjects, false);
    gObjectsBounds = after;
    Rect changed = before;
    if (EmptyRect(&changed))
        changed = after;
    else if (!EmptyRect(&after))
        UnionRect(&changed, &after, &changed);
    InsetRect(&changed, -5, -5);
    InvalidateDocumentRect(&changed);
    return result;
}
