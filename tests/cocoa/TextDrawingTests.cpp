/*
 * Draws laid-out text in four ways and checks the pixels. Text shaped by a region and text turned
 * into an envelope path are compared with stored pictures, contained text is checked for ink
 * outside its panel, and glyph outlines are compared with Ghostscript's drawing of the same path.
 * The tests draw on a Canvas with y growing downwards and read it back as an Image. The region
 * tests borrow the shared drawing layout manager, so its default storage has to be put back after
 * each drawing.
 */
#include "cocoa/CocoaController.h"
#include "cocoa/text/PlainFunctionBridge.h"
#include "cocoa/text/TextOutlinePaths.h"
#include "support/DocumentFixture.h"
#include "paths/PathRecords.h"
#include "platform/appkit/GraphicsContext.h"
#include "support/ImagePredicate.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>


namespace {

// The PostScript page in the Ghostscript test is written as 240 by 240 points, so a change here
// has to be made there too.
constexpr int kSide = 240;
const std::u16string kWords = u"Shaped type flows line by line through every part of its container, wrapping around "
                              u"holes and hyphenating long words where the lines grow short.";

NSFont font(const char* name, double size) { return NSFont::named(name, size).value(); }

// A bitmap with y growing downwards, as ports give their contexts.
struct Canvas {
    // Owned by the Canvas and released in its destructor. image() copies the pixels, so a picture
    // can outlive the canvas it came from.
    CGContextRef c;
    explicit Canvas(int side = kSide)
    {
        CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
        // Quartz allocates the pixels, as no buffer is passed. Alpha first in host order makes
        // each pixel a native 32-bit word with alpha in the top byte and blue in the lowest, which
        // is the byte the ink counts below test.
        c = CGBitmapContextCreate(nullptr, std::size_t(side), std::size_t(side), 8, std::size_t(side) * 4, rgb,
            kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
        CGColorSpaceRelease(rgb);
        CGContextSetRGBFillColor(c, 1, 1, 1, 1);
        CGContextFillRect(c, CGRectMake(0, 0, side, side));
        // Together the two calls map y to side - y: on a canvas of 240, y = 10 lies 230 above the
        // bottom edge, which is row 10 of the bitmap counted from the top. The translation has to
        // come first, or the scale would flip its direction as well.
        CGContextTranslateCTM(c, 0, side);
        CGContextScaleCTM(c, 1, -1);
    }
    ~Canvas() { CGContextRelease(c); }
    lv::test::Image image() const
    {
        const int w = int(CGBitmapContextGetWidth(c)), h = int(CGBitmapContextGetHeight(c));
        lv::test::Image out(w, h);
        const auto* px = static_cast<const uint32_t*>(CGBitmapContextGetData(c));
        // The row length is in bytes and the pointer steps in 32-bit words, hence the division by
        // 4.
        const std::size_t stride = CGBitmapContextGetBytesPerRow(c) / 4;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out.at(x, y) = px[std::size_t(y) * stride + std::size_t(x)];
        return out;
    }
};

class TextDrawingTest : public lv::test::PathDocumentTest {
protected:
    // Two styles: a serif body and a bold red run.
    NSAttributedString styled_text(bool severalStyles)
    {
        NSParagraphStyle p;
        p.alignment = NSJustifiedTextAlignment;
        TextAttributes body;
        body.font = font("Times-Roman", 15);
        body.paragraphStyle = p;
        NSAttributedString s(kWords, body);
        if (severalStyles) {
            TextAttributes bold = body;
            bold.font = font("Helvetica-Bold", 19);
            bold.foregroundColor = NSColor { 0.8, 0.1, 0.1, 1 };
            s.setAttributes(bold, { 7, 4 });  // "type"
            // Searching for the word keeps this run on it when the sentence changes; the fixed
            // range { 7, 4 } above holds only while the text begins with "Shaped type".
            s.setAttributes(bold, { UInt32(kWords.find(u"holes")), 5 });
        }
        return s;
    }

    // Lays the text into the region and draws it with the drawing text system.
    lv::test::Image draw_in(RgnHandle region, const NSAttributedString& text)
    {
        ZQController* c = ZQController::sharedZQController();
        ZQTextStorage storage(text);
        ZQLayoutManager* lm = ZQController::sharedZQDrawingLayoutManager();
        // The layout manager is shared but the storage is a local of this function, so the storage
        // must be swapped out again before returning.
        lm->replaceTextStorage(&storage);
        lm->setHyphenationFactor(0.9f);
        (void)c;
        gContainerTextObject = nullptr;
        auto* container = static_cast<ZQTextContainer*>(lm->firstTextContainer());
        container->changeTextContainerRegion(make(kPanelObject), region);
        // The layout manager may hold lines laid out for an earlier region, so the layout is
        // dropped before any glyph range is asked for.
        lm->invalidateLayout();
        Canvas canvas;
        Rect box;
        GetRegionBounds(region, &box);
        // The shape's outline, faintly, under the text.
        CGContextSetRGBFillColor(canvas.c, 0.88, 0.92, 1, 1);
        fill_region(canvas.c, region);
        // The flag says the context is flipped, to match the canvas; otherwise the glyphs would be
        // drawn for y growing upwards.
        NSGraphicsContext* ctx = NSGraphicsContext::graphicsContextWithGraphicsPort(canvas.c, true);
        {
            CurrentGraphicsContext current(ctx);
            lm->drawGlyphsForGlyphRange(lm->glyphRangeForTextContainer(lm->firstTextContainer()), { 0, 0 });
        }
        // Puts the default storage back while the local one still exists, so the shared manager is
        // not left pointing at a destroyed object.
        lm->replaceTextStorage(DefaultDrawingTextStorage());
        return canvas.image();
    }

    static void fill_region(CGContextRef c, RgnHandle region)
    {
        // The callback is a plain function pointer, so the lambda can capture nothing and the
        // context travels through refCon instead.
        struct Fill {
            CGContextRef c;
        } f { c };
        QDRegionToRects(region, kQDParseRegionFromTopLeft,
            [](UInt16 message, RgnHandle, const Rect* r, void* refCon) -> OSStatus {
                // The callback is also called at the start and end of the walk, when there is no
                // rectangle to fill; returning noErr lets the walk go on.
                if (message == kQDRegionToRectsMsgParse)
                    CGContextFillRect(static_cast<Fill*>(refCon)->c, CGRectMake(r->left, r->top, r->right - r->left, r->bottom - r->top));
                return noErr;
            },
            &f);
    }

    // An ellipse as a union of one-point rows.
    static RgnHandle oval(Rect r)
    {
        // Builds the region row by row, reusing one scratch region; the caller disposes the
        // result. For { 70, 70, 170, 170 } the centre is 120 and both radii are 50. Row 70 is
        // sampled at its middle, 70.5, giving t = -0.99 and half = 7.05, so it runs from x = 113
        // to 127.
        RgnHandle rgn = NewRgn(), row = NewRgn();
        const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
        const double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
        for (int y = r.top; y < r.bottom; ++y) {
            const double t = (y + 0.5 - cy) / ry;
            // Skips rows beyond the ellipse and keeps the value under the square root positive.
            if (t * t >= 1)
                continue;
            const double half = rx * std::sqrt(1 - t * t);
            const Rect line = { SInt16(y), SInt16(std::lround(cx - half)), SInt16(y + 1), SInt16(std::lround(cx + half)) };
            RectRgn(row, &line);
            UnionRgn(rgn, row, rgn);
        }
        DisposeRgn(row);
        return rgn;
    }

    // Compares with the stored golden; a missing golden is written for review.
    static void expect_golden(const std::string& name, const lv::test::Image& actual)
    {
        const std::string path = lv::test::fixture_path("cocoa/" + name + ".png");
        lv::test::Image expected;
        // The skip returns from this helper only, so a loop over several cases goes on and writes
        // each missing picture in one run. The test is then reported as skipped, not passed.
        if (!lv::test::read_png(path, expected)) {
            lv::test::write_png(path, actual.view());
            GTEST_SKIP() << "golden written: " << path;
        }
        // Anti-aliased edges may move by a shade across font and rasteriser builds.
        EXPECT_TRUE(lv::test::ImagesMatch(name, actual.view(), expected.view(), 48, true));
    }
};

TEST_F(TextDrawingTest, TextOfOneAndSeveralStylesInARectangleCircleAndRing)
{
    struct Case {
        const char* name;
        bool severalStyles;
        int shape; // 0 rectangle, 1 circle, 2 ring
    };
    const Case cases[] = {
        { "rectangle_one_style", false, 0 },
        { "rectangle_styles", true, 0 },
        { "circle_styles", true, 1 },
        { "ring_styles", true, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RgnHandle region = NewRgn();
        const Rect whole = { 0, 0, kSide, kSide };
        if (c.shape == 0) {
            // A Rect lists top, left, bottom, right, so this one is 230 wide and 200 high.
            const Rect r = { 0, 0, 200, 230 };
            RectRgn(region, &r);
        } else {
            RgnHandle outer = oval(whole);
            CopyRgn(outer, region);
            if (c.shape == 2) {
                RgnHandle hole = oval({ 70, 70, 170, 170 });
                // Replaces the plain circle copied above with the ring. The hole runs from 70 to
                // 170 both ways, so it shares the circle's centre at 120.
                DiffRgn(outer, hole, region);
                DisposeRgn(hole);
            }
            DisposeRgn(outer);
        }
        const lv::test::Image image = draw_in(region, styled_text(c.severalStyles));
        DisposeRgn(region);
        expect_golden(c.name, image);
    }
}

TEST_F(TextDrawingTest, ContainedTextIsDrawnThroughThePlainFunctionAtItsPanel)
{
    ObjectRecHandle panel = make(kPanelObject, { 20, 30, 220, 230 });
    ObjectRecHandle text = make(kTextObject, { 20, 30, 220, 230 });
    (*text)->containerPartner = panel;
    (*panel)->containerPartner = text;
    (*text)->set_canBeRenderedWithPureType(1);
    lv::text_storage((*text)->nsTextStorage)->setAttributedString(styled_text(true));
    // The panel covers x 30 to 230 and y 20 to 220, so a side of 260 leaves a white margin all
    // round where stray ink can be counted.
    Canvas canvas(260);
    DrawObjectCocoaText(text, nullptr, canvas.c, false, false);
    const lv::test::Image image = canvas.image();
    int inkInside = 0, inkOutside = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Only blue is tested. The red run has a blue of 0.1, about 26 of 255, so it counts as
            // ink just as black does.
            if ((image.pixels[std::size_t(y * image.width + x)] & 0xFF) > 128)
                continue; // light
            (x >= 30 && x < 230 && y >= 20 && y < 220 ? inkInside : inkOutside)++;
        }
    // The panel has 200 x 200 = 40000 pixels, so this asks for ink on more than 5 % of them;
    // without it a blank drawing would pass the check below.
    EXPECT_GT(inkInside, 2000);
    EXPECT_EQ(inkOutside, 0);
    (*text)->containerPartner = nullptr;
    (*panel)->containerPartner = nullptr;
}

TEST_F(TextDrawingTest, OutlinesWrittenAsPostScriptRenderInGhostscriptAsWeRasteriseThem)
{
    // The laid-out outlines of a styled text as one path, y down in page points.
    NSTextStorage storage(styled_text(true));
    // The width of 220 leaves 10 points on each side of the 240 page, which is the offset added to
    // each glyph. The huge height lets the whole text fit in one container.
    NSTextContainer container({ 220, 1e6f });
    NSLayoutManager lm;
    lm.addTextContainer(&container);
    storage.addLayoutManager(&lm);
    NSBezierPath all;
    for (UInt32 g = 0; g < lm.glyphRangeForTextContainer(&container).length; ++g) {
        // Glyphs marked as not shown have nothing to outline.
        if (lm.notShownAttributeForGlyphAtIndex(g))
            continue;
        NSRange r;
        const NSRect frag = lm.lineFragmentRectForGlyphAtIndex(g, &r);
        const NSPoint loc = lm.locationForGlyphAtIndex(g);
        const UInt32 glyph = lm.glyphAtIndex(g);
        // A glyph's location is relative to its line fragment, so the fragment's origin is added
        // to get a position on the page.
        const NSPoint at { frag.origin.x + loc.x + 10, frag.origin.y + loc.y + 10 };
        all.appendBezierPath(NSLayoutManager::pathForPackedGlyphs(&glyph, &at, 1, *lm.fontForGlyphAtIndex(g), true));
    }
    ASSERT_GT(all.elementCount(), 500u);

    // PostScript of the path, page y up.
    std::string ps = "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 240 240\n<< /PageSize [240 240] >> setpagedevice\n"
                     "1 1 1 setrgbcolor 0 0 240 240 rectfill 0 0 0 setrgbcolor newpath\n";
    char buf[160];
    // PostScript's y grows upwards, so a point at y = 10 is written as 230, the same flip the
    // Canvas makes.
    auto y = [](float v) { return 240.0 - v; };
    for (std::size_t i = 0; i < all.elementCount(); ++i) {
        const auto& e = all.elementAtIndex(i);
        switch (e.type) {
        case NSMoveToBezierPathElement:
            std::snprintf(buf, sizeof buf, "%.4f %.4f moveto\n", e.points[0].x, y(e.points[0].y));
            break;
        case NSLineToBezierPathElement:
            std::snprintf(buf, sizeof buf, "%.4f %.4f lineto\n", e.points[0].x, y(e.points[0].y));
            break;
        case NSCurveToBezierPathElement:
            std::snprintf(buf, sizeof buf, "%.4f %.4f %.4f %.4f %.4f %.4f curveto\n", e.points[0].x, y(e.points[0].y),
                e.points[1].x, y(e.points[1].y), e.points[2].x, y(e.points[2].y));
            break;
        case NSClosePathBezierPathElement:
            std::snprintf(buf, sizeof buf, "closepath\n");
            break;
        }
        ps += buf;
    }
    ps += "fill showpage\n";
    const std::string dir = testing::TempDir();
    const std::string psPath = dir + "outlines.ps", pngPath = dir + "outlines_gs.png";
    std::ofstream(psPath) << ps;
    // At 72 dots per inch a point is one pixel, so the page comes out as 240 x 240, the size of
    // the canvas. The alpha bits turn on anti-aliasing, as a hard-edged drawing would differ more
    // along the curves. The test needs gs to be installed.
    ASSERT_EQ(lv::test::run_program({ "gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r72", "-dGraphicsAlphaBits=4",
        "-sOutputFile=" + pngPath, psPath }), 0);
    lv::test::Image theirs;
    // The result is kept and asserted only after both files are removed, since a failed ASSERT
    // leaves the test at once.
    const bool read = lv::test::read_png(pngPath, theirs);
    std::remove(psPath.c_str());
    std::remove(pngPath.c_str());
    ASSERT_TRUE(read);

    Canvas canvas;
    NSGraphicsContext* ctx = NSGraphicsContext::graphicsContextWithGraphicsPort(canvas.c, true);
    {
        CurrentGraphicsContext current(ctx);
        CGContextSetRGBFillColor(canvas.c, 0, 0, 0, 1);
        all.fill();
    }
    const lv::test::Image ours = canvas.image();
    // The loop below uses one index for both pictures, so they must be the same size before it
    // starts.
    ASSERT_EQ(theirs.width, ours.width);
    ASSERT_EQ(theirs.height, ours.height);
    // Tolerance: no pixel differs by more than half the grey range except along edges,
    // and those are fewer than 1 % of the page.
    int differing = 0, ink = 0;
    for (std::size_t i = 0; i < ours.pixels.size(); ++i) {
        // The drawing is black on white, so one channel stands for the grey value.
        const int a = int(ours.pixels[i] & 0xFF), b = int(theirs.pixels[i] & 0xFF);
        ink += a < 128;
        differing += std::abs(a - b) > 128;
    }
    EXPECT_GT(ink, 1500);
    // The limit is 57600 / 100 = 576 pixels. The ink check before it keeps two blank pages from
    // passing as equal.
    EXPECT_LT(differing, int(ours.pixels.size() / 100));
    lv::test::write_png(lv::test::test_output_dir() + "/outlines_ours.png", ours.view());
    std::remove(psPath.c_str());
}

TEST_F(TextDrawingTest, EnvelopeTextOutlinesFollowTheShape)
{
    ObjectRecHandle text = make(kTextObject, { 20, 20, 120, 220 });
    lv::text_storage((*text)->nsTextStorage)->setAttributedString(NSAttributedString(u"Envelope", [] {
        TextAttributes a;
        a.font = font("Helvetica-Bold", 36);
        return a;
    }()));
    // Starts empty, so a size above 0 afterwards shows that a path was stored, and the record is
    // read only after that check.
    Handle path = NewHandle(0);
    MakeCustomPathFromCocoaText(text, path, false);
    ASSERT_GT(GetHandleSize(path), 0);
    auto record = TypedHandle<CustomPathRecord>(path);
    // Draw the stored nodes: moves start, cubic control pairs, closes end.
    Canvas canvas;
    CGContextSetRGBFillColor(canvas.c, 0, 0, 0.5, 1);
    CGContextBeginPath(canvas.c);
    // This points into the handle's block, so it holds only while the handle is neither resized
    // nor disposed; the loop does neither.
    const StoredPathNode* nodes = (*record)->nodes;
    for (SInt32 i = 0; i < (*record)->nodeCount; ++i) {
        const StoredPathNode& n = nodes[i];
        const double x = Fix2X(n.h), y = Fix2X(n.v);
        switch (n.kind) {
        case 1:
            CGContextMoveToPoint(canvas.c, x, y);
            break;
        case 2:
            CGContextAddLineToPoint(canvas.c, x, y);
            break;
        // A curve takes three nodes in a row: this one and the next are the control points, and
        // the third is the end point.
        case 4:
            // Guards the two nodes read ahead: with 10 nodes a curve starting at 8 would need node
            // 10, so it is left out.
            if (i + 2 >= (*record)->nodeCount)
                break;
            CGContextAddCurveToPoint(canvas.c, x, y, Fix2X(nodes[i + 1].h), Fix2X(nodes[i + 1].v), Fix2X(nodes[i + 2].h),
                Fix2X(nodes[i + 2].v));
            // With the loop's own step this passes all three nodes: a curve at 5 uses 5, 6 and 7,
            // and the next node read is 8.
            i += 2;
            break;
        case 6:
            CGContextClosePath(canvas.c);
            break;
        default:
            CGContextAddLineToPoint(canvas.c, x, y);
            break;
        }
    }
    CGContextFillPath(canvas.c);
    DisposeHandle(path);
    expect_golden("envelope_rectangle", canvas.image());
}

}
