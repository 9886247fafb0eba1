/*
 * Paints a check box or radio button from plain Quartz shapes: a fixed-size face, filled and
 * outlined first, then given a highlight when off or a white mark when on. The box only places the
 * face and does not scale it, and the caller's graphics state is restored at the end.
 */
#include "views/ThemeButtons.h"

#include <algorithm>

void DrawThemeButtonFace(CGContextRef context, CGRect box, ThemeButtonLook look, bool on, bool pressed)
{
    const float side = look == kThemeLookSmallCheckBox ? 12 : look == kThemeLookSmallRadioButton ? 12 : 9;
    // A 12-unit face in a 20 by 16 box at the origin starts at (4, 2). In a box smaller than the
    // face the offset turns negative and the face overhangs evenly.
    const CGRect face = CGRectMake(box.origin.x + (box.size.width - side) / 2, box.origin.y + (box.size.height - side) / 2,
        side, side);
    CGContextSaveGState(context);
    CGContextSetLineWidth(context, 1);
    const float top = pressed ? 0.72f : 0.99f, fill = pressed ? 0.62f : 0.93f;
    // Blue marks only an on button that is not held; a held one falls back to the darker grey,
    // with its white mark still drawn on top.
    if (on && !pressed)
        CGContextSetRGBFillColor(context, 0.25, 0.52, 0.93, 1);
    else
        CGContextSetGrayFillColor(context, fill, 1);
    CGContextSetGrayStrokeColor(context, 0.45f, 1);
    const CGRect inner = CGRectInset(face, 0.5, 0.5);
    CGContextBeginPath(context);
    if (look == kThemeLookSmallCheckBox)
        CGContextAddRect(context, inner);
    else
        CGContextAddEllipseInRect(context, inner);
    CGContextDrawPath(context, kCGPathFillStroke);
    if (!on) {
        // The light upper half of an empty button.
        CGContextSetGrayFillColor(context, top, 0.6f);
        const CGRect upper = CGRectMake(inner.origin.x + 1, inner.origin.y + 1, inner.size.width - 2, inner.size.height / 2 - 1);
        if (look == kThemeLookSmallCheckBox)
            CGContextFillRect(context, upper);
        else
            CGContextFillEllipseInRect(context, CGRectInset(inner, 2, 2));
    } else if (look == kThemeLookSmallCheckBox) {
        CGContextSetRGBStrokeColor(context, 1, 1, 1, 1);
        CGContextSetLineWidth(context, 2);
        CGContextBeginPath(context);
        CGContextMoveToPoint(context, face.origin.x + side * 0.22f, face.origin.y + side * 0.52f);
        CGContextAddLineToPoint(context, face.origin.x + side * 0.42f, face.origin.y + side * 0.74f);
        CGContextAddLineToPoint(context, face.origin.x + side * 0.8f, face.origin.y + side * 0.26f);
        CGContextStrokePath(context);
    } else {
        CGContextSetRGBFillColor(context, 1, 1, 1, 1);
        // The dot is 4.08 across on a 12-unit face and 3.06 on a 9-unit one.
        const float dot = std::max(2.0f, side * 0.34f);
        CGContextFillEllipseInRect(context, CGRectMake(face.origin.x + (side - dot) / 2, face.origin.y + (side - dot) / 2, dot, dot));
    }
    CGContextRestoreGState(context);
}
