// Layers: offscreen drawing surfaces made for a context and drawn back into it.
#pragma once

#include "platform/cf/CFDictionary.h"
#include "platform/quartz/CGContext.h"

struct CGLayer;
using CGLayerRef = CGLayer*;

CGLayerRef CGLayerCreateWithContext(CGContextRef context, CGSize size, CFDictionaryRef auxiliaryInfo);
CGLayerRef CGLayerRetain(CGLayerRef layer);
void CGLayerRelease(CGLayerRef layer);
CGSize CGLayerGetSize(CGLayerRef layer);
// The layer's own context: y-up, its origin at the layer's bottom left.
CGContextRef CGLayerGetContext(CGLayerRef layer);
void CGContextDrawLayerInRect(CGContextRef c, CGRect rect, CGLayerRef layer);
void CGContextDrawLayerAtPoint(CGContextRef c, CGPoint point, CGLayerRef layer);
