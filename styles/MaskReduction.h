// Antialiased mask reduction: a 1-bit mask drawn at four times the final size becomes a
// grey coverage mask, and the shared last step of every mask build that turns the
// supersampled 1-bit target into the caller's output world.
#pragma once

#include "platform/quickdraw/QDOffscreen.h"

// Each 4 × 4 block of the 1-bit source (a set bit is covered) becomes one 4-bit pixel of
// the destination holding the number of set bits, counts 7 and 8 merged so that 17 counts
// fit 16 levels (0 none, 15 all). Whole 32-bit words of the source rows are read, so
// callers clear the world before drawing; the last one to three source rows of a height
// that is not a multiple of 4 are not read. Without `alreadyLocked` both worlds are
// locked here and nothing happens when a lock fails. Writes are clipped to the
// destination's rows and row bytes.
void ReduceSupersampledMask(GWorldPtr source, GWorldPtr destination, Boolean alreadyLocked);

// The reduction of the mask classes: with factor 4 and no forced dither into a 4-bit
// world, the table reducer; otherwise each output pixel of the rectangle
// (top, left, top + height / factor, left + width / factor) of `output` gets the mean
// coverage of the factor × factor block it covers (the output erased first when
// `forceDither`). Output sense: a 4-bit world holds coverage in sixteenths (15 covered),
// an 8-bit world holds brightness (0 covered, 255 empty), as the renderer's planes do.
void ReduceMaskIntoOutput(GWorldPtr target, GWorldPtr output, SInt32 factor, Boolean forceDither);

namespace lv {

// ReduceMaskIntoOutput for output rows firstRow … endRow − 1 alone, never erasing: bands
// of the supersampled target reduce as they are finished.
void reduce_mask_rows(GWorldPtr target, GWorldPtr output, SInt32 factor, Boolean forceDither, int firstRow,
    int endRow);

// Advances the busy cursor while one runs (long mask builds call it per row or pass).
void spin_busy_cursor();

// The pixel memory of a world as the mask code walks it.
struct MaskPixels {
    UInt8* base = nullptr;
    long rowBytes = 0;
    Rect bounds {};
    int depth = 0;
    int width() const { return bounds.right - bounds.left; }
    int height() const { return bounds.bottom - bounds.top; }
    UInt8* row(int y) const { return base + long(y) * rowBytes; }
};
// Empty (null base) for a null world.
MaskPixels mask_pixels(GWorldPtr world);

// The reduction by 4 without dither into a 4-bit output (the table reducer) of output
// row `row` over source bytes firstByte … endByte − 1 alone, clipped as reduce_mask_rows
// clips: a mask drawn sparsely reduces only what it drew. Nothing is written when the
// output is not 4-bit.
void reduce_mask_row_bytes(const MaskPixels& target, const MaskPixels& output, int row, long firstByte, long endByte);
// The source bytes of each row that the table reducer reads (and output bytes it writes).
long reduced_row_bytes(const MaskPixels& target, const MaskPixels& output);
// The table reducer over output rows first / 4 … end / 4 − 1 (clipped as reduce_mask_rows
// clips) of a sparsely drawn target: each such row is cleared over the bytes the reducer
// writes and only its marked source bytes are reduced, bit k of blocks[o − first / 4]
// marking bytes k << blockShift … ((k + 1) << blockShift) − 1 (blockShift at least 5).
// With `clearTarget` the source bytes reduced are left clear, as a scratch band is kept
// between uses; marked bytes past what the reducer reads, and rows of no output row, are
// left as they are.
void reduce_marked_blocks(const MaskPixels& target, const MaskPixels& output, int first, int end, int blockShift,
    const UInt64* blocks, bool clearTarget);

// Writes 8-bit coverage (255 covered) of a w × h block into `output` at (left, top) of
// its bounds, converting to the output's sense and depth; clipped to the output.
void store_coverage(const UInt8* coverage, long coverageRowBytes, int w, int h, GWorldPtr output, int left, int top);

// The least rows of a band when an outline's mask of w × h, rows `rowBytes` apart, is
// drawn in bands: about 32 KB of rows, so that a band stays in cache; a mask under 256 K
// pixels is one band.
int mask_band_rows(int w, int h, long rowBytes);

// The Quartz mask of both mask kinds: the outline list filled and/or stroked (line width
// at the supersampled scale) antialiased into an alpha buffer of the destination's size,
// stored into the output world as coverage; the output is erased first when its bounds
// differ from `destination`. The current style's line join is round for the duration.
void render_outline_mask(Handle outline, GWorldPtr output, const Rect& destination, float lineWidth, SInt32 divisor,
    bool fill, bool stroke);

// Erases a 4- or 8-bit mask world to "empty" (coverage 0).
void erase_mask_world(GWorldPtr world);

}
