/*
 * Draws QuickDraw pictures into offscreen worlds and can replace a picture by its own pixels. The
 * background renderer picks a picture from the current template and passes it to
 * RenderPictureToWorld, which polls for a cancel before and after drawing and disposes what it
 * made if it fails. On success the caller owns the worlds it receives. The other functions stand
 * alone: they fill in default file names, reset converted shape records, step controls, dim areas
 * and keep an arc extent above a minimum.
 */
#include "render/cache/PictureWorlds.h"

#include "foundation/files/FileReplies.h"
#include "foundation/strings/MessageStrings.h"
#include "foundation/QDStateSavers.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "platform/files/Resources.h"
#include "render/composite/MaskOperations.h"
#include "render/ObjectRendering.h"
#include "foundation/DeviceWorlds.h"
#include "foundation/ProgressState.h"
#include "render/page/BackgroundPicture.h"
#include "render/page/SelectionFeedbackState.h"
#include "styles/ColorSlots.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr SInt32 kProgressSteps = 700;
// The program's own picture background, which a template names by image id type 6.
// (The id 540 of the older resource numbering is the tool palette's shape strip here.)
constexpr SInt16 kDefaultBackgroundPictureID = 12540;
constexpr SInt32 kDefaultBackgroundIDType = 6;

// Tries the first flags and, if that yields no world, the second. RenderPictureToWorld uses this
// to ask for temporary memory before falling back to the application heap. Null means that both
// attempts failed.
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
    // Both outputs are cleared before the first check, so every false return leaves them null.
    // They are filled in only once the whole render has succeeded.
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
        // This scope ends before the cleanup below, so the caller's port is current again by the
        // time a world is disposed.
        StSaveGWorld saved;
        // The new world is not yet the current port here, so it can be disposed at once.
        if (!LockPixels(GetGWorldPixMap(made))) {
            DisposeGWorld(made);
            return false;
        }
        SetGWorld(made, nullptr);
        RGBColor back = background ? *background : RGBColor { 0xFFFF, 0xFFFF, 0xFFFF };
        RGBBackColor(&back);
        EraseRect(&frame);
        ClipRect(&frame);
        if (mask) {
            madeMask = new_world(8, frame, useTempMem | noNewDevice, noNewDevice, GetGreyRampTable());
            if (madeMask) {
                // The mask gets one even fill, black or white by gMaskStartsBlack; the picture is
                // not drawn into it.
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
        // If the mask failed the progress call is skipped, and a cancel here skips the drawing.
        if (ok && UpdateProgressBar(100, kProgressSteps)) {
            SetGWorld(made, nullptr);
            // The tinted background served the erase only. It is set back to white so that it does
            // not colourise the picture's pixels.
            BackColor(whiteColor);
            DrawPicture(picture, &frame);
            gRenderAborted = 0;
        }
    }
    // Asked again after drawing, so even a finished render can still be cancelled and thrown away.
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
    // A handle shorter than a Picture record cannot hold a frame, so its bounds are not read.
    if (GetHandleSize(Handle(picture)) >= Size(sizeof(Picture))) {
        Rect frame;
        QDGetPictureBounds(picture, &frame);
        // Moves the frame's corner to the origin without changing its size: (40, 10, 140, 210)
        // becomes (0, 0, 100, 200).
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
    // The world holds its own pixels by now, so the resource can go whether or not a world was
    // made.
    ReleaseResource(Handle(picture));
    return world;
}

// Draws the picture into one world, copies that to a second, then records the second world's
// pixels into a new picture. Until that recording exists *picture is untouched, so a failure
// leaves the caller with the original. The new picture's frame starts at (0, 0) even if the old
// one's did not.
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
        // Colours belong to a port, so the second world needs its own black on white.
        ForeColor(blackColor);
        BackColor(whiteColor);
        // The whole frame is copied (not only its top-left 128 x 128 pixels, which lost the
        // rest of any larger picture).
        CopyBits(GetPortBitMapForCopyBits(first), GetPortBitMapForCopyBits(second), &frame, &frame, srcCopy, nullptr);
        PicHandle fresh = OpenPicture(&frame);
        if (fresh) {
            // While a picture is open, CopyBits is recorded into it. Copying the world onto itself
            // captures the pixels without changing them.
            CopyBits(GetPortBitMapForCopyBits(second), GetPortBitMapForCopyBits(second), &frame, &frame, srcCopy, nullptr);
            ClosePicture();
            // KillPicture is for pictures held in memory, so the caller must not pass one that is
            // still a resource.
            KillPicture(*picture);
            *picture = fresh;
        }
    }
    DisposeGWorld(second);
    DisposeGWorld(first);
}

SInt32 DivideBy125(SInt32 value) { return value / 125; }

Boolean RenderDocumentBackgroundPicture(GWorldPtr* world, GWorldPtr* mask, SInt32, SInt16 depth)
{
    const DocTemplate& t = gCurDocTemplate;
    if (t.imageType != 2)
        return false;
    PicHandle picture = gBackgroundPicture;
    // The document's own picture wins. The default is loaded only when there is none and the
    // template names that id type.
    if (!picture && t.imageIDType == kDefaultBackgroundIDType)
        picture = GetPicture(kDefaultBackgroundPictureID);
    if (!picture || !*picture)
        return false;
    const RGBColor back = t.backColor;
    return RenderPictureToWorld(world, mask, picture, &back, depth);
}

void InitDefaultNameStrings()
{
    GetMessageString(3);
    for (FileReplyRec* reply : { &gFileReply, &gImportReply }) {
        // Byte 0 of a Pascal string is its length. A file name holds at most 63 characters, so a
        // message of 80 is cut to 63.
        const UInt8 length = std::min<UInt8>(gMessageString[0], 63);
        reply->sfFile.name[0] = length;
        std::memcpy(reply->sfFile.name + 1, gMessageString + 1, length);
    }
}

void ResetConvertedShapeOptions(Handle content, Boolean keepExtras, Boolean circle)
{
    if (!content || !*content || GetHandleSize(content) < Size(sizeof(TextObjectData)))
        return;
    // Points straight into a relocatable block, so nothing that may move memory can be called
    // while it is in use.
    auto* text = reinterpret_cast<TextObjectData*>(*content);
    text->shapeIndex = 0;
    for (DistortionRec* shape : { &text->shape, &text->docShape }) {
        shape->IsCircleRec = circle ? 1 : 0;
        shape->customized = 1;
        shape->set_linkTopAndBot(0);
        shape->set_linkLeftAndRight(0);
        shape->set_mirrorTopAndBot(0);
        shape->set_mirrorLeftAndRight(0);
    }
    if (!keepExtras) {
        text->letterSpacing = 0;
        text->wordSpacing = 0;
        text->lineSpacing = 0;
    }
}

void StepControlValue(SInt16 part, ControlRef control)
{
    SInt32 step = 0;
    switch (part) {
    case 20: step = -1; break;
    case 21: step = 1; break;
    case 22: step = -10; break;
    case 23: step = 10; break;
    default: return;
    }
    if (!control)
        return;
    // The maximum is raised to at least 1, because clamp needs its lower bound not to exceed its
    // upper. With value 5 and maximum 12, part 23 gives 15, kept to 12, and part 22 gives -5, kept
    // to 1.
    const SInt32 maximum = std::max<SInt32>(GetControlMaximum(control), 1);
    SetControlValue(control, SInt16(std::clamp<SInt32>(GetControlValue(control) + step, 1, maximum)));
}

void PaintGrayRect(Rect r)
{
    Pattern gray;
    PenPat(GetQDGlobalsGray(&gray));
    // patBic whitens the pixels under the pattern's black dots and leaves the others, which gives
    // the dimmed look.
    PenMode(patBic);
    PaintRect(&r);
    // Resets the pen to its defaults, not to the state the caller had.
    PenNormal();
}

void PaintThreeGrayBoxes()
{
    // The offsets are one box height apart, so the boxes touch: 120 to 144, 144 to 168 and 168 to
    // 192 below the top.
    for (SInt16 below : { 120, 144, 168 }) {
        const SInt16 top = SInt16(gWorkRect.top + below);
        PaintGrayRect(Rect { top, gWorkRect.left, SInt16(top + 24), SInt16(gWorkRect.left + 29) });
    }
}

void EnsureMinimumRelativeToSize(DistortionRec* envelope)
{
    if (!envelope || lv::kind_of(gCurObjectHandle) != kCirclePanelObject || gCurPanelShapeKind != 2)
        return;
    // A thickness of 1000 gives a minimum of 8, so an extent of 5 becomes 8 and one of 9 stays.
    // Below 125 the division gives 0, and only a negative extent is raised.
    const SInt32 least = DivideBy125(envelope->topPt2.v);
    if (envelope->topPt1.h < least)
        envelope->topPt1.h = SInt16(least);
}
