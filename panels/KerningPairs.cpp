/*
 * Draws a small preview of two neighbouring characters or glyphs through Quartz into the current
 * QuickDraw port. One lookup of the selected text feeds both public functions, so the string
 * reported and the outline drawn follow the same rules. When the lookup yields nothing, drawing
 * falls back to the glyph browser's cell and goes through the glyph tool's global glyph and shared
 * font, which are saved before and put back after. Both paths reach the port through a scoped
 * context that restores the port on leaving.
 */
#include "panels/KerningPairs.h"

#include "cocoa/CocoaController.h"
#include "cocoa/text/ObjectTextBridge.h"
#include "model/SelectionQueries.h"
#include "panels/GlyphBrowser.h"
#include "panels/GlyphPresetDrawing.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/quartz/CGPath.h"
#include "platform/quartz/QuartzPorts.h"
#include "render/PortCGContext.h"

#include <algorithm>
#include <optional>

namespace {

constexpr SInt16 kGlyphInset = 10;

// A Quartz context over the current port, y down from the port's top-left corner.
class PortContext {
public:
    // The port and device are remembered even when no context can be made, since the destructor
    // sets them again in either case; callers test get() before drawing.
    PortContext()
    {
        GetGWorld(&m_port, &m_device);
        if (m_port && CreateCGContextForPort(m_port, &m_context) == noErr && m_context)
            SetupCGContextForPort(m_context, m_port);
        else
            m_context = nullptr;
    }
    ~PortContext()
    {
        // Flushed before the release, so that the drawing reaches the port before the port is set
        // again.
        if (m_context) {
            CGContextFlush(m_context);
            CGContextRelease(m_context);
        }
        SetGWorld(m_port, m_device);
    }
    PortContext(const PortContext&) = delete;
    PortContext& operator=(const PortContext&) = delete;
    CGContextRef get() const { return m_context; }
    // A rectangle of the port in the context's units.
    HIRect rect(const Rect& r) const
    {
        // The port's corner need not be (0, 0): with bounds starting at left -10, an r.left of 5
        // becomes x 15.
        Rect bounds {};
        GetPortBounds(m_port, &bounds);
        return HIRectMake(float(r.left - bounds.left), float(r.top - bounds.top), float(r.right - r.left),
            float(r.bottom - r.top));
    }

private:
    CGrafPtr m_port = nullptr;
    GDHandle m_device = nullptr;
    CGContextRef m_context = nullptr;
};

// The selected text's first characters with its first character's font.
struct TextPair {
    std::u16string text;
    std::shared_ptr<const lv::Font> face;
};

std::optional<TextPair> selected_text_pair()
{
    // Two UTF-16 units are asked for; a shorter text gives one. No text, an empty one or no font
    // at all gives nullopt, which sends the box to the glyph browser's cell.
    ObjectRecHandle object = nullptr;
    if (!GetFirstSelectedPlainText(&object) || !object)
        return std::nullopt;
    const std::optional<NSAttributedString> text = CopyObjectTextSubstring(object, 0, 2);
    if (!text || text->length() == 0)
        return std::nullopt;
    const TextAttributes& attributes = text->attributesAtIndex(0);
    std::shared_ptr<const lv::Font> face = attributes.font && attributes.font->face ? attributes.font->face
                                                                                       : lv::font_for_name("DejaVu Sans");
    if (!face)
        return std::nullopt;
    return TextPair { text->string().substr(0, 2), std::move(face) };
}

}

std::u16string KerningBoxText()
{
    const std::optional<TextPair> pair = selected_text_pair();
    return pair ? pair->text : std::u16string();
}

void DrawKerningPairBox(const Rect& r)
{
    ForeColor(whiteColor);
    PaintRect(&r);
    ForeColor(blackColor);
    FrameRect(&r);
    if (const std::optional<TextPair> pair = selected_text_pair()) {
        // The pair as the font kerns it, as large as the box holds, centred and lowered
        // by a fifteenth of its height.
        CGMutablePathRef path = CGPathCreateMutable();
        // The size of 100 is arbitrary, as the ink is scaled to the box afterwards.
        lv::append_text_outline(*pair->face, pair->text, 100.0, 0, 0, path);
        const CGRect ink = CGPathGetBoundingBox(path);
        PortContext context;
        // Text without ink, such as spaces, leaves just the frame and would otherwise divide by
        // zero below.
        if (context.get() && ink.size.width > 0 && ink.size.height > 0) {
            const HIRect box = context.rect(r);
            // The tighter direction decides. Ink of 100 by 50 in a box of 120 by 80 has 100 by 60
            // to fill: the scale is min(1.0, 1.2) = 1.0, left is 10 and top is 15 + 50/15, about
            // 18.3.
            const double scale = std::min((box.size.width - 2 * kGlyphInset) / ink.size.width,
                (box.size.height - 2 * kGlyphInset) / ink.size.height);
            const double w = ink.size.width * scale, h = ink.size.height * scale;
            const double left = box.origin.x + (box.size.width - w) / 2;
            const double top = box.origin.y + (box.size.height - h) / 2 + h / 15;
            CGContextSaveGState(context.get());
            // The outline runs y up from its baseline; the box runs y down.
            CGContextTranslateCTM(context.get(), left, top + h);
            // Points pass through these calls last to first: the ink's lower left corner goes to
            // the origin, is scaled and flipped, then lands at left, top + h.
            CGContextScaleCTM(context.get(), scale, -scale);
            CGContextTranslateCTM(context.get(), -ink.origin.x, -ink.origin.y);
            CGContextSetRGBFillColor(context.get(), 0, 0, 0, 1);
            CGContextAddPath(context.get(), path);
            CGContextFillPath(context.get());
            CGContextRestoreGState(context.get());
        }
        CGPathRelease(path);
        return;
    }
    if (!gSelectedGlyphCell)
        return;
    // Glyphs g and g + 1 of the browser's font, the tool's glyph and font put back after.
    const UInt16 glyph = gGlyphToolGlyph;
    const NSFont* shared = ZQController::sharedFontForGlyphPaths();
    // A copy, not the pointer, so that it stays as it was whatever the loop does to the shared
    // font; null is kept as an empty optional.
    const std::optional<NSFont> kept = shared ? std::optional<NSFont>(*shared) : std::nullopt;
    const UInt32 g = *gSelectedGlyphCell;
    {
        PortContext context;
        if (context.get()) {
            const HIRect box = context.rect(r);
            // Stops at the font's last glyph and at what UInt16 holds: with g the last glyph, the
            // right half stays empty.
            for (UInt32 i = 0; i < 2 && g + i <= std::min<UInt32>(gGlyphFontMaxGlyph, 0xFFFF); ++i) {
                const HIRect half = HIRectMake(box.origin.x + float(i) * box.size.width / 2, box.origin.y,
                    box.size.width / 2, box.size.height);
                SelectGlyphPathFont(false, UInt16(g + i));
                DrawGlyphPresetIntoCGContext(&half, 0, 0, context.get(), kGlyphInset, false, false);
            }
        }
    }
    gGlyphToolGlyph = glyph;
    ZQController::setSharedFontForGlyphPaths(kept ? &*kept : nullptr);
}
