/*
 * Shows a sample window whose single view draws the name of its current drawing mode, using that
 * very mode: outlined glyphs, or text set by a layout manager. A click goes through Track to
 * selectDrawingMode, which stores the mode and invalidates the view; Draw then passes the view's
 * bounds to drawMode. DrawCGlyphSampleView calls the same drawMode directly on a context it is
 * given, with a temporary window to hold the view.
 */
#include "cocoa/GlyphSampleView.h"

#include "cocoa/EditorViewSupport.h"
#include "foundation/ui/LoneWindow.h"
#include "platform/appkit/BezierPath.h"
#include "platform/appkit/GraphicsContext.h"
#include "platform/appkit/LayoutManager.h"
#include "platform/appkit/TextContainer.h"
#include "platform/appkit/TextStorage.h"
#include "platform/cf/CFString.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

namespace {

const CFStringRef kGlyphViewClassID = CFSTR("com.brellansoftware.lettrovane.CGlyphView");

constinit lv::LoneWindow g_window;

// Widens byte by byte, which is right only for ASCII; the mode names passed in here are all ASCII.
std::u16string utf16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// A line laid out by a layout manager in Helvetica 12 (the plain text of a string without
// attributes), drawn with its top left at `at`; answers its size.
NSSize draw_line(const std::string& text, NSPoint at, bool draw)
{
    TextAttributes a;
    a.font = NSFont::named("Helvetica", 12);
    NSTextStorage storage(NSAttributedString(utf16(text), a));
    NSLayoutManager manager;
    // Far larger than any mode name needs, so the line does not wrap; the zero padding below keeps
    // the text flush with `at`.
    NSTextContainer container(NSSize { 100000, 100000 });
    container.setLineFragmentPadding(0);
    storage.addLayoutManager(&manager);
    manager.addTextContainer(&container);
    // In AppKit, asking for the glyph range is what forces layout, so it comes before the used
    // rectangle is read.
    const NSRange glyphs = manager.glyphRangeForTextContainer(&container);
    const NSRect used = manager.usedRectForTextContainer(&container);
    if (draw && glyphs.length)
        manager.drawGlyphsForGlyphRange(glyphs, at);
    // Locals are destroyed in reverse order, the manager before the storage, so the two are parted
    // while both still exist.
    storage.removeLayoutManager(&manager);
    return used.size;
}

// The outline of the glyphs named by the characters, from the origin, y up as outlines
// are; drawn turned the right way up with the origin at `at`.
void stroke_named_glyphs(const std::string& names, NSPoint at)
{
    const std::optional<NSFont> font = NSFont::named("Helvetica", 100);
    if (!font || !font->face)
        return;
    NSBezierPath path;
    // Gives the path a current point, which AppKit needs before a glyph can be appended.
    path.moveToPoint({ 0, 0 });
    for (char c : names)
        path.appendBezierPathWithGlyph(font->face->glyph_named(std::string(1, c)), *font);
    // Flips y and moves the origin to `at`: with `at` (250, 250), the outline point (10, 70) lands
    // at (260, 180), above the baseline in a view whose y grows downwards.
    path.transform(CGAffineTransform { 1, 0, 0, -1, at.x, at.y });
    path.stroke();
}

}

OSStatus CGlyphView::Construct(HIViewRef view, TView** outInstance)
{
    *outInstance = new CGlyphView(view);
    return noErr;
}

OSStatus CGlyphView::Create(WindowRef window, CGlyphView** outView)
{
    // Static so that CreateEditorView is handed the same flag for every view made in the run.
    static bool registered = false;
    HIViewRef view = nullptr;
    if (OSStatus err = CreateEditorView(window, kGlyphViewClassID, Construct, &registered, &view))
        return err;
    *outView = static_cast<CGlyphView*>(static_cast<TView*>(HIObjectDynamicCast(view, kGlyphViewClassID)));
    return *outView ? noErr : paramErr;
}

ControlKind CGlyphView::GetKind() { return { FOUR_CHAR_CODE("ZQgv"), FOUR_CHAR_CODE("ZQgv") }; }

// The whole view is one part, so the point does not matter.
ControlPartCode CGlyphView::HitTest(const HIPoint&) { return kControlIndicatorPart; }

OSStatus CGlyphView::Track(TCarbonEvent&, ControlPartCode* outPart)
{
    // No mode control on this platform's window: each click shows the next mode.
    selectDrawingMode(m_mode >= 8 ? 4 : m_mode + 1);
    *outPart = kControlIndicatorPart;
    return noErr;
}

// The number is not checked here: modeName answers an empty name for one outside 4 to 8, and
// drawMode then leaves only the white background.
void CGlyphView::selectDrawingMode(SInt32 mode)
{
    m_mode = mode;
    Invalidate();
}

std::string CGlyphView::modeName(SInt32 mode)
{
    switch (mode) {
    case 4: return "Bezier Path Character Mode";
    case 5: return "Bezier Path String Mode";
    case 6: return "String Drawing Mode";
    case 7: return "Centred String Drawing Mode";
    case 8: return "Layout Manager Mode";
    default: return {};
    }
}

void CGlyphView::drawMode(CGContextRef context, const CGRect& bounds)
{
    // Paired with the restore at the end, so the colours set here do not leak into the caller's
    // context.
    CGContextSaveGState(context);
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    CGContextFillRect(context, bounds);
    CGContextSetRGBFillColor(context, 0, 0, 0, 1);
    CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
    const std::string name = modeName(m_mode);
    NSGraphicsContext* ctx = NSGraphicsContext::graphicsContextWithGraphicsPort(context, true);
    if (ctx && !name.empty()) {
        // Scoped to this block, so it ends before the graphics state is restored.
        CurrentGraphicsContext current(ctx);
        const NSPoint c { float(bounds.origin.x + bounds.size.width / 2), float(bounds.origin.y + bounds.size.height / 2) };
        switch (m_mode) {
        case 4: stroke_named_glyphs(name.substr(0, 1), c); break;
        case 5: stroke_named_glyphs(name, c); break;
        case 6: draw_line(name, c, true); break;
        case 7: {
            // A first pass only measures, because the top left depends on the size: a 180 by 14
            // line centred on (250, 250) starts at (160, 243).
            const NSSize size = draw_line(name, c, false);
            draw_line(name, { c.x - size.width / 2, c.y - size.height / 2 }, true);
            break;
        }
        case 8: draw_line(name, { float(bounds.origin.x), float(bounds.origin.y) }, true); break;
        default: break;
        }
    }
    CGContextRestoreGState(context);
}

void CGlyphView::Draw(RgnHandle, CGContextRef context)
{
    // The region argument is ignored; the full bounds are repainted each time.
    const HIRect b = Bounds();
    drawMode(context, CGRectMake(b.origin.x, b.origin.y, b.size.width, b.size.height));
}

namespace {

WindowRef build_window()
{
    // Rect runs top, left, bottom, right, so the window starts 140 down and 200 across and is 500
    // square, matching the view's frame.
    return MakeSampleWindow(kWindowStandardDocumentAttributes | kWindowCompositingAttribute,
                            Rect{ 140, 200, 140 + 500, 200 + 500 }, "Glyph Drawing Modes",
                            HIRect{ { 0, 0 }, { 500, 500 } }, [](WindowRef w) -> TView* {
                                CGlyphView* view = nullptr;
                                return CGlyphView::Create(w, &view) == noErr ? view : nullptr;
                            });
}

}

void ShowGlyphSampleWindow() { (void)g_window.show(build_window); } // a sample that cannot be made does not show

OSStatus DrawCGlyphSampleView(CGContextRef context)
{
    if (!context)
        return paramErr;
    // A view of its own, in mode 8, drawn once into the context and gone.
    WindowRef w = nullptr;
    Rect bounds { 0, 0, 500, 500 };
    if (CreateNewWindow(kDocumentWindowClass, kWindowCompositingAttribute, &bounds, &w) != noErr)
        return memFullErr;
    CGlyphView* view = nullptr;
    OSStatus err = CGlyphView::Create(w, &view);
    if (err == noErr)
        view->drawMode(context, CGRectMake(0, 0, 500, 500));
    // Reached whether or not the view was made, so the temporary window goes in both cases; `view`
    // must not be used after this.
    DisposeWindow(w);
    return err;
}
