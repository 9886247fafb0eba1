/*
 * Turns text into glyph outlines and paints them on a Quartz context in its current text drawing
 * mode. A show call gathers its glyphs into one path in text space, with the pen starting at 0,
 * and hands it to paint_text_path, which applies the text matrix. The call then adds the pen's
 * travel to that matrix, so the next call carries on where this one stopped. Font name, size,
 * spacing, mode and matrix are shared through the context's QuartzTextState, so they must be set
 * before text is shown.
 */
#include "platform/fonts/QuartzText.h"
#include "platform/core/MacRoman.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/quartz/QuartzTextState.h"

namespace {

// Paints the outline (in text space) through the text matrix at the text position.
void paint_text_path(CGContextRef c, CGPathRef glyphs)
{
    lv::QuartzTextState* ts = lv::context_text_state(c);
    CGAffineTransform m = ts->textMatrix;
    // Showing text leaves the path being built alone: a line begun before the text is
    // still there to stroke after it.
    CGPathRef building = CGContextIsPathEmpty(c) ? nullptr : CGContextCopyPath(c);
    CGContextBeginPath(c);
    CGContextSaveGState(c);
    // The matrix is in force just while the points are added. Restoring before painting keeps it
    // from scaling the stroke's line width too.
    CGContextConcatCTM(c, m);
    CGContextAddPath(c, glyphs);
    CGContextRestoreGState(c); // the path stays, in device space
    switch (ts->mode) {
    case kCGTextFill: CGContextFillPath(c); break;
    case kCGTextStroke: CGContextStrokePath(c); break;
    case kCGTextFillStroke: CGContextDrawPath(c, kCGPathFillStroke); break;
    case kCGTextInvisible: CGContextBeginPath(c); break;
    case kCGTextFillClip:
    case kCGTextStrokeClip:
    case kCGTextFillStrokeClip:
    case kCGTextClip: {
        // Drawing uses up the current path, so a copy is kept to clip with afterwards. The clip is
        // set outside the save and restore above and so outlasts this call.
        CGPathRef copy = CGContextCopyPath(c);
        if (ts->mode != kCGTextClip) {
            CGContextDrawPath(c, ts->mode == kCGTextFillClip ? kCGPathFill
                    : ts->mode == kCGTextStrokeClip          ? kCGPathStroke
                                                             : kCGPathFillStroke);
            CGContextAddPath(c, copy);
        }
        CGContextClip(c);
        CGPathRelease(copy);
        break;
    }
    }
    if (building) {
        CGContextAddPath(c, building);
        CGPathRelease(building);
    }
}

std::shared_ptr<const lv::Font> current_font(CGContextRef c)
{
    lv::QuartzTextState* ts = lv::context_text_state(c);
    if (!ts || ts->fontName.empty())
        return lv::font_for_number(0);
    return lv::font_for_name(ts->fontName);
}

}

void CGContextSelectFont(CGContextRef c, const char* name, CGFloat size, CGTextEncoding)
{
    lv::QuartzTextState* ts = lv::context_text_state(c);
    if (!ts || !name)
        return;
    // The name is stored as given and looked up when text is drawn, so a name that isn't installed
    // goes unnoticed here.
    ts->fontName = name;
    ts->fontSize = size;
}

namespace lv {

void context_show_text(CGContextRef c, std::u16string_view text)
{
    QuartzTextState* ts = context_text_state(c);
    auto font = current_font(c);
    if (!ts || !font)
        return;
    CGMutablePathRef path = CGPathCreateMutable();
    double x = 0;
    for (auto& g : font->shape(text, ts->fontSize)) {
        font->append_outline(g.glyph, ts->fontSize, x + g.xOffset, g.yOffset, path);
        // Spacing is added per shaped glyph, the last included, so a ligature gets it once.
        x += g.xAdvance + ts->characterSpacing;
    }
    paint_text_path(c, path);
    CGPathRelease(path);
    // The text position moves along the text matrix's baseline.
    ts->textMatrix.tx += x * ts->textMatrix.a;
    ts->textMatrix.ty += x * ts->textMatrix.b;
}

}

void CGContextShowText(CGContextRef c, const char* string, size_t length)
{
    if (!c || !string)
        return;
    lv::context_show_text(c, lv::mac_roman_to_utf16(std::string_view(string, length)));
}

void CGContextShowTextAtPoint(CGContextRef c, CGFloat x, CGFloat y, const char* string, size_t length)
{
    CGContextSetTextPosition(c, x, y);
    CGContextShowText(c, string, length);
}

void CGContextShowGlyphsAtPoint(CGContextRef c, CGFloat x, CGFloat y, const CGGlyph* glyphs, size_t count)
{
    lv::QuartzTextState* ts = lv::context_text_state(c);
    auto font = current_font(c);
    if (!ts || !font || !glyphs)
        return;
    CGContextSetTextPosition(c, x, y);
    CGMutablePathRef path = CGPathCreateMutable();
    // Points per font unit: at size 12 with 1000 units per em, an advance of 500 moves the pen 6
    // points. Glyphs given directly are not shaped, so they get no kerning.
    double k = ts->fontSize / font->metrics().unitsPerEm;
    double pen = 0;
    for (size_t i = 0; i < count; ++i) {
        font->append_outline(glyphs[i], ts->fontSize, pen, 0, path);
        pen += font->advance(glyphs[i]) * k + ts->characterSpacing;
    }
    paint_text_path(c, path);
    CGPathRelease(path);
    ts->textMatrix.tx += pen * ts->textMatrix.a;
    ts->textMatrix.ty += pen * ts->textMatrix.b;
}
