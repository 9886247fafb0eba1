// Styled outlines: operations on the integer outline list that styled drawing fills.
//
// FIXME: the line subdivider and the glyph sample outlines so far; the object outline
// builder (BuildObjectOutlines) comes with styled drawing.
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
