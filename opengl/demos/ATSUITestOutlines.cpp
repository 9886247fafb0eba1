// The ATSUI test's text objects, its line's glyph places and the outline callbacks that
// draw (and count) each glyph's pieces.
#include "opengl/demos/ATSUITest.h"

#include "platform/core/FixMath.h"
#include "platform/core/MacErrors.h"
#include "platform/quickdraw/Quickdraw.h"
#include "render/cache/SharedWorlds.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Quartz mode with a context to draw in; null in QuickDraw mode.
CGContextRef quartz() { return gATSUITest.useCoreGraphics ? gATSUITest.context : nullptr; }

// A point in port coordinates, y downwards. The comparison is exact on both floats, which is what
// the zero-length test of the line callbacks relies on.
struct Place {
    float x, y;
    bool operator==(const Place&) const = default;
};

// Outline points are relative to the glyph, so the glyph's origin is added: a point at x 3.5 in a
// glyph at 36.5 lands at 40.
Place place(const OutlineCallbackData* d, const Float32Point* p) { return { p->x + d->originX, p->y + d->originY }; }

// Quartz's y runs upwards from the port's bottom.
CGFloat up(const OutlineCallbackData* d, float y) { return CGFloat(d->height - y); }

// QuickDraw takes whole coordinates. The fraction is cut off towards zero, so 10.9 becomes 10 and
// -0.5 becomes 0.
void qd_move(Place p) { MoveTo(short(std::trunc(p.x)), short(std::trunc(p.y))); }

// A QuickDraw segment drawn to p; with flushSegments the port shows it a tick later.
void qd_line(Place p)
{
    LineTo(short(std::trunc(p.x)), short(std::trunc(p.y)));
    if (gATSUITest.flushSegments) {
        DelayTicks(1);
        GrafPtr port = nullptr;
        GetPort(&port);
        QDFlushPortBuffer(port, nullptr);
    }
}

// In Quartz mode the first piece after a new path starts a subpath at its start.
void quartz_start(CGContextRef c, OutlineCallbackData* d, Place p)
{
    // The move is put off until a piece is really drawn; clearing the flag lets the following
    // pieces join on to the same subpath.
    if (d->newPath) {
        CGContextMoveToPoint(c, p.x, up(d, p.y));
        d->newPath = 0;
    }
}

// Callers count a line even when it was skipped for having no length, so the totals describe the
// outline, not what was drawn. The two switches work independently.
void count_quadratic(bool curve)
{
    ATSUITestState& s = gATSUITest;
    if (s.countSegments)
        ++s.quadSegments;
    if (s.countKinds)
        ++(curve ? s.quadCurves : s.quadLines);
}

// `kind` is a pointer to the member to raise, so one function serves moves, lines and curves.
// Moves pass `segment` as false and stay out of the segment total: one move, three lines and two
// curves make five segments.
void count_cubic(SInt32 ATSUITestState::*kind, bool segment)
{
    ATSUITestState& s = gATSUITest;
    if (s.countSegments && segment)
        ++s.cubicSegments;
    if (s.countKinds)
        ++(s.*kind);
}

}

// ---- Quadratic outlines --------------------------------------------------------------

OSStatus QuadNewPathCallback(void* callBackDataPtr)
{
    // Nothing is drawn here, as no point is given. The next line or curve brings its own start
    // point, and quartz_start moves there.
    static_cast<OutlineCallbackData*>(callBackDataPtr)->newPath = 1;
    return noErr;
}

OSStatus QuadLineCallback(const Float32Point* pt1, const Float32Point* pt2, void* callBackDataPtr)
{
    auto* d = static_cast<OutlineCallbackData*>(callBackDataPtr);
    const Place p1 = place(d, pt1), p2 = place(d, pt2);
    // A skipped line leaves `newPath` as it is, so if it was the first of a path, the next drawn
    // piece still starts the subpath.
    if (!(gATSUITest.skipZeroLengthLines && p1 == p2)) {
        // Three cases: Quartz with a context draws there, QuickDraw mode draws into the current
        // port, and Quartz mode without a context draws nothing but still counts.
        if (CGContextRef c = quartz()) {
            quartz_start(c, d, p1);
            CGContextAddLineToPoint(c, p2.x, up(d, p2.y));
        } else if (!gATSUITest.useCoreGraphics) {
            qd_move(p1);
            qd_line(p2);
        }
    }
    count_quadratic(false);
    return noErr;
}

OSStatus QuadCurveCallback(const Float32Point* pt1, const Float32Point* controlPt, const Float32Point* pt2,
                           void* callBackDataPtr)
{
    auto* d = static_cast<OutlineCallbackData*>(callBackDataPtr);
    const Place p1 = place(d, pt1), q = place(d, controlPt), p2 = place(d, pt2);
    if (CGContextRef c = quartz()) {
        // Quartz draws the curve from its current point, so `p1` is used just for the first piece
        // of a path; later pieces go on from where the last one ended.
        quartz_start(c, d, p1);
        CGContextAddQuadCurveToPoint(c, q.x, up(d, q.y), p2.x, up(d, p2.y));
    } else if (!gATSUITest.useCoreGraphics) {
        // QuickDraw draws the chord.
        qd_move(p1);
        qd_line(p2);
    }
    count_quadratic(true);
    return noErr;
}

OSStatus QuadClosePathCallback(void* callBackDataPtr)
{
    ATSUITestState& s = gATSUITest;
    // Whatever comes next starts a new subpath, even if no new-path call comes between.
    static_cast<OutlineCallbackData*>(callBackDataPtr)->newPath = 1;
    if (s.countSegments) {
        std::printf("Numer of quadratic curve segments was %d\n", int(s.quadSegments));
        // Back to zero once printed, so each report covers the pieces since the one before. With
        // the switch off, nothing is printed or reset.
        s.quadSegments = 0;
        std::fflush(stdout);
    }
    if (s.countKinds) {
        std::printf("Numer of quadratic LineTos was %d\n", int(s.quadLines));
        std::printf("Numer of quadratic CurveTos was %d\n", int(s.quadCurves));
        s.quadLines = s.quadCurves = 0;
        std::fflush(stdout);
    }
    return noErr;
}

// ---- Cubic outlines -------------------------------------------------------------------

OSStatus CubicMoveToCallback(const Float32Point* pt, void* callBackDataPtr)
{
    auto* d = static_cast<OutlineCallbackData*>(callBackDataPtr);
    const Place p = place(d, pt);
    if (CGContextRef c = quartz())
        CGContextMoveToPoint(c, p.x, up(d, p.y));
    else if (!gATSUITest.useCoreGraphics)
        qd_move(p);
    // The line callback is not given its start point, so the current point is kept in the glyph's
    // data. It is stored with the origin added, as the points it is compared with are.
    d->currentX = p.x;
    d->currentY = p.y;
    count_cubic(&ATSUITestState::cubicMoves, false);
    return noErr;
}

OSStatus CubicLineToCallback(const Float32Point* pt, void* callBackDataPtr)
{
    auto* d = static_cast<OutlineCallbackData*>(callBackDataPtr);
    const Place p = place(d, pt);
    // Compares the new end with the point the last move, line or curve left behind.
    if (!(gATSUITest.skipZeroLengthLines && p == Place{ d->currentX, d->currentY })) {
        if (CGContextRef c = quartz())
            CGContextAddLineToPoint(c, p.x, up(d, p.y));
        else if (!gATSUITest.useCoreGraphics)
            qd_line(p);
    }
    // Updated even when the line was skipped or not drawn, so that the next comparison starts from
    // the outline's real position.
    d->currentX = p.x;
    d->currentY = p.y;
    count_cubic(&ATSUITestState::cubicLines, true);
    return noErr;
}

OSStatus CubicCurveToCallback(const Float32Point* pt1, const Float32Point* pt2, const Float32Point* pt3,
                              void* callBackDataPtr)
{
    auto* d = static_cast<OutlineCallbackData*>(callBackDataPtr);
    const Place c1 = place(d, pt1), c2 = place(d, pt2), end = place(d, pt3);
    // The curve starts at the context's current point. QuickDraw has no cubic curves, so there a
    // straight line from the pen to `end` takes its place and the two control points go unused.
    if (CGContextRef c = quartz())
        CGContextAddCurveToPoint(c, c1.x, up(d, c1.y), c2.x, up(d, c2.y), end.x, up(d, end.y));
    else if (!gATSUITest.useCoreGraphics)
        qd_line(end);
    d->currentX = end.x;
    d->currentY = end.y;
    count_cubic(&ATSUITestState::cubicCurves, true);
    return noErr;
}

OSStatus CubicClosePathCallback(void*)
{
    // Just reports and resets the counters. No flag is needed for the next path, because a cubic
    // path begins with its own move callback.
    ATSUITestState& s = gATSUITest;
    if (s.countSegments) {
        std::printf("Numer of cubic curve segments was %d\n", int(s.cubicSegments));
        s.cubicSegments = 0;
        std::fflush(stdout);
    }
    if (s.countKinds) {
        std::printf("Numer of cubic MoveTos was %d\n", int(s.cubicMoves));
        std::printf("Numer of cubic LineTos was %d\n", int(s.cubicLines));
        std::printf("Numer of cubic CurveTos was %d\n", int(s.cubicCurves));
        s.cubicMoves = s.cubicLines = s.cubicCurves = 0;
        std::fflush(stdout);
    }
    return noErr;
}

// ---- The line's glyphs ----------------------------------------------------------------

namespace {

OSStatus glyph_records_from_info(ATSUTextLayout layout, UniCharArrayOffset start, UniCharCount length, ItemCount* count,
                                 GlyphRecord** records)
{
    ByteCount size = 0;
    // The first call passes no buffer and just asks for the size needed.
    if (OSStatus err = ATSUGetGlyphInfo(layout, start, length, &size, nullptr))
        return err;
    auto* info = static_cast<ATSUGlyphInfoArray*>(std::calloc(1, size + 8));
    if (!info)
        return memFullErr;
    OSStatus err = ATSUGetGlyphInfo(layout, start, length, &size, info);
    // After an error `info` holds nothing to rely on, so the count is taken as 0 and the copying
    // loop does not run.
    const ItemCount n = err == noErr ? info->numGlyphs : 0;
    // Room for at least one record is asked for, because malloc(0) may return null, which would
    // look like a lack of memory.
    auto* out = static_cast<GlyphRecord*>(std::malloc(sizeof(GlyphRecord) * (n ? n : 1)));
    if (!out && err == noErr)
        err = memFullErr;
    // `deltaY` is positive upwards while a GlyphRecord's y runs down, hence the minus sign.
    for (ItemCount i = 0; out && i < n; ++i)
        out[i] = { info->glyphs[i].glyphID, info->glyphs[i].idealX, -info->glyphs[i].deltaY };
    std::free(info);
    if (err != noErr) {
        std::free(out);
        return err;
    }
    *count = n;
    *records = out;
    return noErr;
}

// Reads the layout's own arrays in place instead of a copy. They are looked up by the line's
// start, so no length is passed. Both arrays must be given back before returning, whatever else
// happens.
OSStatus glyph_records_direct(ATSUTextLayout layout, UniCharArrayOffset start, ItemCount* count, GlyphRecord** records)
{
    void* array = nullptr;
    ItemCount n = 0;
    if (OSStatus err = ATSUDirectGetLayoutDataArrayPtrFromTextLayout(
            layout, start, kATSUDirectDataLayoutRecordATSLayoutRecordCurrent, &array, &n))
        return err;
    void* deltaArray = nullptr;
    ItemCount deltaCount = 0;
    // The baseline deltas are optional: if they cannot be had, the glyphs are placed on the
    // baseline.
    if (ATSUDirectGetLayoutDataArrayPtrFromTextLayout(layout, start, kATSUDirectDataBaselineDeltaFixedArray,
                                                      &deltaArray, &deltaCount)
        != noErr)
        deltaArray = nullptr;
    const auto* layoutRecords = static_cast<const ATSLayoutRecord*>(array);
    const auto* deltas = static_cast<const Fixed*>(deltaArray);
    auto* out = static_cast<GlyphRecord*>(std::malloc(sizeof(GlyphRecord) * (n ? n : 1)));
    for (ItemCount i = 0; out && i < n; ++i) {
        // The delta array has its own count, so a glyph beyond its end gets 0.
        const float delta = deltas && i < deltaCount ? float(Fix2X(deltas[i])) : 0.0f;
        // Positions are 16.16 Fixed values: 0x00018000 becomes 1.5. The delta is turned round to
        // run downwards, as in the other way of reading the glyphs.
        out[i] = { layoutRecords[i].glyphID, float(Fix2X(layoutRecords[i].realPos)), -delta };
    }
    (void)ATSUDirectReleaseLayoutDataArrayPtr(array); // nothing to report once read
    if (deltaArray)
        (void)ATSUDirectReleaseLayoutDataArrayPtr(deltaArray);
    // Tested after the arrays are given back, so that running out of memory does not keep them
    // held.
    if (!out)
        return memFullErr;
    *count = n;
    *records = out;
    return noErr;
}

}

OSStatus GetLineGlyphRecords(ATSUTextLayout layout, UniCharArrayOffset lineStart, UniCharCount lineLength,
                             ItemCount* count, GlyphRecord** records)
{
    if (!count || !records)
        return paramErr;
    *count = 0;
    *records = nullptr;
    // Both ways fill the same records and leave the outputs at zero and null on failure, so
    // callers need not know which one ran.
    if (gATSUITest.directLayoutAccess)
        return glyph_records_direct(layout, lineStart, count, records);
    return glyph_records_from_info(layout, lineStart, lineLength, count, records);
}

// ---- Drawing the outlines ---------------------------------------------------------------

namespace {

// Calls `walk` for each glyph that has an outline to ask for, in line order, and frees the records
// at the end. If they cannot be read, nothing is drawn.
template <typename Walk>
void walk_glyphs(ATSUTextLayout layout, UniCharArrayOffset lineStart, UniCharCount lineLength, Fixed x, Fixed y,
                 float height, Walk walk)
{
    ItemCount count = 0;
    GlyphRecord* records = nullptr;
    if (GetLineGlyphRecords(layout, lineStart, lineLength, &count, &records) != noErr)
        return;
    for (ItemCount i = 0; i < count; ++i) {
        // A deleted glyph (the line's closing record among them) has no outline.
        if (records[i].glyphID == kATSDeletedGlyphcode)
            continue;
        // Fresh data per glyph: the origin is the line's place plus the glyph's own (10 + 26.5 =
        // 36.5), and `newPath` starts at 1 so that no line is drawn across from the glyph before.
        OutlineCallbackData data{ float(Fix2X(x)) + records[i].x, float(Fix2X(y)) + records[i].y, height, 1, 0, 0 };
        walk(records[i].glyphID, &data);
    }
    std::free(records);
}

// In Quartz mode the callbacks only add to the context's path; it is stroked here, once for the
// whole line. QuickDraw has drawn already, so just the colour goes back to black.
void end_outlines(CGContextRef context)
{
    if (!gATSUITest.useCoreGraphics) {
        ForeColor(blackColor);
    } else if (context) {
        CGContextClosePath(context);
        CGContextDrawPath(context, kCGPathStroke);
        CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
    }
}

}

void DrawQuadraticOutlines(float height, ATSUTextLayout layout, ATSUStyle style, UniCharArrayOffset lineStart,
                           UniCharCount lineLength, Fixed x, Fixed y, CGContextRef context)
{
    // The callbacks receive the glyph's data, which has no context in it, so they find it here
    // through quartz(). It must be set before the glyphs are walked.
    gATSUITest.context = context;
    if (!gATSUITest.useCoreGraphics) {
        ForeColor(redColor);
    } else if (context) {
        CGContextSetRGBStrokeColor(context, 1, 0, 0, 1);
        // Starts with an empty path, so that nothing left over in the context is stroked in red
        // along with these outlines.
        CGContextBeginPath(context);
    }
    walk_glyphs(layout, lineStart, lineLength, x, y, height, [style](GlyphID glyph, OutlineCallbackData* data) {
        OSStatus status = noErr;
        (void)ATSUGlyphGetQuadraticPaths(style, glyph, QuadNewPathCallback, QuadLineCallback, QuadCurveCallback,
                                         QuadClosePathCallback, data,
                                         &status); // a glyph without an outline draws nothing
    });
    end_outlines(context);
}

void DrawCubicOutlines(ATSUTextLayout layout, ATSUStyle style, UniCharArrayOffset lineStart, UniCharCount lineLength,
                       Fixed x, Fixed y, CGContextRef context, float height)
{
    gATSUITest.context = context;
    if (gATSUITest.useCoreGraphics && context) {
        CGContextSetLineWidth(context, 1);
        CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
        CGContextBeginPath(context);
    }
    // The lambda captures just the style; the context reaches the callbacks through the shared
    // state set above.
    walk_glyphs(layout, lineStart, lineLength, x, y, height, [style](GlyphID glyph, OutlineCallbackData* data) {
        OSStatus status = noErr;
        (void)ATSUGlyphGetCubicPaths(style, glyph, CubicMoveToCallback, CubicLineToCallback, CubicCurveToCallback,
                                     CubicClosePathCallback, data, &status); // a glyph without an outline draws nothing
    });
    end_outlines(context);
}

// ---- The text objects ------------------------------------------------------------------

void SetTestFont(ATSUFontID font) { gATSUITest.font = font; }

// Merely stored, like the font; the style takes it over when ApplyTestStyleAttributes runs. The
// value is 16.16 Fixed, so 48 points is 48 * 65536.
void SetTestFontSize(Fixed size) { gATSUITest.size = size; }

void ApplyTestStyleAttributes()
{
    ATSUITestState& s = gATSUITest;
    if (!s.style)
        return;
    // Three arrays in step: entry 0 is the font, entry 1 the size. The values are pointers to the
    // state's fields, so each field's type must match the byte count given for it.
    const ATSUAttributeTag tags[2] = { kATSUFontTag, kATSUSizeTag };
    const ByteCount sizes[2] = { sizeof(ATSUFontID), sizeof(Fixed) };
    const ATSUAttributeValuePtr values[2] = { &s.font, &s.size };
    (void)ATSUSetAttributes(s.style, 2, tags, sizes, values); // an unknown font keeps the style's last one
}

void CreateTestText()
{
    ATSUITestState& s = gATSUITest;
    // Gives back the old objects first, so this can be called again at any time. It also leaves
    // both pointers null for the case that the style cannot be made.
    DisposeTestText();
    if (ATSUCreateStyle(&s.style) != noErr)
        return;
    ApplyTestStyleAttributes();
    // One style run covers the whole text. The 12 here and in the call below must match the length
    // of kTestText.
    const UniCharCount run = 12;
    if (ATSUCreateTextLayoutWithTextPtr(kTestText, 0, 12, 12, 1, &run, &s.style, &s.layout) != noErr)
        s.layout = nullptr;
}

void DisposeTestText()
{
    ATSUITestState& s = gATSUITest;
    // The layout goes before the style, because it still refers to the style. Setting both to null
    // afterwards makes a second call harmless.
    if (s.layout)
        (void)ATSUDisposeTextLayout(s.layout);
    if (s.style)
        (void)ATSUDisposeStyle(s.style);
    s.layout = nullptr;
    s.style = nullptr;
}
