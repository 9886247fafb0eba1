#include "panels/GlyphPresetDrawing.h"

// Until the glyph browser has its fonts, the glyph is shown as a plain dark square mark.
void DrawGlyphPresetIntoCGContext(const HIRect* rect, UInt32 glyph, UInt32, CGContextRef context, SInt16 inset,
    Boolean, Boolean)
{
    if (!rect || !context || glyph == 0)
        return;
    const CGFloat side = std::min(rect->size.width, rect->size.height) - 2 * inset - 8;
    if (side <= 0)
        return;
    CGContextSaveGState(context);
    CGContextSetGrayFillColor(context, 0.2, 1);
    CGContextFillRect(context, CGRectMake(rect->origin.x + (rect->size.width - side) / 2,
                                   rect->origin.y + (rect->size.height - side) / 2, side, side));
    CGContextRestoreGState(context);
}
