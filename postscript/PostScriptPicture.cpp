/*
 * Records a picture holding the same artwork twice: as PostScript in picture comments and as a
 * bitmap. The objects are first drawn into an offscreen world, and recording then runs with that
 * world as the port. Probe strokes alternate with short PostScript blocks that measure where and
 * how large the picture is drawn; the objects' PostScript and a closing block follow. Each block
 * opens and closes the shared output stream itself, so the stream must be closed when one starts.
 */
#include "postscript/PostScriptPicture.h"

#include "model/DrawObjects.h"
#include "model/ObjectBounds.h"
#include "model/ObjectPictureComments.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "postscript/PostScriptOutputState.h"
#include "postscript/PostScriptPage.h"
#include "postscript/PostScriptStream.h"

#include <string>

UInt8 gClipboardPSWanted;

namespace {

// The picture is of all objects, not of the selection alone.
bool s_pictureOfAll = true;

enum : SInt16 {
    kDrawingBeginComment = 130,
    kDrawingEndComment = 131,
    kPostScriptBeginComment = 190,
    kPostScriptEndComment = 191,
};

// A stroke of no width at a corner: the PostScript after it reads the current point.
void probe(SInt16 h, SInt16 v)
{
    PenSize(0, 0);
    MoveTo(h, v);
    Line(0, 0);
    PenNormal();
}

// One block: the text in the stream's handle, sent between PostScriptBegin and End.
OSErr block(const std::string& text)
{
    // Failing here, before the begin comment, leaves no unpaired begin in the picture.
    if (OSErr err = OpenPSOutput(kPSHandleMode))
        return err;
    PicComment(kPostScriptBeginComment, 0, nullptr);
    OSErr err = lv::ps_write(text);
    if (err == noErr)
        EmitPostScriptHandle(kPostScriptHandleComment, gPSOutputStream.length, gPSOutputStream.handle);
    (void)RewindPSOutput(); // the block was delivered; an empty stream is closed below
    const OSErr closed = ClosePSOutput(false);
    PicComment(kPostScriptEndComment, 0, nullptr);
    return err != noErr ? err : closed;
}

}

OSErr WriteClipboardPostScriptComments(Point topLeft, Point bottomRight, SInt32 progressA, SInt32 progressB,
    SInt32 progressC)
{
    if (!gClipboardPSWanted)
        return noErr;
    const SInt16 left = topLeft.h, top = topLeft.v, right = bottomRight.h, bottom = bottomRight.v;
    // Probes stay outside the begin and end pair: a PostScript printer skips QuickDraw drawing
    // inside it, so the current point would not move.
    probe(left, top);
    // psb and pse are saved and made to do nothing while the artwork runs; the last block puts
    // them back.
    OSErr err = block("/mymatrix matrix currentmatrix bind def \r"
                      "userdict /md known{/DoAdjust true def}{/DoAdjust false def}ifelse \r"
                      "/mypsb /psb load def /mypse /pse load def \r"
                      "/psb {} store /pse {} store \r"
                      "currentpoint /picOriginY exch def /picOriginX exch def  \r");
    probe(right, top);
    if (err == noErr)
        err = block("currentpoint pop /newWidth exch picOriginX sub def \r");
    probe(left, bottom);
    // If a frame 100 wide is drawn with its probes 200 apart, newXScale is 200 / 100 = 2. The
    // divisors are not zero because MakePostScriptPicture turns away an empty frame.
    if (err == noErr)
        err = block("currentpoint /newHeight exch picOriginY sub def pop/newXScale newWidth "
            + std::to_string(right - left) + " div def \r/newYScale newHeight " + std::to_string(bottom - top)
            + " div def \r");
    // False can also mean that the user cancelled; with no file error set, that comes back as
    // ioErr.
    if (err == noErr && !WriteDocumentAsPostScript(!s_pictureOfAll, progressA, progressB, progressC))
        err = gRasterFileError != noErr ? gRasterFileError : OSErr(ioErr);
    if (err == noErr)
        err = block("/psb /mypsb load store \r/pse /mypse load store \r");
    return err;
}

SInt16 MakePostScriptPicture(PicHandle* picture, SInt32, SInt32, SInt32, SInt32, Boolean allObjects)
{
    if (!picture)
        return 0;
    *picture = nullptr;
    Rect frame {};
    UnionObjectBounds(&frame, allObjects, false);
    if (EmptyRect(&frame))
        return 0;
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 32, &frame, nullptr, nullptr, 0) != noErr || !world)
        return 0;
    CGrafPtr port;
    GDHandle device;
    GetGWorld(&port, &device);
    SetGWorld(world, nullptr);
    EraseRect(&frame);
    // Drawn before OpenPicture, so the picture records one bitmap copy and not these drawing
    // calls.
    DrawAllObjects(0, 0, world, nullptr, 0, false, true, nullptr, Point {}, 0, nullptr);
    const bool withPostScript = gPSForPicture != 0;
    s_pictureOfAll = allObjects;
    gClipboardPSWanted = 1;
    *picture = OpenPicture(&frame);
    bool ok = *picture != nullptr;
    if (ok) {
        ClipRect(&frame);
        PicComment(kDrawingBeginComment, 0, nullptr);
        if (withPostScript) {
            gPictureOrigin = { frame.top, frame.left };
            ok = WriteClipboardPostScriptComments({ frame.top, frame.left }, { frame.bottom, frame.right }, 0, 100, 100)
                == noErr;
            // A PostScript printer skips the bitmap inside this pair, so it does not cover the
            // artwork just sent.
            PicComment(kPostScriptBeginComment, 0, nullptr);
        }
        // The bitmap every reader draws: the world copied onto itself.
        ForeColor(blackColor);
        // CopyBits colorizes with the port's colors; black on white keeps the pixels unchanged.
        BackColor(whiteColor);
        CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(world), &frame, &frame, srcCopy, nullptr);
        if (withPostScript)
            PicComment(kPostScriptEndComment, 0, nullptr);
        PicComment(kDrawingEndComment, 0, nullptr);
        // Recording ends even after a failure, while the world is still the port; the world and a
        // failed picture are disposed of afterwards.
        ClosePicture();
    }
    SetGWorld(port, device);
    DisposeGWorld(world);
    if (!ok && *picture) {
        // A picture whose PostScript could not be written is not handed out half made.
        KillPicture(*picture);
        *picture = nullptr;
    }
    return *picture ? 1 : 0;
}
