/*
 * Paints page 1 of the calibration PDF into an object's finished image and writes the two
 * calibration offsets over it. During a render, DrawAlignmentTestPageIntoFinishedImage checks the
 * object with DrawsAlignmentTestPage, wipes the image, moves the origin to the object's rectangle,
 * has RenderAlignmentTestPage draw, and derives the mask from the result. The positions come from
 * alignment_test_layout, which is called twice because the underline's length is known only after
 * the heading has been shown.
 */
#include "render/AlignmentTestPage.h"

#include "render/DrawObject.h"
#include "render/composite/PixelCompositing.h"

#include "foundation/OutputState.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/PageViewRecord.h"
#include "model/PageViewState.h"
#include "model/WindowControlBlock.h"
#include "platform/cf/CFURL.h"
#include "platform/files/Bundle.h"
#include "platform/fonts/QuartzText.h"
#include "platform/quartz/CGPDFDocument.h"
#include "platform/quartz/QuartzPorts.h"

#include <cmath>
#include <cstdio>
#include <string>

SInt32 gCalibrationOffsetH;
SInt32 gCalibrationOffsetV;

namespace {
// Empty means that the bundle's sheet is used.
std::string g_sheetOverride;

CGFloat trunc_of(double v) { return CGFloat(std::trunc(v)); }

void show(CGContextRef c, CGPoint at, const std::string& text)
{
    CGContextShowTextAtPoint(c, at.x, at.y, text.data(), text.size());
}
}

// For example, at 50 percent a 612 x 792 box in a world 400 high gives a 306 x 396 page whose
// bottom is at y = 4, a 5 point font and the heading at (198, 261).
lv::AlignmentTestLayout lv::alignment_test_layout(double p, double worldHeight, CGRect box, double a)
{
    AlignmentTestLayout l {};
    const CGFloat pageHeight = trunc_of(p * box.size.height / 100);
    l.page = CGRectMake(trunc_of(box.origin.x), CGFloat(worldHeight) - pageHeight, trunc_of(p * box.size.width / 100),
        pageHeight);
    l.fontSize = trunc_of(p * 10 / 100);
    l.heading = CGPointMake(trunc_of(p * 396 / 100), trunc_of(p * 522 / 100));
    const CGFloat underlineLeft = trunc_of(p * 391 / 100);
    l.underlineFrom = CGPointMake(underlineLeft, trunc_of(p * 520 / 100));
    // At 100 percent the line starts at 391, 5 left of the heading. A heading 140 wide ends at 536
    // and the line at 391 + 140 + 10 = 541, so it overhangs by 5 at both ends.
    l.underlineTo = CGPointMake(trunc_of(underlineLeft + a + p * 10 / 100), l.underlineFrom.y);
    l.horizontal = CGPointMake(trunc_of(l.heading.x + p * 32 / 100), trunc_of(p * 508 / 100));
    l.vertical = CGPointMake(l.horizontal.x, trunc_of(p * 496 / 100));
    return l;
}

std::string lv::alignment_test_sheet_path()
{
    return g_sheetOverride.empty() ? lv::bundle_resource_path("AlignmentTest", "pdf") : g_sheetOverride;
}

void lv::set_alignment_test_sheet_path(const std::string& path) { g_sheetOverride = path; }

void RenderAlignmentTestPage(CGContextRef c, const Rect& worldRect, CGRect clearRect, Boolean* cleared)
{
    if (!c)
        return;
    // A null `cleared` counts as not yet cleared. The flag is set before the sheet is looked for,
    // so it becomes true even when no sheet is drawn.
    if (!cleared || !*cleared)
        CGContextClearRect(c, clearRect);
    if (cleared)
        *cleared = true;
    const std::string path = lv::alignment_test_sheet_path();
    if (path.empty())
        return;
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path.data()),
        CFIndex(path.size()), false);
    if (!url)
        return;
    CGPDFDocumentRef sheet = CGPDFDocumentCreateWithURL(url);
    CGPDFPageRef page = CGPDFDocumentGetNumberOfPages(sheet) >= 1 ? CGPDFDocumentGetPage(sheet, 1) : nullptr;
    const CGRect box = page ? CGPDFPageGetBoxRect(page, kCGPDFMediaBox) : CGRectNull;
    // An empty media box has to be turned away here, because the scale below divides by its width
    // and height.
    if (!page || CGRectIsNull(box) || CGRectIsEmpty(box)) {
        CGPDFDocumentRelease(sheet);
        CFRelease(url);
        return;
    }
    const double p = double(gZoomPercent);
    const double worldHeight = double(SInt32(worldRect.bottom) - worldRect.top);
    // The advance is still unknown and passed as 0; it affects underlineTo alone, so every other
    // position is already final.
    const lv::AlignmentTestLayout first = lv::alignment_test_layout(p, worldHeight, box, 0);
    // The page scaled into its rectangle, the media box's corner on the rectangle's.
    CGContextSaveGState(c);
    CGContextTranslateCTM(c, first.page.origin.x, first.page.origin.y);
    CGContextScaleCTM(c, first.page.size.width / box.size.width, first.page.size.height / box.size.height);
    CGContextTranslateCTM(c, -box.origin.x, -box.origin.y);
    CGContextDrawPDFPage(c, page);
    CGContextRestoreGState(c);

    // The text is placed in world units, outside the page's scaling, and the saved state keeps its
    // font and colours from reaching the caller.
    CGContextSaveGState(c);
    CGContextSetRGBFillColor(c, 0, 0, 0, 1);
    CGContextSetRGBStrokeColor(c, 0, 0, 0, 1);
    CGContextSelectFont(c, "Helvetica", first.fontSize, kCGEncodingMacRoman);
    CGContextSetTextDrawingMode(c, kCGTextFill);
    // The position is set first so that the difference between the two readings is exactly the
    // heading's advance.
    CGContextSetTextPosition(c, first.heading.x, first.heading.y);
    const CGPoint before = CGContextGetTextPosition(c);
    show(c, first.heading, "Current Calibration Settings");
    const CGPoint after = CGContextGetTextPosition(c);
    const lv::AlignmentTestLayout l = lv::alignment_test_layout(p, worldHeight, box, double(after.x - before.x));
    CGContextBeginPath(c);
    CGContextMoveToPoint(c, l.underlineFrom.x, l.underlineFrom.y);
    CGContextAddLineToPoint(c, l.underlineTo.x, l.underlineTo.y);
    char text[64];
    std::snprintf(text, sizeof text, "Horizontal  =  %d", int(gCalibrationOffsetH));
    show(c, l.horizontal, text);
    std::snprintf(text, sizeof text, "Vertical  =  %d", int(gCalibrationOffsetV));
    show(c, l.vertical, text);
    // The underline, begun before the values were shown, is stroked last.
    CGContextStrokePath(c);
    CGContextRestoreGState(c);
    // The page belongs to the document, so the document is released only after the drawing is
    // done.
    CGPDFDocumentRelease(sheet);
    CFRelease(url);
}

Boolean DrawsAlignmentTestPage(ObjectRecHandle h)
{
    if (!gDrawingForOutput || !h || !*h || !IsAlignmentTestObject(h) || (*h)->rotateDegrees != 0)
        return false;
    // As every special object of an output render, only for a document shown in a page view.
    const WindowControlBlock* block = gCurDocControlBlock;
    return block && ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData);
}

void DrawAlignmentTestPageIntoFinishedImage(CDrawObject* draw)
{
    if (!draw || !draw->HasFinishedImage() || !DrawsAlignmentTestPage(draw->objectHandle))
        return;
    CGContextRef c = nullptr;
    if (QDBeginCGContext(draw->finishedImageWorld, &c) != noErr || !c)
        return;
    const Rect world = draw->finishedImageRect;
    // The wipe reaches 100 units past every edge: a world 612 wide is cleared from -100 to 712.
    CGContextClearRect(c, CGRectMake(-100, -100, SInt32(world.right) - world.left + 200,
        SInt32(world.bottom) - world.top + 200));
    // The sheet lies on the object's own rectangle, the page, not on the world round it
    // (the style's margin): a calibration sheet moved by the margin would measure the
    // margin as the printer's offset.
    const Rect page = (*draw->objectHandle)->rect;
    CGContextSaveGState(c);
    // Quartz counts y upward, so the vertical shift is taken between the bottoms. A world with
    // left -10 and bottom 802 round a page with left 0 and bottom 792 moves the origin by (10,
    // 10).
    CGContextTranslateCTM(c, SInt32(page.left) - world.left, SInt32(world.bottom) - page.bottom);
    // The whole image was wiped above, so the renderer is told to skip its own clearing and the
    // null rectangle is never used.
    Boolean cleared = true;
    RenderAlignmentTestPage(c, page, CGRectNull, &cleared);
    CGContextRestoreGState(c);
    // The drawing must have reached the pixels before the mask is taken from them.
    CGContextFlush(c);
    QDEndCGContext(draw->finishedImageWorld, &c);
    // The object covers what the page drew and nothing else.
    (void)ExtractInvertedAlpha(draw->finishedImageWorld, &world, draw->finishedMaskWorld);
}
