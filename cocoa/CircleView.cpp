/*
 * Sets text around a circle in a view and turns it on a timer. The text storage feeds a layout
 * manager that lays the lines out flat in one huge container; placements() bends those positions
 * into points and rotations, and drawTheGlyphs() paints one glyph at each. The setters only store
 * a value and invalidate, so a timer step reaches the screen through the next draw. One shared
 * pointer names the last view made, and the window code and the drawing into another context find
 * the view through it.
 */
#include "cocoa/CircleView.h"

#include "cocoa/CocoaServices.h"
#include "cocoa/EditorViewSupport.h"
#include "foundation/ui/LoneWindow.h"
#include "platform/appkit/GraphicsContext.h"
#include "platform/cf/CFString.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

#include <chrono>
#include <cmath>

namespace {

const CFStringRef kCircleViewClassID = CFSTR("com.brellansoftware.lettrovane.CircleView");

// The timer's period: a step a frame at most (never a busy loop).
constexpr EventTimerInterval kAnimationPeriod = 1.0 / 30.0;

// Returned by reference so that callers can replace the pointer as well as read it. It does not
// own the view.
CircleView*& shared_view()
{
    static CircleView* view = nullptr;
    return view;
}

double now_seconds()
{
    // A steady clock, so a change of the system's time can't make the text jump or turn backwards.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The window is gone; a view it left behind stops turning.
void forget_view()
{
    // The pointer is already null if the view was destroyed first, since the destructor clears it.
    if (CircleView* view = shared_view())
        view->stopAnimation();
    shared_view() = nullptr;
}

constinit lv::LoneWindow g_window{ forget_view };

WindowRef build_window()
{
    return MakeSampleWindow(kWindowStandardDocumentAttributes | kWindowCompositingAttribute,
                            Rect{ 120, 160, 120 + 460, 160 + 460 }, "Text on a Circle",
                            HIRect{ { 0, 0 }, { 460, 460 } }, [](WindowRef w) -> TView* {
                                CircleView* view = nullptr;
                                if (CircleView::Create(w, &view) != noErr)
                                    return nullptr;
                                // Half of the 460-point view. As it isn't zero, the fallback in
                                // Draw() leaves it alone.
                                view->setCenter(HIPoint{ 230, 230 });
                                return view;
                            });
}

std::u16string sample_text()
{
    return u"Lettrovane sets its type on a circle, glyph by glyph.\nEvery line turns around the same centre.";
}

}

// Angles run clockwise from straight up, so a start of pi/2 puts the beginning of each line at
// three o'clock, and a velocity of pi/2 radians a second makes a full turn in four seconds. The
// container is so wide that sample lines break only at their newline.
CircleView::CircleView(HIViewRef view)
    : TView(view)
    , m_startingAngle(float(M_PI / 2))
    , m_angularVelocity(float(M_PI / 2))
    , m_container(NSSize { 100000, 100000 })
{
    TextAttributes a;
    a.font = NSFont::named("Helvetica", 18);
    if (!a.font)
        a.font = NSFont::systemFontOfSize(18);
    m_storage.setAttributedString(NSAttributedString(sample_text(), a));
    m_storage.addLayoutManager(&m_manager);
    m_manager.addTextContainer(&m_container);
    shared_view() = this;
}

CircleView::~CircleView()
{
    // The timer holds a bare pointer to this view, so it must be gone before the object is.
    stopAnimation();
    m_storage.removeLayoutManager(&m_manager);
    // The shared view goes with the last view made; none is named after it is gone.
    if (shared_view() == this)
        shared_view() = nullptr;
}

OSStatus CircleView::Construct(HIViewRef view, TView** outInstance)
{
    *outInstance = new CircleView(view);
    return noErr;
}

OSStatus CircleView::Create(WindowRef window, CircleView** outView)
{
    static bool registered = false;
    HIViewRef view = nullptr;
    // On this path *outView is not written, so callers should set it to null beforehand or check
    // the result.
    if (OSStatus err = CreateEditorView(window, kCircleViewClassID, Construct, &registered, &view))
        return err;
    *outView = static_cast<CircleView*>(static_cast<TView*>(HIObjectDynamicCast(view, kCircleViewClassID)));
    return *outView ? noErr : paramErr;
}

CircleView* CircleView::sharedCircleView() { return shared_view(); }

ControlKind CircleView::GetKind() { return { FOUR_CHAR_CODE("ZQcv"), FOUR_CHAR_CODE("ZQcv") }; }

ControlPartCode CircleView::HitTest(const HIPoint&) { return kControlIndicatorPart; }

// The centre jumps to the event's mouse location and the call returns at once; no loop here
// follows a drag.
OSStatus CircleView::Track(TCarbonEvent& event, ControlPartCode* outPart)
{
    HIPoint where {};
    event.GetHIPointParameter(kEventParamMouseLocation, &where);
    setCenter(where);
    *outPart = kControlIndicatorPart;
    return noErr;
}

void CircleView::setCenter(HIPoint p)
{
    m_center = p;
    Invalidate();
}

void CircleView::setRadius(float r)
{
    m_radius = r;
    Invalidate();
}

void CircleView::setStartingAngle(float a)
{
    m_startingAngle = a;
    Invalidate();
}

void CircleView::setAngularVelocity(float v)
{
    m_angularVelocity = v;
    Invalidate();
}

void CircleView::setString(std::u16string_view text)
{
    m_storage.replaceCharactersInRange({ 0, m_storage.length() }, text);
    Invalidate();
}

void CircleView::setColor(const NSColor& color)
{
    // Empty text has no characters to carry the colour, so a colour set then is not kept.
    if (m_storage.length())
        m_storage.modifyAttributes({ 0, m_storage.length() }, [&](TextAttributes& a) { a.foregroundColor = color; });
    Invalidate();
}

void CircleView::startAnimation()
{
    // Installing over a running timer would lose its reference, and it could no longer be removed.
    stopAnimation();
    // Restarting the clock keeps the time spent stopped out of the first step.
    m_lastTime = now_seconds();
    InstallEventLoopTimer(GetMainEventLoop(), kAnimationPeriod, kAnimationPeriod, fire, this, &m_timer);
}

void CircleView::stopAnimation()
{
    if (m_timer) {
        RemoveEventLoopTimer(m_timer);
        // Null means not running: toggleAnimation() tests it, and a second stop does nothing.
        m_timer = nullptr;
    }
}

void CircleView::toggleAnimation()
{
    if (m_timer)
        stopAnimation();
    else
        startAnimation();
}

void CircleView::fire(EventLoopTimerRef, void* data)
{
    auto* view = static_cast<CircleView*>(data);
    // A hidden window has nothing to turn: the timer ends with it.
    WindowRef owner = view->GetOwner();
    if (!owner || !IsWindowVisible(owner)) {
        view->stopAnimation();
        return;
    }
    view->performAnimation(now_seconds());
}

// At pi/2 radians a second, a tick of 1/30 s turns the text 3 degrees, and a late one of 0.5 s
// turns it 45.
void CircleView::performAnimation(double now)
{
    // The whole time since the last step, however long: the turn keeps its speed.
    setStartingAngle(float(double(m_angularVelocity) * (now - m_lastTime) + double(m_startingAngle)));
    m_lastTime = now;
}

// Turns x into arc length and y into distance from the centre. There is one entry for each glyph,
// in glyph order, because drawTheGlyphs() pairs the two by index.
std::vector<CircleView::Placement> CircleView::placements()
{
    std::vector<Placement> out;
    const NSRange glyphs = m_manager.glyphRangeForTextContainer(&m_container);
    if (glyphs.length == 0)
        return out;
    const double height = m_manager.usedRectForTextContainer(&m_container).size.height;
    // All positions are gathered first, since a glyph's rotation also needs its neighbour's x.
    std::vector<double> xs(glyphs.length), ys(glyphs.length);
    for (UInt32 i = 0; i < glyphs.length; ++i) {
        const NSRect fragment = m_manager.lineFragmentRectForGlyphAtIndex(glyphs.location + i, nullptr);
        const NSPoint at = m_manager.locationForGlyphAtIndex(glyphs.location + i);
        xs[i] = double(fragment.origin.x) + at.x;
        ys[i] = double(fragment.origin.y) + at.y;
    }
    for (UInt32 i = 0; i < glyphs.length; ++i) {
        // The bottom of the text lies at m_radius and earlier lines lie further out: with radius
        // 100 and height 44, baselines at 18 and 40 get distances 126 and 104.
        const double d = double(m_radius) + height - ys[i];
        // A line that reaches the centre has no circle to stand on, and dividing by d would fail
        // or mirror it. Its glyphs go upright to the centre, keeping their entries.
        if (d <= 0) {
            out.push_back({ m_center.x, m_center.y, 0 });
            continue;
        }
        // Arc length over radius gives the angle: x = 60 at distance 120 is 0.5 radians past the
        // start.
        const double theta = double(m_startingAngle) + xs[i] / d;
        double turn;
        // Within a line, the mean of this x and the next is about the glyph's middle, so it is
        // tangent there and not at its left edge. With x of 60 and 72 at distance 120, it stands
        // at 0.5 but turns by 0.55.
        if (i + 1 < glyphs.length)
            turn = double(m_startingAngle) + (xs[i] + xs[i + 1]) / (2 * d);
        else if (i > 0)
            turn = double(m_startingAngle) + (2 * xs[i] - xs[i - 1]) / d;
        else
            turn = theta; // a lone glyph faces along the circle where it stands
        // Angles from straight up, clockwise; y grows down here.
        out.push_back({ float(m_center.x + d * std::sin(theta)), float(m_center.y - d * std::cos(theta)), turn });
    }
    return out;
}

void CircleView::drawTheGlyphs(CGContextRef context, const CGRect& bounds)
{
    CGContextSaveGState(context);
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    CGContextFillRect(context, bounds);
    const std::vector<Placement> places = placements();
    NSGraphicsContext* ctx = NSGraphicsContext::graphicsContextWithGraphicsPort(context, true);
    if (ctx && !places.empty()) {
        CurrentGraphicsContext current(ctx);
        const NSRange glyphs = m_manager.glyphRangeForTextContainer(&m_container);
        for (UInt32 i = 0; i < glyphs.length; ++i) {
            const NSRect fragment = m_manager.lineFragmentRectForGlyphAtIndex(glyphs.location + i, nullptr);
            const NSPoint at = m_manager.locationForGlyphAtIndex(glyphs.location + i);
            // Saved for each glyph, or the moves and rotations would add up from one to the next.
            CGContextSaveGState(context);
            // Moving before rotating makes the glyph turn about its own point on the circle; the
            // other order would swing that point around the view's origin.
            CGContextTranslateCTM(context, places[i].x, places[i].y);
            CGContextRotateCTM(context, places[i].turn);
            // The glyph's own origin falls on the circle.
            m_manager.drawGlyphsForGlyphRange({ glyphs.location + i, 1 }, { -fragment.origin.x - at.x, -fragment.origin.y - at.y });
            CGContextRestoreGState(context);
        }
    }
    CGContextRestoreGState(context);
}

void CircleView::Draw(RgnHandle, CGContextRef context)
{
    const HIRect b = Bounds();
    // A centre of exactly (0, 0) counts as not set. Once filled in here it stays, even if the view
    // is resized later.
    if (m_center.x == 0 && m_center.y == 0)
        m_center = HIPoint { b.size.width / 2, b.size.height / 2 };
    drawTheGlyphs(context, CGRectMake(b.origin.x, b.origin.y, b.size.width, b.size.height));
}

void ShowCircleViewWindow()
{
    if (!g_window.show(build_window))
        return;
    // A view whose timer ended while the window was hidden starts again here; one still turning
    // keeps its clock.
    if (CircleView* view = shared_view(); view && !view->animating())
        view->startAnimation();
}

OSStatus DrawCircleViewIntoContext(CGContextRef context)
{
    CircleView* view = CircleView::sharedCircleView();
    // Having nothing to draw also returns 0, so the result doesn't tell whether anything was
    // painted.
    if (!view || !context)
        return 0;
    const HIRect b = view->Bounds();
    view->drawTheGlyphs(context, CGRectMake(b.origin.x, b.origin.y, b.size.width, b.size.height));
    return 0;
}
