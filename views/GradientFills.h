// Rectangles of a Quartz context filled with a linear or circular blend between two
// grey levels or two RGB colours. Each clips to the rectangle and restores the context.
#pragma once

#include "platform/core/MacErrors.h"
#include "platform/quartz/CGContext.h"

void EvaluateGreyRamp(void* info, const CGFloat* in, CGFloat* out);
void EvaluateColorRamp(void* info, const CGFloat* in, CGFloat* out);
// Along y: the start colour on the rect's top edge (its origin y), the end on its far edge.
OSStatus DrawVerticalGradient(const float startRGB[3], const float endRGB[3], const CGRect* rect, CGContextRef context);
// From the origin corner to the opposite corner.
OSStatus DrawDiagonalGreyGradient(float startGrey, float endGrey, const CGRect* rect, CGContextRef context);
// Circles about the rect's centre moved by (50, 50): the start colour on the outer
// circle, the end colour at the centre.
OSStatus DrawRadialGreyGradient(float startGrey, float endGrey, const CGRect* rect, CGContextRef context);
OSStatus DrawRadialColorGradient(const float startRGB[3], const float endRGB[3], const CGRect* rect, CGContextRef context);
