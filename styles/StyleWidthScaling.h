// The effective stroke widths and shadow offsets of the current style settings, scaled
// by the stroke and shadow percentages and then by the document render scale.
#pragma once

// Recomputes the scaled widths and offsets of gCurrentStyleSettings from their thicknesses
// and offsets. Parts that do not scale with the object are then scaled by the render
// scale, except in the tenfold PostScript output and while printing or writing EPS (unless
// the document is being drawn for output). Every scaled width is at least 1; the offsets
// are not limited.
void ScaleCurrentStyleWidths();
