// Styled outlines: the integer outline list filled with the active styled object's
// outline or a sample glyph, and the small list operations styled drawing uses.
#pragma once

#include "platform/core/MacTypes.h"

// The character of the last successful sample test (0 after a test without one).
extern SInt16 gGlyphSampleRemembered;
// The sample size pair: (100, 100) after a failed test; after a successful one its first
// member is the top of the sample's bounds.
extern SInt16 gGlyphSampleSize[2];

// Appends the straight segment from the integer list's current point to (h, v) as four
// straight cubics (control points a third of the way in from each end). The smooth flag
// is clear on the first control point and the final end and set on every other node.
// False when the list had no room for all twelve nodes.
Boolean AppendLineAsCubics(SInt32 h, SInt32 v);

// The sample outline of previews and library thumbnails in the integer list: the glyph of
// the character while glyph outlines are available (false when it has no line or curve
// after its first node), else the current shape kind in a 1000 by 1000 box (an arc band
// while an arc record is being painted), which sets the glyph source to the fallback.
Boolean BuildGlyphSampleQDOutline(UInt32 charCode, Boolean subdivideCurves);
// Outlines gGlyphSampleChar and records its bounds; false for character 0 or without an
// outline.
Boolean TestGlyphSampleOutline();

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
