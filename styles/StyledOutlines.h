// Styled outlines: operations on the integer outline list that styled drawing fills.
//
// FIXME: only the line subdivider so far; the styled outline builders come with styled
// drawing.
#pragma once

#include "platform/core/MacTypes.h"

// Appends the straight segment from the integer list's current point to (h, v) as four
// straight cubics (control points a third of the way in from each end). The smooth flag
// is clear on the first control point and the final end and set on every other node.
// False when the list had no room for all twelve nodes.
Boolean AppendLineAsCubics(SInt32 h, SInt32 v);
