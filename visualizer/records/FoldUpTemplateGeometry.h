// The flat construction template of packaging documents (tuck-end box, gift bag) and
// video documents, computed in place in the current document's DocTemplate: tab and
// flap lengths, total size in inches and the template rectangle in pixels (72 a inch),
// and the six label regions of the template.
#pragma once

#include "platform/core/MacTypes.h"

// Reads and updates gCurDocTemplate; nothing else.
void ComputeFoldUpTemplateGeometry();

// Six regions {left, bottom, right, top} in fractions of the template (0 at its left and
// bottom edges). Video types write region 0 only.
void ComputeTemplateLabelRegions(Float32 regions[6][4]);

// One region as {x, y, width, height} in template pixels of a template `width` by
// `height` pixels, y measured down from the template's top edge.
void GetTemplateLabelPixelRect(const Float32 region[4], Float32 width, Float32 height, Float32 out[4]);
