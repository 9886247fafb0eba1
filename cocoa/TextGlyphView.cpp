/*
 * Draws a window of sample text whose letters are outlines taken from a font, to show three ways
 * of feeding glyphs to a Bézier path. The view picks its font once when constructed and turns two
 * strings into glyph numbers then, packing one of them into bytes; the third string is looked up
 * on each draw. Drawing joins glyphs into paths, converts each to a Quartz path and fills or
 * strokes it. As a side effect, a draw with a usable font also frames the first outline in the
 * front document window through QuickDraw and the program-wide path node list.
 */
#include "cocoa/TextGlyphView.h"

#include "cocoa/EditorViewSupport.h"
#include "foundation/geometry/BezierPathAdditions.h"
#include "foundation/ui/LoneWindow.h"
#include "model/WindowTable.h"
#include "paths/CurveDrawing.h"
#include "paths/PathNodeList.h"
#include "platform/cf/CFString.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "render/RenderServices.h"

#include <algorithm>
#include <cmath>

namespace {

const CFStringRef kTextGlyphViewClassID = CFSTR("com.brellansoftware.lettrovane.TextGlyphView");

// The sample's face; where it is not installed the font registry's nearest face stands in,
// else the system font.
constexpr const char* kSampleFontName = "LucidaHandwriting-Italic";
constexpr double kSampleFontSize = 64;

// The window's content: wide enough for the longest line at the font's size.
constexpr SInt16 kWindowWidth = 620, kWindowHeight = 340;

constinit lv::LoneWindow g_window;

// Tries the faces in order and takes a named font only when it really has a face behind it. The
// last choice is returned unchecked, so users of the result test both the optional and its face.
std::optional<NSFont> sample_font()
{
    if (auto f = NSFont::named(kSampleFontName, kSampleFontSize); f && f->face)
        return f;
    if (auto f = NSFont::named("Helvetica", kSampleFontSize); f && f->face)
        return f;
    return NSFont::systemFontOfSize(kSampleFontSize);
}

// Scales the advance from font units to points: 1024 units in a 2048-unit em at size 64 give 32
// points. The floor of 1 keeps a face that reports no em size from dividing by zero.
double advance_of(const NSFont& font, UInt32 glyph)
{
    const int em = std::max(font.face->metrics().unitsPerEm, 1);
    return font.face->advance(glyph) * font.pointSize / em;
}

// The glyphs' outlines one after the other from `at` (y up).
NSBezierPath glyph_run(const std::vector<UInt32>& glyphs, const NSFont& font, NSPoint at)
{
    NSBezierPath path;
    // The glyphs are appended at the path's current point, so one has to be set first. An empty
    // run yields just this move, which paints nothing.
    path.moveToPoint(at);
    if (!glyphs.empty())
        path.appendBezierPathWithGlyphs(glyphs.data(), glyphs.size(), font);
    return path;
}

// The Quartz path belongs to the caller and is released here. Filling uses up the context's
// current path, which is why stroking the same outline afterwards adds it again.
void fill_path(CGContextRef context, const NSBezierPath& path, CGFloat r, CGFloat g, CGFloat b)
{
    CGMutablePathRef p = path.quartzPath();
    CGContextSetRGBFillColor(context, r, g, b, 1);
    CGContextAddPath(context, p);
    CGContextFillPath(context);
    CGPathRelease(p);
}

void stroke_path(CGContextRef context, const NSBezierPath& path, CGFloat width, CGFloat r, CGFloat g, CGFloat b)
{
    CGMutablePathRef p = path.quartzPath();
    CGContextSetRGBStrokeColor(context, r, g, b, 1);
    CGContextSetLineWidth(context, width);
    CGContextAddPath(context, p);
    CGContextStrokePath(context);
    CGPathRelease(p);
}

// Rounds to the nearest 16.16 fixed-point value: 1.5 becomes 98304.
Fixed fixed(double v) { return Fixed(std::lround(v * 65536.0)); }

}

OSStatus TextGlyphView::Construct(HIViewRef view, TView** outInstance)
{
    *outInstance = new TextGlyphView(view);
    return noErr;
}

TextGlyphView::TextGlyphView(HIViewRef view)
    : TView(view)
    , m_font(sample_font())
{
    // These calls read the font and then the second array, so the order matters. With no usable
    // face both arrays stay empty and the packed form is a single zero byte.
    m_glyphArray = glyphs_of("Glyph Array.");
    m_packedGlyphArray = glyphs_of("Packed Glyphs");
    m_packedGlyphs = packGlyphs(m_packedGlyphArray);
}

OSStatus TextGlyphView::Create(WindowRef window, TextGlyphView** outView)
{
    // Shared by all calls, so that the view class is registered with the toolbox once however many
    // views are made.
    static bool registered = false;
    HIViewRef view = nullptr;
    if (OSStatus err = CreateEditorView(window, kTextGlyphViewClassID, Construct, &registered, &view))
        return err;
    *outView = static_cast<TextGlyphView*>(static_cast<TView*>(HIObjectDynamicCast(view, kTextGlyphViewClassID)));
    return *outView ? noErr : paramErr;
}

ControlKind TextGlyphView::GetKind() { return { FOUR_CHAR_CODE("ZQtg"), FOUR_CHAR_CODE("ZQtg") }; }

std::vector<UInt32> TextGlyphView::glyphs_of(const std::string& text) const
{
    std::vector<UInt32> glyphs;
    if (!m_font || !m_font->face)
        return glyphs;
    // One glyph per byte, so multi-byte characters are not combined. Going through unsigned char
    // keeps bytes above 127 from sign-extending into huge character codes.
    for (char c : text)
        glyphs.push_back(m_font->face->glyph_for(char32_t(static_cast<unsigned char>(c))));
    return glyphs;
}

std::vector<UInt8> TextGlyphView::packGlyphs(const std::vector<UInt32>& glyphs)
{
    // Room for four bytes a glyph and the end mark, as the widest packing needs; the
    // fonts here number their glyphs below 65536, so two bytes a glyph are used.
    std::vector<UInt8> packed(4 * glyphs.size() + 1, 0);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        // High byte first: glyph 0x0141 is stored as 01 41. Higher bits would be dropped.
        packed[2 * i] = UInt8(glyphs[i] >> 8);
        packed[2 * i + 1] = UInt8(glyphs[i]);
    }
    return packed;
}

// The count must come from the caller because the buffer is longer than its contents: 13 glyphs
// take 26 of 53 bytes, and reading on would turn the spare zeros into glyph 0. The bounds test
// stops early when the count exceeds what the buffer holds.
std::vector<UInt32> TextGlyphView::unpackGlyphs(const std::vector<UInt8>& packed, std::size_t count)
{
    std::vector<UInt32> glyphs;
    for (std::size_t i = 0; i < count && 2 * i + 1 < packed.size(); ++i)
        glyphs.push_back(UInt32(packed[2 * i]) << 8 | packed[2 * i + 1]);
    return glyphs;
}

void TextGlyphView::echo_in_front_document(const NSBezierPath& path) const
{
    WindowRef window = lv::window_from_reference(gFrontDocumentWindow.ref);
    if (!window || !IsValidWindowPtr(window))
        return;
    // QuickDraw draws into whichever port is current, so the caller's port and device are saved
    // here and put back at the end.
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    GetGWorld(&savedPort, &savedDevice);
    SetPortToWindow(gFrontDocumentWindow);
    PenNormal();
    PenSize(5, 5);
    Rect bounds {};
    GetPortBounds(GetWindowPort(window), &bounds);
    const double height = bounds.bottom - bounds.top;
    // Enlarges three times and turns y over, since the port's y grows down: in a port 600 high,
    // (10, 20) becomes (30, 540).
    auto node = [&](NSPoint p, UInt16 kind) { (void)AppendPathNode(fixed(3.0 * p.x), fixed(height - 3.0 * p.y), kind, false); };
    // The node list is shared with the program's other path drawing, so it is emptied before this
    // outline goes in.
    ResetPathNodeList();
    for (std::size_t i = 0; i < path.elementCount(); ++i) {
        const NSBezierPath::Element& e = path.elementAtIndex(i);
        switch (e.type) {
        case NSMoveToBezierPathElement: node(e.points[0], 1); break;
        case NSLineToBezierPathElement: node(e.points[0], 2); break;
        case NSCurveToBezierPathElement:
            // A curve becomes three nodes in order: both control points (4 and 5), then the end
            // point (3).
            node(e.points[0], 4);
            node(e.points[1], 5);
            node(e.points[2], 3);
            break;
        case NSClosePathBezierPathElement:
            // A close carries the first point of the element before it.
            node(i > 0 ? path.elementAtIndex(i - 1).points[0] : NSPoint {}, 6);
            break;
        }
    }
    FramePathNodeList();
    PenNormal();
    QDFlushPortBuffer(GetWindowPort(window), nullptr);
    SetGWorld(savedPort, savedDevice);
}

void TextGlyphView::drawSample(CGContextRef context, const CGRect& bounds)
{
    CGContextSaveGState(context);
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    CGContextFillRect(context, bounds);
    // The sample is laid out y up from the view's bottom left.
    CGContextTranslateCTM(context, bounds.origin.x, bounds.origin.y + bounds.size.height);
    // After the flip, y counts up from the bottom edge: in a view 340 high the baseline at 20 lies
    // 320 below the top.
    CGContextScaleCTM(context, 1, -1);
    CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
    CGContextSetLineWidth(context, 1);
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, 0, 20);
    CGContextAddLineToPoint(context, bounds.size.width, 20);
    CGContextStrokePath(context);
    if (!m_font || !m_font->face) {
        CGContextRestoreGState(context);
        return;
    }
    const NSFont& font = *m_font;

    // Glyph by glyph: each outline at the point the ones before it advanced to.
    NSBezierPath single;
    NSPoint current { 10, 20 };
    for (char c : std::string("Single Glyphs")) {
        const UInt32 glyph = font.face->glyph_for(char32_t(static_cast<unsigned char>(c)));
        // The move places this glyph before the pen position advances for the next one.
        single.moveToPoint(current);
        current.x += float(advance_of(font, glyph));
        appendBezierPathWithGlyph_ZQ(single, glyph, font);
    }
    echo_in_front_document(single);
    stroke_path(context, single, 2, 0.5, 0, 0.5);

    const NSBezierPath array = glyph_run(m_glyphArray, font, { 10, 100 });
    // Filled before stroking, because half the stroke's width lies inside the outline and a later
    // fill would cover it.
    fill_path(context, array, 1, 1, 0);
    stroke_path(context, array, 1, 0, 0, 1);

    const std::vector<UInt32> packed = unpackGlyphs(m_packedGlyphs, m_packedGlyphArray.size());
    const NSBezierPath packedPath = glyph_run(packed, font, { 10, 180 });
    fill_path(context, packedPath, 0, 1, 0);
    stroke_path(context, packedPath, 4, 0, 0, 0);
    // The same glyphs shown as text, in orange.
    fill_path(context, glyph_run(packed, font, { 10, 260 }), 1, 0.5, 0);
    CGContextRestoreGState(context);
}

// Ignores the limit region and repaints the whole view.
void TextGlyphView::Draw(RgnHandle, CGContextRef context)
{
    const HIRect b = Bounds();
    drawSample(context, CGRectMake(b.origin.x, b.origin.y, b.size.width, b.size.height));
}

namespace {

WindowRef build_window()
{
    return MakeSampleWindow(kWindowStandardDocumentAttributes | kWindowCompositingAttribute,
                            Rect{ 160, 220, SInt16(160 + kWindowHeight), SInt16(220 + kWindowWidth) }, "Glyph Outlines",
                            HIRect{ { 0, 0 }, { float(kWindowWidth), float(kWindowHeight) } },
                            [](WindowRef w) -> TView* {
                                TextGlyphView* view = nullptr;
                                return TextGlyphView::Create(w, &view) == noErr ? view : nullptr;
                            });
}

}

void ShowTextGlyphWindow() { (void)g_window.show(build_window); } // a sample that cannot be made does not show

WindowRef TextGlyphWindow() { return g_window.window(); }
