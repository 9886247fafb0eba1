// GIF export of a rendered graphics world: the picture reduced to an 8-bit palette (built
// from its colours when the caller gives none, sorted by brightness), the background
// index nearest the document's background colour, an optional transparent index for the
// pixels outside the artwork, and the file written through the GIF writer into a
// temporary file that replaces the destination only when it is complete.
#pragma once

#include "export/ExportServices.h"  // what other folders call here is declared there
#include "export/GifWriter.h"
#include "platform/files/Files.h"


// An animated GIF of ready-made frames (every one of the first frame's size) with one
// palette built from all of them. frameTimes holds each frame's start time and the end
// of the last one, in hundredths of a second. paramErr without frames or with too few
// times; the writer's or the file step's error (the old file is then unchanged).
// settingsObject (may be null): the animation whose loop slider gives the file's loop
// count; without one it loops for ever.
OSErr ExportAnimationAsGifFile(ZQImageArray* frames, ZQArray* frameTimes, const FSSpec* fsSpec,
    ObjectRecHandle settingsObject = nullptr);

// The GIF of sourceWorld, the body of both exports: with frame sources (frameCount above
// 1) an animation whose first frame is sourceWorld and whose later frames come from
// images at the times given.
OSErr RenderGifImage(GWorldPtr sourceWorld, GWorldPtr maskWorld, const FSSpec* fsSpec, CTabHandle colorTable,
    Boolean transparent, ZQArray* frameTimes, ZQImageArray* images, SInt16 frameCount,
    ObjectRecHandle settingsObject = nullptr);

// MakeITable with a resolution of 5, then CopyBits with the same arguments.
void CopyBitsWithFreshInverseTable(const BitMap* source, const BitMap* destination, const Rect* sourceRect,
    const Rect* destinationRect, SInt16 mode, RgnHandle mask);

// One palette of gGifColorCount colours for all the frames (each drawn into frame, which
// has their size), sorted by brightness; null when it cannot be made.
CTabHandle BuildFramesColorTable(ZQImageArray* frames, GWorldPtr frame);

// Reorders the entries' colours by descending brightness (red + green + blue; equal
// keys keep their order) and gives the table a new seed.
void SortColorTableByBrightness(CTabHandle colorTable);
