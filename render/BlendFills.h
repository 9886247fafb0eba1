// Blend fills of regions: a region painted as steps between the port's foreground and
// background colours.
//
// LV_STANDIN("render") FIXME: the least the region painter needs: the region is filled with the pattern in
// the port's colours; the stepped blends in their directions come with the renderer.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

void PaintBlendFill(RgnHandle region, SInt32 direction, SInt32 level, const Pattern* pattern, SInt32 inOut);
void PaintBlendFillPreservingWorld(RgnHandle region, SInt32 inOut, SInt32 level, const Pattern* pattern);
