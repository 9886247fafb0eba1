// GIF89a files from an 8-bit indexed frame world: the header, the logical screen, the
// global colour table, one image or the frames of an animation, and the LZW-coded pixels.
// For an animation every later frame is cut to the rectangle that changed since the
// previous one. Only one GIF is written at a time: the encoder keeps its tables for the
// process.
#pragma once

#include "model/ObjectAccess.h"
#include "platform/core/MacTypes.h"
#include "platform/quickdraw/QDOffscreen.h"

class ZQArray;
class ZQImageArray;

using GifProgressProc = void (*)(SInt32 frameIndex, SInt32 frameCount);

// One per export; the exporter fills in the frame buffers and the palette.
struct GifWriterState {
    CGrafPtr sourcePort = nullptr; // where the artwork was drawn
    GWorldPtr maskWorld = nullptr;
    GWorldPtr frameWorld = nullptr; // 8-bit indexed, the buffer that is encoded
    PixMapHandle framePixMap = nullptr;
    UInt8* frameBase = nullptr;
    GWorldPtr previousWorld = nullptr; // the previous frame, for animations
    PixMapHandle previousPixMap = nullptr;
    UInt8* previousBase = nullptr;
    ZQArray* frameTimes = nullptr; // the animation timeline
    ZQImageArray* imageSource = nullptr; // ready-made frames, one per frame index
    GifProgressProc progressProc = nullptr;
    SInt32 rowBytes = 0; // shared by frameWorld and previousWorld
    SInt16 frameCount = 1;
    Handle sliceRecord = nullptr;
    SInt32 reserved = 0;
    SInt32 width = 0, height = 0;
    SInt32 colorCount = 0;
    // One 8-bit component per entry; entries past colorCount stay 0.
    SInt32 red[256] {}, green[256] {}, blue[256] {};
    SInt32 transparentIndex = -1;
    SInt32 interlace = 0;
    SInt32 codeSize = 2;
    SInt32 frameLeft = 0, frameTop = 0, frameWidth = 0, frameHeight = 0;
    Rect sourceRect {};
    // The loop count of the first image, which every later frame repeats: readers take
    // the count from whichever frame they meet it in.
    SInt32 loopCount = 0;
};

// The open data fork the encoder writes to, positioned at its start.
void SetGifOutputFile(SInt16 refNum);

// settingsObject (may be null): the object whose animation settings give the loop count
// of the file (its loop slider) and the first delay when the timeline gives none; without
// one the animation loops for ever.
OSErr WriteGifFile(GifWriterState* state, SInt32 width, SInt32 height, SInt32 interlace, SInt32 backgroundIndex,
    SInt32 transparentIndex, SInt32 bitsPerPixel, const SInt32* red, const SInt32* green, const SInt32* blue,
    ObjectRecHandle settingsObject, RgnHandle previousShapeRegion);
OSErr WriteGifImage(GifWriterState* state, SInt32 transparentIndex, SInt32 delay, SInt32 loopCount);
OSErr CompressGifImage(GifWriterState* state, SInt32 initialBits);
OSErr EmitGifCode(SInt32 code);
// The next palette index in GIF scan order, or -1 when every pixel is used.
SInt32 NextGifPixel(GifWriterState* state);
// Gives unchanged pixels the transparent index (when there is one) and answers the box
// that changed, in the source's coordinates; the previous frame becomes this one.
void FindChangedFrameRect(GifWriterState* state, Rect* outRect);
OSErr WriteGifAnimationFrames(GifWriterState* state, SInt32 width, SInt32 height, SInt32 transparentIndex,
    RgnHandle previousShapeRegion);

void SetGifFrameSources(GifWriterState* state, ZQArray* frameTimes, ZQImageArray* imageSource, GifProgressProc progressProc);
UInt8 GetGifFramePixel(const GifWriterState* state, SInt32 x, SInt32 y);
UInt8 GetGifPreviousPixel(const GifWriterState* state, SInt32 x, SInt32 y);

// The time of the animation frame being rendered, in hundredths of a second.
extern SInt32 gCurrentFrameTime;
