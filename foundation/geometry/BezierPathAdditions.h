// Additions to bezier paths: outlines of strings and glyphs, the styled drawing of a
// glyph run part by part with the current style settings, the stroke width of each style
// part, gradient fills clipped to a path and the outline of a stroked path.
#pragma once

#include "platform/appkit/BezierPath.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGImage.h"
#include "platform/quickdraw/Quickdraw.h"

// Set by the layout manager while it draws styled text, with the part being drawn (0 main
// fill … 5 shadow outline).
extern UInt8 gStyleDrawingEnabled;
extern SInt32 gStyleDrawingPart;

// Lays the string out in the font on one line and appends its glyph outlines (nothing for
// an empty string).
void appendBezierPathWithString(NSBezierPath& path, std::u16string_view string, const NSFont& font);
void appendBezierPathWithGlyph_ZQ(NSBezierPath& path, UInt32 glyph, const NSFont& font);
// Twice the summed thicknesses of the parts inside part k and k itself (0 for parts out of
// range counts as part 0).
float getPartStrokeWidth(SInt32 part);
// The colour of a style part: its fore and back colours mixed by the share of set bits of
// its pattern.
RGBColor StylePartColor(SInt32 part);
// Draws the path into the current graphics context as the current style part.
void renderWithZQStyleGlobals(const NSBezierPath& path, CGContextRef unused);
// Gradients across the path's bounds, clipped to it (the angle and point are not used).
void fillGradientFrom(const NSBezierPath& path, const NSColor& c0, const NSColor& c1, float angle);
void fillDualBlendGradientFrom(const NSBezierPath& path, const NSColor& c0, const NSColor& c1, float angle);
void fillRadialGradientFrom(const NSBezierPath& path, const NSColor& c0, const NSColor& c1, NSPoint unused);
// From c0 at the centre of the bounds to c1 at their corners along a bell curve.
void fillGaussianGradientFrom(const NSBezierPath& path, const NSColor& c0, const NSColor& c1, NSPoint unused);
// Draws the image clipped to the path: its lower-left 128 by 128 pixels stretched over the
// path's bounds, or unscaled from its lower-left corner at the bounds' origin.
void fillWithImage(const NSBezierPath& path, CGImageRef image, Boolean stretchToFit);
// The outline of the path stroked with its own line width; the path itself on failure.
NSBezierPath strokedPath(const NSBezierPath& path);
NSBezierPath strokedPathWithStrokeWidth(NSBezierPath path, float width);
