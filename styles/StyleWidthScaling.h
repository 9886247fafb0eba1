// The effective stroke widths and shadow offsets of the current style settings, scaled
// by the stroke and shadow percentages.
//
// FIXME: the render-scale step (render scale percent with the output and printing flags)
// is left to the style code; until then the two percentages alone decide.
#pragma once

// Recomputes the scaled widths and offsets of gCurrentStyleSettings from their thicknesses
// and offsets; every scaled width is at least 1, the offsets are not limited.
void ScaleCurrentStyleWidths();
