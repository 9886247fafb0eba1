/*
 * Draws the current document's guides in two ways, one inverting pixels in the QuickDraw port and
 * one stroking into a Quartz context. Both first make the template's switches consistent, so a
 * drawing call can change gCurDocTemplate, and then derive their frames from the page rectangle by
 * insets of a twentieth and a tenth of each side. The layout grid belongs to the QuickDraw form;
 * the Quartz form handles safe areas and centre marks.
 */
#include "render/feedback/PageGuides.h"

#include "foundation/strings/MessageStrings.h"
#include "model/CurrentDocument.h"
#include "platform/fonts/QuickDrawText.h"
#include "render/page/PageBackground.h"
#include "render/page/PageGeometry.h"

#include <cmath>

UInt8 gPathToolTracking;

namespace {

SInt32 width_of(const Rect& r) { return SInt32(r.right) - r.left; }
SInt32 height_of(const Rect& r) { return SInt32(r.bottom) - r.top; }

void line(SInt32 h1, SInt32 v1, SInt32 h2, SInt32 v2)
{
    MoveTo(SInt16(h1), SInt16(v1));
    LineTo(SInt16(h2), SInt16(v2));
}

// A safe-area frame with its label centred in a gap of its top edge.
void labelled_frame(const Rect& page, const Rect& a, SInt16 message)
{
    // The text lands in the shared gMessageString and is measured with the port's current font and
    // size, so the caller sets both beforehand.
    GetMessageString(message);
    const SInt32 width = StringWidth(gMessageString);
    const SInt32 labelLeft = (SInt32(page.left) + page.right) / 2 - width / 2;
    MoveTo(SInt16(labelLeft), SInt16(a.top + 3 + 9));
    DrawString(gMessageString);
    // One stroke runs from the left of the gap round the frame to its right. The - 1 terms keep
    // the pen, which hangs below and right of its position, inside the rectangle.
    MoveTo(SInt16(labelLeft - 5), a.top);
    LineTo(a.left, a.top);
    LineTo(a.left, SInt16(a.bottom - 1));
    LineTo(SInt16(a.right - 1), SInt16(a.bottom - 1));
    LineTo(SInt16(a.right - 1), a.top);
    LineTo(SInt16(labelLeft + width + 4), a.top);
}

}

void NormalizePageGuideSwitches()
{
    // Afterwards safe areas and grid are never both on; the centre mark switch is left alone.
    DocTemplate& t = gCurDocTemplate;
    if (!t.docIsVideoBased())
        t.set_showSafeAreas(0);
    else
        t.set_showLayoutGrid(0);
}

void DrawPageGuides(Rect p)
{
    NormalizePageGuideSwitches();
    const DocTemplate& t = gCurDocTemplate;
    Pattern black;
    GetQDGlobalsBlack(&black);
    PenMode(patXor);
    TextFont(3);
    TextMode(srcXor);
    const SInt32 w = width_of(p), h = height_of(p);
    Rect action = p, title = p;
    InsetRect(&action, SInt16(w / 20), SInt16(h / 20));
    InsetRect(&title, SInt16(w / 10), SInt16(h / 10));
    // The size test looks at the page view and not at the page passed in; a view under 121 pixels
    // either way gets no frames.
    const bool safeAreas = t.showSafeAreas() && width_of(gPageViewRect) >= 121 && height_of(gPageViewRect) >= 121;
    if (safeAreas) {
        PenPat(&black);
        TextSize(9);
        labelled_frame(p, action, 229);
        labelled_frame(p, title, 230);
    }
    if (t.showCenterMarks()) {
        PenPat(&black);
        const SInt32 ch = (SInt32(p.left) + p.right) / 2, cv = (SInt32(p.top) + p.bottom) / 2;
        const SInt32 qv = height_of(title) / 4, qh = width_of(title) / 4;
        // With frames shown the top mark starts inside the title frame. For a page 400 high at 0
        // it runs from 50 to 100, otherwise from 20 to 100.
        line(ch, safeAreas ? title.top + 10 : action.top, ch, action.top + qv);
        line(ch, action.bottom - 1, ch, action.bottom - qv);
        line(action.left, cv, action.left + qh, cv);
        line(action.right - 1, cv, action.right - qh - 1, cv);
        line(ch - 16, cv, ch + 16, cv);
        line(ch, cv - 16, ch, cv + 16);
    }
    if (t.showLayoutGrid()) {
        RGBForeColor(&gGuideGrey);
        PenPat(&gDottedPenPattern);
        // One bad count rejects both: 100 columns by 12 rows becomes 8 by 10.
        const bool valid = t.gridColumns >= 2 && t.gridColumns <= 64 && t.gridRows >= 2 && t.gridRows <= 64;
        const SInt32 columns = valid ? t.gridColumns : 8, rows = valid ? t.gridRows : 10;
        for (SInt32 i = 1; i < columns; ++i) {
            // Each line is rounded from the page edge, so errors do not add up: a width of 100 in
            // 8 columns gives 13, 25, 38.
            const SInt32 x = p.left + SInt32(std::lround(float(w) / float(columns) * float(i)));
            line(x, p.top, x, p.bottom - 1);
        }
        for (SInt32 j = 1; j < rows; ++j) {
            const SInt32 y = p.top + SInt32(std::lround(float(h) / float(rows) * float(j)));
            line(p.left, y, p.right - 1, y);
        }
        ForeColor(blackColor);
    }
    // Fixed defaults are set here, not the caller's earlier font, text and pen settings.
    TextFont(0);
    TextSize(12);
    TextMode(srcOr);
    PenNormal();
}

void DrawPageGuidesCG(CGRect page, CGContextRef ctx, CGFloat dh, CGFloat dv, CGFloat scale)
{
    NormalizePageGuideSwitches();
    const DocTemplate& t = gCurDocTemplate;
    if (!ctx || !(t.showSafeAreas() || t.showCenterMarks()))
        return;
    // These lines are stroked, not inverted, so their colour is picked against the page: white on
    // pure black, black on pure white, a muted blue on everything else.
    const RGBColor back = t.backColor;
    const bool black = back.red == 0 && back.green == 0 && back.blue == 0;
    const bool white = back.red == 0xFFFF && back.green == 0xFFFF && back.blue == 0xFFFF;
    if (black)
        CGContextSetRGBStrokeColor(ctx, 1, 1, 1, 1);
    else if (white)
        CGContextSetRGBStrokeColor(ctx, 0, 0, 0, 1);
    else
        CGContextSetRGBStrokeColor(ctx, 0.3, 0.5, 0.7, 1);
    const CGRect p = CGRectOffset(page, dh, dv);
    CGContextSetLineWidth(ctx, gPathToolTracking ? 2 * scale : 1);
    const CGFloat w = p.size.width, h = p.size.height;
    // The extra half puts a one-unit line on pixel centres. A page 600 wide at 0 gives a title
    // edge at 60.5, covering 60 to 61 instead of half of two pixels.
    const CGRect title = CGRectInset(p, w / 10 + 0.5, h / 10 + 0.5);
    const CGRect action = CGRectInset(p, w / 20 + 0.5, h / 20 + 0.5);
    if (t.showSafeAreas()) {
        CGContextSetLineWidth(ctx, 1);
        CGContextStrokeRect(ctx, title);
        CGContextStrokeRect(ctx, action);
    }
    if (t.showCenterMarks()) {
        const CGFloat x = std::round(CGRectGetMidX(p)) - 0.5, y = std::round(CGRectGetMidY(p)) - 0.5;
        const CGFloat qv = action.size.height * 0.25, qh = action.size.width * 0.25;
        const CGPoint lines[][2] = {
            { { x, CGRectGetMinY(p) }, { x, CGRectGetMinY(p) + qv } },
            { { x, CGRectGetMaxY(p) }, { x, CGRectGetMaxY(p) - qv } },
            { { CGRectGetMinX(p), y }, { CGRectGetMinX(p) + qh, y } },
            { { CGRectGetMaxX(p), y }, { CGRectGetMaxX(p) - qh, y } },
            { { x - 16, y }, { x + 16, y } },
            { { x, y - 16 }, { x, y + 16 } },
        };
        for (const auto& l : lines) {
            CGContextBeginPath(ctx);
            CGContextMoveToPoint(ctx, l[0].x, l[0].y);
            CGContextAddLineToPoint(ctx, l[1].x, l[1].y);
            CGContextStrokePath(ctx);
        }
    }
}
