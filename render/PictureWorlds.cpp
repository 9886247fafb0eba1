/*
 * Draws pictures into newly made offscreen worlds, or turns a picture into a recording of its own
 * pixels. The picture routines get their worlds from new_world, erase them, and then play the
 * picture into them. A world that is returned belongs to the caller; on failure the routines
 * dispose of what they made themselves.
 */
#include "render/PictureWorlds.h"

#include "foundation/QDStateSavers.h"
#include "platform/files/Resources.h"
#include "render/MaskOperations.h"
#include "render/ObjectRendering.h"
#include "shell/DeviceWorlds.h"
#include "shell/ProgressDialog.h"
#include "styles/ColorSlots.h"

namespace {

constexpr SInt32 kProgressSteps = 700;

// Tries the first set of flags, then the second, and returns null when both fail.
// RenderPictureToWorld uses this to ask for temporary memory first and do without it on the second
// try.
GWorldPtr new_world(SInt16 depth, const Rect& r, GWorldFlags first, GWorldFlags second, CTabHandle table = nullptr)
{
    GWorldPtr w = nullptr;
    if (NewGWorld(&w, depth, &r, table, nullptr, first) != noErr || !w)
        NewGWorld(&w, depth, &r, table, nullptr, second);
    return w;
}

}

Boolean RenderPictureToWorld(GWorldPtr* world, GWorldPtr* mask, PicHandle picture, const RGBColor* background,
    SInt16 depth)
{
    // Both results are cleared before any check, so a false return cannot leave an old pointer in
    // them.
    if (world)
        *world = nullptr;
    if (mask)
        *mask = nullptr;
    if (!picture || !*picture || !world)
        return false;
    Rect frame;
    QDGetPictureBounds(picture, &frame);
    GWorldPtr made = new_world(depth ? depth : gScreenDepth, frame, useTempMem, 0);
    GWorldPtr madeMask = nullptr;
    bool ok = made != nullptr;
    if (made) {
        StSaveGWorld saved;
        if (!LockPixels(GetGWorldPixMap(made))) {
            // The mask has not been made yet, so this world is all there is to dispose of.
            DisposeGWorld(made);
            return false;
        }
        SetGWorld(made, nullptr);
        RGBColor back = background ? *background : RGBColor { 0xFFFF, 0xFFFF, 0xFFFF };
        RGBBackColor(&back);
        EraseRect(&frame);
        ClipRect(&frame);
        if (mask) {
            // Only the request for temporary memory is dropped on the second try; the depth, grey
            // table and noNewDevice stay the same.
            madeMask = new_world(8, frame, useTempMem | noNewDevice, noNewDevice, GetGreyRampTable());
            if (madeMask) {
                SetGWorld(madeMask, nullptr);
                if (gMaskStartsBlack)
                    PaintRect(&frame);
                else
                    EraseRect(&frame);
                ClipRect(&frame);
            } else {
                ok = false; // a render without its mask is reported, not handed out
            }
        }
        if (ok && UpdateProgressBar(100, kProgressSteps)) {
            SetGWorld(made, nullptr);
            // The caller's background is meant for the erase alone. Left set, it could tint
            // one-bit images inside the picture, which QuickDraw colours with the port's colours.
            BackColor(whiteColor);
            DrawPicture(picture, &frame);
            gRenderAborted = 0;
        }
    }
    const bool cancelled = !UpdateProgressBar(600, kProgressSteps);
    if (!ok || cancelled) {
        if (madeMask)
            DisposeGWorld(madeMask);
        if (made)
            DisposeGWorld(made);
        return false;
    }
    *world = made;
    if (mask)
        *mask = madeMask;
    return true;
}

GWorldPtr LoadPictureIntoWorld(SInt16 pictureID)
{
    PicHandle picture = GetPicture(pictureID);
    if (!picture)
        return nullptr;
    GWorldPtr world = nullptr;
    // A handle smaller than a Picture record cannot hold the frame that is read next.
    if (GetHandleSize(Handle(picture)) >= Size(sizeof(Picture))) {
        Rect frame;
        QDGetPictureBounds(picture, &frame);
        // Moves the frame to the origin and keeps its size: left 10, top 20, right 210, bottom 120
        // becomes 0, 0, 200, 100.
        OffsetRect(&frame, SInt16(-frame.left), SInt16(-frame.top));
        world = EmptyRect(&frame) ? nullptr : new_world(32, frame, 0, 0);
        if (world) {
            StSaveGWorld saved(world);
            ForeColor(blackColor);
            BackColor(whiteColor);
            EraseRect(&frame);
            DrawPicture(picture, &frame);
        }
    }
    ReleaseResource(Handle(picture));
    return world;
}

// Renders into the first world, copies that to the second, and records a new picture from there.
// When a world or the new picture cannot be made, the caller's picture stays as it was. On success
// the old handle is killed, so no other copy of it may be used afterwards.
void RasterizePictureInPlace(PicHandle* picture)
{
    if (!picture || !*picture || !**picture)
        return;
    Rect frame;
    QDGetPictureBounds(*picture, &frame);
    OffsetRect(&frame, SInt16(-frame.left), SInt16(-frame.top));
    GWorldPtr first = new_world(32, frame, 0, 0);
    GWorldPtr second = first ? new_world(32, frame, 0, 0) : nullptr;
    if (!first || !second) {
        if (first)
            DisposeGWorld(first);
        return;
    }
    {
        StSaveGWorld saved(first);
        ForeColor(blackColor);
        BackColor(whiteColor);
        EraseRect(&frame);
        DrawPicture(*picture, &frame);
        SetGWorld(second, nullptr);
        ForeColor(blackColor);
        BackColor(whiteColor);
        // The whole frame is copied (not only its top-left 128 x 128 pixels, which lost the
        // rest of any larger picture).
        CopyBits(GetPortBitMapForCopyBits(first), GetPortBitMapForCopyBits(second), &frame, &frame, srcCopy, nullptr);
        PicHandle fresh = OpenPicture(&frame);
        if (fresh) {
            // Copying the world onto itself changes no pixels; it is done so that the open picture
            // records them.
            CopyBits(GetPortBitMapForCopyBits(second), GetPortBitMapForCopyBits(second), &frame, &frame, srcCopy, nullptr);
            ClosePicture();
            KillPicture(*picture);
            *picture = fresh;
        }
    }
    DisposeGWorld(second);
    DisposeGWorld(first);
}

SInt32 DivideBy125(SInt32 value) { return value / 125; }
