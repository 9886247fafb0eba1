// The text part of a context's graphics state, for the font layer that draws text
// into Quartz contexts (CGContextSelectFont, CGContextShowText...).
#pragma once

#include "platform/quartz/CGContext.h"

#include <string>

namespace lv {

struct QuartzTextState {
    CGAffineTransform textMatrix = CGAffineTransformIdentity;
    std::string fontName;
    CGFloat fontSize = 0;
    CGTextDrawingMode mode = kCGTextFill;
    CGFloat characterSpacing = 0;
};

// The current text state (saved and restored with the graphics state). Null for a
// null context.
QuartzTextState* context_text_state(CGContextRef c);

}
