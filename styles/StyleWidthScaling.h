// The effective stroke widths and shadow offsets of the current style settings, scaled
// by the stroke and shadow percentages and the render scale.
//
// FIXME: the least the object model needs; the style code completes the scaling.
#pragma once

void ScaleCurrentStyleWidths();
