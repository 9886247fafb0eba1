/*
 * Plays a timed change between two captured pictures. The caller sets a style, captures both views
 * and calls `start`, which builds the filters and then the animation. Each timer tick sets the
 * progress from the clock and has the delegate redraw; the delegate's `draw` call comes back here,
 * and `frameImage` turns the eased progress into filter inputs and a picture. The last tick resets
 * the transition, which destroys the animation, and then calls `finished`. Pictures and filters
 * last for one run, so both views must be captured again before the next.
 */
#include "cocoa/ViewTransition.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lv {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFrameInterval = 1.0 / 60;

std::unique_ptr<CIFilter> filter_named(const char* name)
{
    // Defaults are set first, so that the inputs `buildFilters` leaves alone hold usable values. A
    // filter that does not exist comes back null, and the callers test for that.
    std::unique_ptr<CIFilter> f = CIFilter::filterWithName(name);
    if (f)
        f->setDefaults();
    return f;
}

std::vector<double> point(double x, double y) { return { x, y }; }

// Source over of premultiplied words: the top word over the bottom one.
std::uint32_t over(std::uint32_t top, std::uint32_t bottom)
{
    // Each channel is top + bottom * (255 - a) / 255, where adding 127 rounds the division. With a
    // top channel and alpha of 128 over 255, the second part is (255 * 127 + 127) / 255 = 127 and
    // the sum is 255. The opaque and empty cases skip the arithmetic, and the cap keeps an
    // overlarge channel from spilling into its neighbour.
    const std::uint32_t a = top >> 24;
    if (a == 255)
        return top;
    if (a == 0)
        return bottom;
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 24; shift += 8) {
        const std::uint32_t t = (top >> shift) & 0xFF, b = (bottom >> shift) & 0xFF;
        const std::uint32_t v = t + (b * (255 - a) + 127) / 255;
        out |= std::min<std::uint32_t>(v, 255) << shift;
    }
    return out;
}

}

double TransitionEaseInOut(double progress)
{
    // Clamping keeps the cubic inside 0 to 1. A quarter of the time gives 0.0625 * 2.5 = 0.15625,
    // and half of it gives exactly 0.5.
    const double p = std::clamp(progress, 0.0, 1.0);
    return p * p * (3 - 2 * p);
}

// ---- the animation ------------------------------------------------------------------------

TransitionAnimation::TransitionAnimation(Transition& owner, TransitionDelegate* delegate, double duration)
    : m_owner(owner)
    , m_delegate(delegate)
    , m_duration(duration > 0 ? duration : 0.5)
{
}

// The timer holds a bare pointer to this object, so it must be gone before the object is.
TransitionAnimation::~TransitionAnimation() { stopTimer(); }

void TransitionAnimation::stopTimer()
{
    if (m_timer)
        (void)RemoveEventLoopTimer(m_timer); // a timer already gone needs no removing
    m_timer = nullptr;
}

void TransitionAnimation::startAnimation()
{
    m_startTime = GetCurrentEventTime();
    // Draws the first frame at once instead of waiting for the first tick. That redraw reads the
    // owner's `m_animation`, so the owner must have stored this object before calling here.
    setCurrentProgress(0);
    if (InstallEventLoopTimer(GetCurrentEventLoop(), kFrameInterval, kFrameInterval, tick, this, &m_timer) != noErr) {
        // Without a timer the run still ends, at once, on its last frame.
        m_timer = nullptr;
        setCurrentProgress(1);
        // This destroys the object, so nothing may follow it here. `start` still returns true,
        // with the run already over.
        m_owner.animationEnded();
    }
}

void TransitionAnimation::tick(EventLoopTimerRef, void* self)
{
    auto* animation = static_cast<TransitionAnimation*>(self);
    // Progress comes from the clock and not from a count of ticks, so late ticks skip frames
    // without making the run longer. With a duration of 0.5, a tick 0.25 seconds after the start
    // gives 0.5.
    const double elapsed = GetCurrentEventTime() - animation->m_startTime;
    const double progress = std::min(1.0, elapsed / animation->m_duration);
    animation->setCurrentProgress(progress);
    if (progress >= 1.0)
        animation->m_owner.animationEnded(); // destroys the animation: nothing of it is read after
}

void TransitionAnimation::setCurrentProgress(double progress)
{
    m_progress = std::clamp(progress, 0.0, 1.0);
    if (m_delegate)
        m_delegate->display();
}

double TransitionAnimation::currentValue() const { return TransitionEaseInOut(m_progress); }

// ---- the transition -----------------------------------------------------------------------

const char* Transition::styleName(int style)
{
    // The order must follow the `Style` values, since the style is the index. A new style needs
    // its name at the same place in this list.
    static const char* const kNames[kStyleCount] = { "Copy Machine", "Dissolve", "Flash", "Mod", "Page Curl",
        "Ripple", "Swipe", "Flip", "Cube", "Zoom Blur" };
    return style >= 0 && style < kStyleCount ? kNames[style] : "";
}

Transition::Transition(TransitionDelegate* delegate, CIImageRef shadingImage)
    : m_delegate(delegate)
    , m_inputShadingImage(std::move(shadingImage))
{
}

Transition::~Transition() { reset(); }

// Call this before `start`: the filters are built once from the style, while `frameImage` reads
// style and direction again for each frame. A style changed during a run would no longer match its
// filters.
void Transition::setStyle(int style, float direction)
{
    m_style = style;
    m_direction = direction;
}

// The view is drawn at this moment, so what changes in it later does not reach the transition.
void Transition::setInitialView(const TransitionView& view) { m_initialImage = createCoreImage(view); }

void Transition::setFinalView(const TransitionView& view) { m_finalImage = createCoreImage(view); }

CIImageRef Transition::createCoreImage(const TransitionView& view)
{
    // The delegate's bounds decide the size for both captures, so the two pictures match even if
    // the views' frames differ.
    const CIRect b = m_delegate ? m_delegate->bounds() : view.frame();
    const int width = int(std::lround(b.width)), height = int(std::lround(b.height));
    if (width <= 0 || height <= 0)
        return nullptr;
    // Rows padded to 16 bytes, as the graphics hardware likes them.
    const std::size_t rowBytes = (std::size_t(width) * 4 + 15) & ~std::size_t(15);
    // A width of 5 takes 20 bytes, padded to 32, so a row is 8 words and both buffers are counted
    // in padded rows.
    const std::size_t rowWords = rowBytes / 4;
    std::vector<std::uint32_t> buffer(rowWords * std::size_t(height), 0);
    if (m_delegate)
        m_delegate->drawBackground(view.frame(), buffer.data(), width, height, rowBytes);
    // The view draws into a buffer of its own that starts transparent. Its pixels are then laid
    // over the background, so translucent parts let the background through instead of replacing
    // it.
    std::vector<std::uint32_t> look(rowWords * std::size_t(height), 0);
    view.cacheDisplay(look.data(), width, height, rowBytes);
    for (std::size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = over(look[i], buffer[i]);
    return CIImage::imageWithARGB32Words(buffer.data(), width, height, rowBytes);
}

// Prepares what stays the same during a run; `frameImage` sets what changes with time. An unknown
// style or a missing first filter leaves `m_transitionFilter` null, which `start` reports as
// failure.
void Transition::buildFilters()
{
    // Both filters go first, or a style with one filter would keep the second filter of an earlier
    // style and `frameImage` would combine the two.
    m_transitionFilter.reset();
    m_transitionFilter2.reset();
    m_chaining = false;
    const CIRect b = m_delegate ? m_delegate->bounds() : CIRect {};
    const std::vector<double> centre = point(b.x + b.width / 2, b.y + b.height / 2);
    const std::vector<double> extent { b.x, b.y, b.width, b.height };
    const auto images = [&](CIFilter& f) {
        (void)f.setValue("inputImage", m_initialImage);
        (void)f.setValue("inputTargetImage", m_finalImage);
    };
    switch (m_style) {
    case kCopyMachine:
        if ((m_transitionFilter = filter_named("CICopyMachineTransition"))) {
            (void)m_transitionFilter->setValue("inputExtent", extent);
            images(*m_transitionFilter);
        }
        break;
    case kDissolve:
        if ((m_transitionFilter = filter_named("CIDissolveTransition")))
            images(*m_transitionFilter);
        break;
    case kFlash:
        if ((m_transitionFilter = filter_named("CIFlashTransition"))) {
            (void)m_transitionFilter->setValue("inputCenter", centre);
            (void)m_transitionFilter->setValue("inputExtent", extent);
            images(*m_transitionFilter);
        }
        break;
    case kMod:
        if ((m_transitionFilter = filter_named("CIModTransition"))) {
            (void)m_transitionFilter->setValue("inputCenter", centre);
            images(*m_transitionFilter);
        }
        break;
    case kPageCurl:
        if ((m_transitionFilter = filter_named("CIPageCurlTransition"))) {
            (void)m_transitionFilter->setValue("inputAngle", -0.785398);
            (void)m_transitionFilter->setValue("inputBacksideImage", m_initialImage);
            if (m_inputShadingImage)
                (void)m_transitionFilter->setValue("inputShadingImage", m_inputShadingImage);
            (void)m_transitionFilter->setValue("inputExtent", extent);
            images(*m_transitionFilter);
        }
        break;
    case kRipple:
        if ((m_transitionFilter = filter_named("CIRippleTransition"))) {
            (void)m_transitionFilter->setValue("inputCenter", centre);
            (void)m_transitionFilter->setValue("inputExtent", extent);
            if (m_inputShadingImage)
                (void)m_transitionFilter->setValue("inputShadingImage", m_inputShadingImage);
            images(*m_transitionFilter);
        }
        break;
    case kSwipe:
        if ((m_transitionFilter = filter_named("CISwipeTransition")))
            images(*m_transitionFilter);
        break;
    // One filter serves both sides: it begins with the initial picture, and `frameImage` gives it
    // the final one halfway.
    case kFlip:
        if ((m_transitionFilter = filter_named("CIPerspectiveTransform")))
            (void)m_transitionFilter->setValue("inputImage", m_initialImage);
        break;
    // One transform for each visible face. Chaining stays off, so `frameImage` lays the two
    // results over each other.
    case kCube:
        m_transitionFilter = filter_named("CIPerspectiveTransform");
        m_transitionFilter2 = filter_named("CIPerspectiveTransform");
        if (m_transitionFilter)
            (void)m_transitionFilter->setValue("inputImage", m_initialImage);
        if (m_transitionFilter2)
            (void)m_transitionFilter2->setValue("inputImage", m_finalImage);
        break;
    case kZoomDissolve:
        m_transitionFilter = filter_named("CIZoomBlur");
        m_transitionFilter2 = filter_named("CIDissolveTransition");
        if (m_transitionFilter) {
            (void)m_transitionFilter->setValue("inputCenter", centre);
            (void)m_transitionFilter->setValue("inputImage", m_initialImage);
        }
        // Only the target is set here. The dissolve's input is the blurred picture, which
        // `frameImage` hands over anew for each frame.
        if (m_transitionFilter2)
            (void)m_transitionFilter2->setValue("inputTargetImage", m_finalImage);
        m_chaining = true;
        break;
    default:
        break;
    }
}

bool Transition::start()
{
    // A run needs both pictures: a transition from or to nothing would draw nothing.
    if (m_animation || !m_delegate || !m_initialImage || !m_finalImage)
        return false;
    // The filters take the pictures as inputs, so they are built after the check that both exist.
    buildFilters();
    if (!m_transitionFilter)
        return false;
    // Cleared here and not in `reset`, so the count outlives the run it belongs to.
    m_frames = 0;
    m_animation = std::make_unique<TransitionAnimation>(*this, m_delegate, m_duration);
    m_animation->startAnimation();
    return true;
}

// The reset comes before the callback, so the callback finds no animation in place and can capture
// new views and start another run.
void Transition::animationEnded()
{
    // The count of frames stays for the caller to show; the console stays quiet.
    reset();
    if (finished)
        finished(finishedContext);
}

// Projects a face's two vertical edges: x is scaled by d / z and moved to the view's centre, and
// the half-height is scaled alike. An edge at depth d keeps its size, so x1 = w and z1 = d put the
// right corners at x = 2w with y = 0 and y = 2h. Neither depth may be zero.
void Transition::updatePerspectiveFilter(CIFilter& filter, double x1, double z1, double x2, double z2, double d,
    double w, double h)
{
    // The corners as a y-up view has them, turned into our top-down rows at the end.
    const auto down = [h](double x, double yUp) { return point(x, 2 * h - yUp); };
    (void)filter.setValue("inputTopRight", down(d * x1 / z1 + w, h + d * h / z1));
    (void)filter.setValue("inputTopLeft", down(d * x2 / z2 + w, h + d * h / z2));
    (void)filter.setValue("inputBottomRight", down(d * x1 / z1 + w, h - d * h / z1));
    (void)filter.setValue("inputBottomLeft", down(d * x2 / z2 + w, h - d * h / z2));
}

CIImageRef Transition::frameImage(double t, const CIRect& rect)
{
    if (!m_transitionFilter || !m_delegate)
        return nullptr;
    const CIRect b = m_delegate->bounds();
    // The eye stands five half-widths away, which keeps the depths of a flip between 4w and 6w and
    // so clear of zero.
    const double w = b.width / 2, h = b.height / 2, d = 5 * w;
    switch (m_style) {
    case kCube: {
        const double s = rect.width / 2;
        // `r` is the distance from the cube's axis to its edges, and `c` puts the front face at
        // depth d. At t = 0 the angles give x = w and x = -w, both at depth d, so the first face
        // fills the view exactly.
        const double r = std::sqrt(w * w + s * s), c = s + d;
        const double alpha0 = std::asin(s / r), beta0 = std::acos(s / r);
        double a = -m_direction * (kPi / 2) * t + alpha0;
        double bb = -m_direction * (kPi / 2) * t + beta0 + kPi / 2;
        updatePerspectiveFilter(*m_transitionFilter, r * std::cos(a), c - r * std::sin(a), r * std::cos(bb),
            c - r * std::sin(bb), d, w, h);
        // The second face stands a quarter turn further on, so at t = 1 it has reached the angles
        // the first face had at t = 0.
        a += m_direction * kPi / 2;
        bb += m_direction * kPi / 2;
        if (m_transitionFilter2)
            updatePerspectiveFilter(*m_transitionFilter2, r * std::cos(a), c - r * std::sin(a), r * std::cos(bb),
                c - r * std::sin(bb), d, w, h);
        break;
    }
    case kFlip: {
        // The face turns half a circle about its vertical middle: one edge goes back by as much as
        // the other comes forward.
        const double theta = m_direction * kPi * t;
        double x1 = w * std::cos(theta), z1 = d + w * std::sin(theta);
        double x2 = -w * std::cos(theta), z2 = d - w * std::sin(theta);
        if (t > 0.5) {
            // Past the edge-on moment the face seen is the final one, the right way round.
            std::swap(x1, x2);
            std::swap(z1, z2);
            if (m_finalImage) {
                (void)m_transitionFilter->setValue("inputImage", m_finalImage);
                // Letting go of the picture also marks the exchange as done, so the filter's input
                // is replaced once in a run.
                m_finalImage.reset();
            }
        }
        updatePerspectiveFilter(*m_transitionFilter, x1, z1, x2, z2, d, w, h);
        break;
    }
    case kZoomDissolve:
        (void)m_transitionFilter->setValue("inputAmount", 20 * t);
        if (m_transitionFilter2)
            (void)m_transitionFilter2->setValue("inputTime", t);
        m_chaining = true;
        break;
    default:
        (void)m_transitionFilter->setValue("inputTime", t);
        break;
    }
    // Styles with one filter are finished here. With two, either the first result feeds the second
    // filter, or the two results are composited.
    CIImageRef picture = m_transitionFilter->outputImage();
    if (m_transitionFilter2) {
        if (m_chaining) {
            (void)m_transitionFilter2->setValue("inputImage", picture);
            picture = m_transitionFilter2->outputImage();
        } else if (CIImageRef second = m_transitionFilter2->outputImage()) {
            // Both faces of the cube: the second over the first.
            if (auto over_ = CIFilter::filterWithName("CISourceOverCompositing"); over_ && picture) {
                (void)over_->setValue("inputImage", second);
                (void)over_->setValue("inputBackgroundImage", picture);
                picture = over_->outputImage();
            } else {
                // Without the compositing filter or a first picture, the second face is shown
                // alone.
                picture = second;
            }
        }
    }
    return picture;
}

// Meant to be called from the delegate's `display`. After a reset there are no filters, so nothing
// is drawn, but with a delegate the call still counts as a frame.
void Transition::draw(const CIRect& rect)
{
    if (!m_delegate)
        return;
    const double t = m_animation ? m_animation->currentValue() : 0;
    if (CIImageRef picture = frameImage(t, rect))
        m_delegate->drawImage(picture, m_delegate->bounds());
    ++m_frames;
}

void Transition::reset()
{
    // Destroying the animation first stops its timer. Style, direction, duration, shading picture
    // and frame count are kept for the next run.
    m_animation.reset();
    m_initialImage.reset();
    m_finalImage.reset();
    m_transitionFilter.reset();
    m_transitionFilter2.reset();
    m_chaining = false;
}

}
