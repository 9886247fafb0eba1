/*
 * Draws and measures Mac Roman text with the text settings of the current QuickDraw port.
 * DrawString and DrawChar go through DrawText, which hands the bytes to the text bottleneck;
 * render_text, registered as the text renderer, fills the glyph outlines into a coverage mask and
 * moves the pen. Measuring shares port_text and char_advance with drawing, so at a scale of 1 a
 * measured width, unless clamped, equals the pen's movement.
 */
#include "platform/fonts/QuickDrawText.h"
#include "platform/core/MacRoman.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/QDTextSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The port's text settings, read once per call so that a whole run is laid out with the same
// values. The font is null when none is installed, which callers must check.
struct PortText {
    std::shared_ptr<const lv::Font> font;
    double size;
    Style face;
    short mode;
    Fixed spaceExtra;
    short charExtra;
};

PortText port_text()
{
    CGrafPtr port;
    GetPort(&port);
    PortText t {};
    t.face = port ? GetPortTextFace(port) : 0;
    short size = port ? GetPortTextSize(port) : 0;
    // A size of 0 means the default of 12. With no port at all, the result is the system font,
    // plain, at 12 points in srcOr mode.
    t.size = size > 0 ? size : 12;
    t.font = lv::font_for_number(port ? GetPortTextFont(port) : 0, t.face);
    t.mode = port ? GetPortTextMode(port) : short(srcOr);
    t.spaceExtra = port ? GetPortSpExtra(port) : 0;
    t.charExtra = port ? GetPortChExtra(port) : 0;
    return t;
}

// Extra pixels per character for the face bits: outline with shadow gives 3, while condense and
// extend cancel out. Bold counts just when it is synthesised, since a real bold face has its
// weight in its own advances.
int style_extra(const PortText& t)
{
    int extra = 0;
    if ((t.face & bold) && t.font && t.font->synthetic_bold())
        extra += 1;
    if (t.face & outline)
        extra += 1;
    if (t.face & shadow)
        extra += 2;
    if (t.face & condense)
        extra -= 1;
    if (t.face & extend)
        extra += 1;
    return extra;
}

// The whole-pixel advance of one Mac Roman character.
int char_advance(const PortText& t, UInt8 ch)
{
    if (!t.font)
        return 0;
    UInt32 glyph = t.font->glyph_for(lv::mac_roman_to_unicode(ch));
    double k = t.size / t.font->metrics().unitsPerEm;
    // Rounding happens per character, not per run: 556 units of 1000 at 12 points is 6.67, so 7
    // pixels, and ten of them take 70 rather than 67. Measuring and drawing must both use this sum
    // or carets and text drift apart.
    int w = int(std::lround(t.font->advance(glyph) * k)) + style_extra(t) + t.charExtra;
    if (ch == ' ')
        w += int(t.spaceExtra >> 16);
    return w;
}

int text_advance(const PortText& t, const UInt8* bytes, long count)
{
    int w = 0;
    for (long i = 0; i < count; ++i)
        w += char_advance(t, bytes[i]);
    return w;
}

// Draws text at the pen of the current port: the glyph outlines are filled into an
// 8-bit coverage mask, which QuickDraw blends with the port's colours and mode.
void render_text(short byteCount, const void* text, Point numer, Point denom)
{
    if (byteCount <= 0 || !text)
        return;
    PortText t = port_text();
    if (!t.font)
        return;
    CGrafPtr port;
    GetPort(&port);
    Point pen;
    GetPortPenLocation(port, &pen);
    auto* bytes = static_cast<const UInt8*>(text);
    // A zero in either term of the ratio means no scaling, which also avoids dividing by zero.
    double sx = (denom.h && numer.h) ? double(numer.h) / denom.h : 1.0;
    double sy = (denom.v && numer.v) ? double(numer.v) / denom.v : 1.0;

    // Glyph outlines on a y-up baseline at x = 0, placed at the whole-pixel advances.
    CGMutablePathRef path = CGPathCreateMutable();
    double x = 0;
    for (short i = 0; i < byteCount; ++i) {
        UInt32 glyph = t.font->glyph_for(lv::mac_roman_to_unicode(bytes[i]));
        t.font->append_outline(glyph, t.size, x, 0, path);
        x += char_advance(t, bytes[i]);
    }
    // The advance is scaled as a whole and rounded once: 21 pixels at 3/2 give 31.5, so the pen
    // moves 32.
    int advance = int(std::lround(x * sx));
    CGAffineTransform scale = CGAffineTransformMakeScale(sx, sy);
    CGPathRef scaled = CGPathCreateCopyByTransformingPath(path, &scale);
    CGPathRelease(path);
    CGRect box = CGPathGetPathBoundingBox(scaled);
    bool underlined = t.face & underline;
    // The underline's depth grows with the size, 1 at 12 points and 2 at 24, but not with sy,
    // because it is added after the outlines are scaled.
    double underlineY = -std::max(1.0, std::ceil(t.size / 12.0));
    if (underlined)
        box = CGRectUnion(box, CGRectMake(0, underlineY - 1, std::max(1.0, double(advance)), 1));
    // A run without ink, such as spaces, needs no mask, yet the pen still moves below. Underlined
    // spaces do get one, through the union above.
    if (!CGRectIsNull(box) && box.size.width > 0) {
        int pad = 2 + ((t.face & shadow) ? 2 : 0);
        int left = int(std::floor(box.origin.x)) - pad;
        int right = int(std::ceil(box.origin.x + box.size.width)) + pad;
        // Flips the box to y down: ink from -3 to 9 with a pad of 2 gives top -11 and bottom 5, a
        // mask 16 rows high. The pad leaves room for stroked edges and the shadow's offset.
        int top = int(std::floor(-(box.origin.y + box.size.height))) - pad; // y down from the baseline
        int bottom = int(std::ceil(-box.origin.y)) + pad;
        int w = right - left, h = bottom - top;
        if (w > 0 && h > 0 && w < 32768 && h < 32768) {
            // Rows are rounded up to a multiple of 4 bytes, so a width of 21 takes 24. Drawing the
            // mask needs this stride as well as the width.
            long rowBytes = (w + 3) & ~3L;
            std::vector<UInt8> mask(size_t(rowBytes) * size_t(h), 0);
            CGContextRef c = CGBitmapContextCreate(mask.data(), size_t(w), size_t(h), 8, size_t(rowBytes), nullptr,
                kCGImageAlphaOnly);
            if (c) {
                // Mask pixel (0, 0) is at local (pen.h + left, pen.v + top); y up inside.
                CGContextTranslateCTM(c, -left, bottom);
                // The context stores alpha alone, so the gray level doesn't matter; the alpha of 1
                // is what marks full coverage.
                CGContextSetGrayFillColor(c, 0, 1);
                CGContextSetGrayStrokeColor(c, 0, 1);
                bool hollow = t.face & (outline | shadow);
                if (t.face & shadow) {
                    CGContextSaveGState(c);
                    // One pixel right and down, as y points up here. The saved state keeps this
                    // shift and the wider line from reaching the glyphs drawn next.
                    CGContextTranslateCTM(c, 1, -1);
                    CGContextAddPath(c, scaled);
                    CGContextSetLineWidth(c, 2);
                    CGContextDrawPath(c, kCGPathFillStroke);
                    CGContextRestoreGState(c);
                }
                CGContextAddPath(c, scaled);
                if (hollow) {
                    CGContextSetLineWidth(c, 1);
                    CGContextStrokePath(c);
                } else {
                    CGContextFillPath(c);
                }
                if (underlined)
                    CGContextFillRect(c, CGRectMake(0, underlineY - 1, std::max(1, advance), 1));
                CGContextRelease(c);
                Point topLeft { SInt16(pen.v + top), SInt16(pen.h + left) };
                lv::draw_coverage_mask(mask.data(), rowBytes, w, h, topLeft, t.mode);
            }
        }
    }
    CGPathRelease(scaled);
    // Runs even when no mask was drawn, so text too large for one still moves the pen.
    lv::advance_pen(short(advance), 0);
}

}

namespace lv {
void install_quickdraw_text()
{
    // Harmless to repeat. DrawText calls this too, so text drawn before this file's static data is
    // initialised still finds the renderer.
    if (text_renderer() != render_text)
        set_text_renderer(render_text);
}

namespace {
// Installed as soon as the font layer is linked in.
const bool g_installed = (install_quickdraw_text(), true);
}
}

void DrawText(const void* textBuf, short firstByte, short byteCount)
{
    if (!textBuf || byteCount <= 0)
        return;
    lv::install_quickdraw_text();
    Point one { 1, 1 };
    lv::call_text_bottleneck(byteCount, static_cast<const UInt8*>(textBuf) + firstByte, one, one);
}

void DrawString(ConstStr255Param s)
{
    if (s)
        DrawText(s + 1, 0, s[0]);
}

void DrawChar(short ch)
{
    // Just the low byte counts: 0x1041 draws the same character as 0x41.
    UInt8 byte = UInt8(ch);
    DrawText(&byte, 0, 1);
}

short TextWidth(const void* textBuf, short firstByte, short byteCount)
{
    if (!textBuf || byteCount <= 0)
        return 0;
    PortText t = port_text();
    // Clamped before narrowing, so a run of 40000 pixels answers 32767 instead of wrapping to a
    // negative width.
    return short(std::clamp(text_advance(t, static_cast<const UInt8*>(textBuf) + firstByte, byteCount), -32768, 32767));
}

short StringWidth(ConstStr255Param s) { return s ? TextWidth(s + 1, 0, s[0]) : 0; }

short CharWidth(short ch)
{
    UInt8 byte = UInt8(ch);
    return TextWidth(&byte, 0, 1);
}

void GetFontInfo(FontInfo* info)
{
    if (!info)
        return;
    PortText t = port_text();
    *info = {};
    if (!t.font)
        return;
    auto& m = t.font->metrics();
    double k = t.size / m.unitsPerEm;
    // Rounded up so that no ink is cut off, less a tiny amount so that an exact 9 that floating
    // point makes slightly larger doesn't become 10. The font's descent is negative and is
    // reported here as positive.
    info->ascent = SInt16(std::ceil(m.ascent * k - 1e-6));
    info->descent = SInt16(std::ceil(-m.descent * k - 1e-6));
    info->widMax = SInt16(std::ceil(m.maxAdvance * k - 1e-6) + style_extra(t));
    info->leading = SInt16(std::lround(m.lineGap * k));
}

void FontMetrics(FMetricRec* m)
{
    if (!m)
        return;
    PortText t = port_text();
    *m = {};
    if (!t.font)
        return;
    auto& fm = t.font->metrics();
    double k = t.size / fm.unitsPerEm;
    // Keeps the fractions that GetFontInfo rounds away, as 16.16 values: 9.5 becomes 622592.
    auto fixed = [](double v) { return Fixed(std::lround(v * 65536.0)); };
    m->ascent = fixed(fm.ascent * k);
    m->descent = fixed(-fm.descent * k);
    m->leading = fixed(fm.lineGap * k);
    m->widMax = fixed(fm.maxAdvance * k + style_extra(t));
}
