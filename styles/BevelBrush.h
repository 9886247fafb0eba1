// The cone brush of bevels: stamped with a minimum at every pixel of an object's
// antialiased edge line into a 16-bit height field that starts all high (0xFFFF), it
// leaves each sample at the cone value of the nearest edge pixel, a linear function of
// the distance clipped at the brush radius.
//
// The brush world holds 16 frames side by side, frame k raised by k sixteenths of the
// height step of one pixel, so that an edge pixel of coverage c (1..15) is stamped with
// frame 15 − c. After construction frame 0 spans 0x8000 (centre) to 0xFFFF.
#pragma once

#include "platform/quickdraw/QDOffscreen.h"

#pragma pack(push, 2)
struct BevelBrush {
    Rect frameRect;       // (0, 0, 2R, 2R), right and bottom rounded up to multiples of 4
    Rect worldRect;       // frameRect widened to 16 frames
    SInt32 frameHeight;
    SInt32 frameWidth;
    SInt32 radius;
    SInt32 diameter;
    SInt32 rampPercent;   // share of the radius that slopes; the rest is a flat bottom
    SInt32 innerOffset;   // always 0
    Point profileCurve[4];
    GrafPtr savedPort;
    SInt32 brushRowBytes;
    SInt32 brushPitch;    // samples per brush row
    UInt16* brushPixels;  // null unless locked
    GWorldPtr brushWorld;
    PixMapHandle brushPixMap;
    SInt32 destRowBytes;
    SInt32 destPitch;
    UInt16* destPixels;
    Rect destRect;
};
#pragma pack(pop)

// Sets the brush up for a height field at `destPixels` (its row bytes and bounds) and
// builds its world; the world stays null (and stamping changes nothing) when it cannot
// be made.
void InitBevelBrush(BevelBrush* brush, SInt32 radius, SInt32 rampPercent, CTabHandle table, UInt16* destPixels,
    SInt32 destRowBytes, const Rect* destRect);
// Rebuilds the world for a new radius and ramp; the destination stays.
void ResetBevelBrush(BevelBrush* brush, SInt32 radius, SInt32 rampPercent, CTabHandle table);
void BuildBevelBrushWorld(BevelBrush* brush, CTabHandle table);
// Draws the cone into the locked world: rings from the rim (0xFFFF) down the slope and a
// flat bottom, gaps filled, 16 raised frames, a light Gaussian blur and normalisation of
// frame 0 onto 0x8000..0xFFFF.
void BuildBevelBrushProfile(BevelBrush* brush);
Boolean LockBevelBrush(BevelBrush* brush);
void UnlockBevelBrush(BevelBrush* brush);
void DisposeBevelBrushWorld(BevelBrush* brush);
// Lowers every height-field sample under the brush frame to the brush value where that
// is lower. The frame's top-left sample lands at row v − R, column h − R of the field
// (0-based), so the cone's centre falls half a sample above and left of (h, v). Clipped
// to the field.
void StampBevelBrushMin(BevelBrush* brush, SInt32 h, SInt32 v, SInt32 frame);
// Stamps every edge pixel of one row of a 4-bit edge mask (high nibble first) at row v:
// a pixel of level c (1..15) with frame 15 − c, as StampBevelBrushMin would one by one.
// `width` counts pixels.
void StampBevelBrushEdgeRow(BevelBrush* brush, const UInt8* edgeRow, SInt32 v, SInt32 width);
// StampBevelBrushEdgeRow for every row of a 4-bit edge mask (row v at field row v): the
// same field, with the brush frames copied once into a form that stamps whole vectors.
void StampBevelBrushEdgeMask(BevelBrush* brush, const UInt8* edgeBase, SInt32 edgeRowBytes, SInt32 rows, SInt32 width);
// The whole height field of an edge mask: every field sample set to the top (0xFFFF), then
// StampBevelBrushEdgeMask, in one sweep down the edge rows that sets each field row to the
// top just before the first edge row reaches it, so that every row is lowered while it is
// in cache. Without an edge mask the field is just set to the top.
void BuildBevelHeightField(BevelBrush* brush, const UInt8* edgeBase, SInt32 edgeRowBytes, SInt32 rows, SInt32 width);
