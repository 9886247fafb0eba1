// Text drawn into Quartz contexts through the font registry: the glyphs become
// outlines filled (or stroked, or clipped to) in the current text drawing mode, so a
// PDF context receives text as paths.
#pragma once

#include "platform/quartz/CGContext.h"

#include <string>

enum CGTextEncoding : SInt32 {
    kCGEncodingFontSpecific = 0,
    kCGEncodingMacRoman = 1,
};
using CGGlyph = UInt16;

// Selects a font by family or PostScript name ("Helvetica", "Times-Bold") and size.
void CGContextSelectFont(CGContextRef c, const char* name, CGFloat size, CGTextEncoding textEncoding);
// Draws Mac Roman bytes at the text position, which then moves past the text.
void CGContextShowText(CGContextRef c, const char* string, size_t length);
void CGContextShowTextAtPoint(CGContextRef c, CGFloat x, CGFloat y, const char* string, size_t length);
void CGContextShowGlyphsAtPoint(CGContextRef c, CGFloat x, CGFloat y, const CGGlyph* glyphs, size_t count);

namespace lv {
// The same for UTF-16 text, kerned.
void context_show_text(CGContextRef c, std::u16string_view text);
}
