// The fill mask: the coverage of the inside of an object's outline, for the draw object's
// main fill and the shadow object's drop and block shadows. Same life and world
// conventions as the pen masks (styles/StrokeMask.h).
#pragma once

#include "platform/quickdraw/QDOffscreen.h"

class CDrawObject;

// Fills go through Quartz while set (initially 1); a build that carries a picture clears
// it for its own duration.
extern UInt8 gFillMaskUsesQuartz;
// The colour KeyColorSearchProc keeps as "no coverage" (initially white).
extern RGBColor gMaskKeyColor;

class CFillMask {
public:
    CFillMask() = default;
    ~CFillMask();
    CFillMask(const CFillMask&) = delete;
    CFillMask& operator=(const CFillMask&) = delete;

    // Stores the outline and worlds, clamps the factor into 1..4 and builds.
    virtual void Make(Handle outline, GWorldPtr targetWorld, GWorldPtr outputWorld, CDrawObject* drawObject,
        CDrawObject* sourceDrawObject, UInt8 hasOutline, PicHandle picture, UInt8 makeTransparentPict,
        SInt32 supersample, UInt8 widenByStroke, UInt8 blockSweep, UInt8 forceDitherReduction, UInt8 tileImage);
    // Always 0. Quartz fills (non-zero winding) unless a picture is given; the QuickDraw
    // path fills each subpath even-odd and unites the subpaths, sweeps block shadows
    // along the shadow offset and makes image masks from a picture's non-white pixels.
    virtual OSErr BuildMask(UInt8 hasOutline, PicHandle picture, UInt8 makeTransparentPict, UInt8 widenByStroke,
        UInt8 blockSweep, CDrawObject* drawObject, CDrawObject* sourceDrawObject);
    OSErr BuildMaskWithQuartz(UInt8 hasOutline, PicHandle picture, UInt8 makeTransparentPict, UInt8 widenByStroke,
        UInt8 blockSweep, CDrawObject* drawObject, CDrawObject* sourceDrawObject, const Rect* destination);

    // Made only by the source-copy mode; a caller that takes it sets the field to null.
    RgnHandle maskRegion = nullptr;

private:
    void paint_subpaths(GWorldPtr scratch, SInt16 dh, SInt16 dv);
    void sweep_block(const Rect& sweepRect, Fixed stepH, Fixed stepV, SInt32 totalH, SInt32 totalV);
    void draw_image_mask(PicHandle picture, CDrawObject* drawObject);

    Handle outline;
    GWorldPtr targetWorld = nullptr;
    GWorldPtr outputWorld = nullptr;
    SInt32 supersample = 1;
    UInt8 forceDitherReduction = 0;
    UInt8 tileImage = 0;
};

// The region of every pixel of a grey mask world that is not the key colour (any
// coverage), inverted on request; made when *region is null. The BitMapToRegion result.
OSErr MakeRegionFromMask(GWorldPtr greyWorld, RgnHandle* region, Boolean invert);
// Colour search: the key colour becomes white, any other black; false so that matching
// goes on with the replaced colour.
Boolean KeyColorSearchProc(RGBColor* rgb, long* position);

