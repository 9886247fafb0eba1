// Styled outlines: the integer outline list filled with the active styled object's
// outline or a sample glyph, and the small list operations styled drawing uses.
#pragma once

#include "styles/StyleServices.h"  // what other folders call here is declared there

#include "platform/core/MacTypes.h"

// The character of the last successful sample test (0 after a test without one).
extern SInt16 gGlyphSampleRemembered;
// The sample size pair: (100, 100) after a failed test; after a successful one its first
// member is the top of the sample's bounds.
extern SInt16 gGlyphSampleSize[2];

// The sample outline of previews and library thumbnails in the integer list: the glyph of
// the character while glyph outlines are available (false when it has no line or curve
// after its first node), else the current shape kind in a 1000 by 1000 box (an arc band
// while an arc record is being painted), which sets the glyph source to the fallback.
Boolean BuildGlyphSampleQDOutline(UInt32 charCode, Boolean subdivideCurves);

// The active styled object's outline (its stored path, else its shape kind, bent by its
// envelope) in the integer list; kinds 8, 10 and above 13 without a stored path build
// nothing. The multiplier is passed to the shape builder (ten times it while output is
// at tenfold scale). Sets the outline mode marker to 2.
// FIXME: the envelope is used where it lies; the renderer's mapping from the object's
// frame into its drawing rectangle comes with the renderer.
void BuildObjectOutlines(void* unused, SInt32 multiplier);
// Appends a node as AddQDOutlinePoint does, with the smooth flag set and without
// recording a subpath start.
Boolean AppendMarkedQDOutlinePoint(SInt32 h, SInt32 v, SInt32 kind);

// Mirrors the active styled object's envelope left to right and/or top to bottom about
// the centre of its bounds, with undo, and redraws what it covered and covers. Nothing
// (0) for an arc record or unless exactly one styled object is selected.
SInt32 FlipActiveObject(SInt32 flipHorizontal, SInt32 flipVertical, SInt32 passedOn);

// ---- List operations kept for completeness ------------------------------------------
// A copy of the integer list's nodes and count, put back (and released) on restore.
void SaveQDOutlineList();
void RestoreQDOutlineList(Boolean release);
void ReleaseSavedQDOutlineList();
// The rectangle from the smallest to the largest h and v of the list, plus one; empty
// for an empty list.
void SetDrawRectFromQDOutline(Rect* r);
Boolean QDOutlineHasSegments();
// AddQDOutlinePoint that leaves the node's flags as the list held them.
Boolean AddQDOutlinePointKeepingFlags(SInt16 h, SInt16 v, SInt16 kind, UInt16 flags);
// A star value held within 600 / spikes (itself within 10..90): limit × v / 90, at most
// the limit and at least 2.
SInt16 LimitStarValue(SInt32 value, SInt32 spikes);

// ---- Stored outline tables (nothing calls them) --------------------------------------
// A table of outlines in one block (big-endian): 32-bit offsets from byte 90, outline i
// at byte 2154 + offset i, present when offset i + 1 − offset i is above 6; an outline is
// a 16-bit entry count at byte 4 and 6-byte entries (v, h, kind) from byte 6. Kinds 1..6
// append to the integer list as path nodes (a control pair and its end as one cubic;
// lines and closes as cubics while straight lines are curved), 11..17 are auxiliary and
// skipped, 18 sets the outline mode marker to the entry's v. With `mapped`, points are
// mapped from the 1000-unit shape box into the drawing rectangle. Entries past the end of
// the block or of the table are never read; false for an absent or damaged outline.
enum OutlineTableLoad : SInt32 {
    kOutlineTableAppend = 0,      // plain append
    kOutlineTableJoinCurves = 1,  // curve ends between curves marked smooth
    kOutlineTableReplace = 2,     // the list reset first
};
Boolean LoadStoredOutline(const UInt8* table, Size tableSize, SInt32 index, OutlineTableLoad how, Boolean mapped);
// The quadratic segment from the current point through (qh, qv) to (h, v) as two cubics.
Boolean AppendQuadraticAsCubics(SInt32 qh, SInt32 qv, SInt32 h, SInt32 v);
// A rounded rectangle into the integer list: corner radius factor1 × factor2 × the output
// resolution percent / 100, at most half the smaller side; control points 0.27614 of
// twice the radius from the corner ends.
Boolean BuildRoundRectQDOutline(const Rect* r, SInt32 factor1, SInt32 factor2);
