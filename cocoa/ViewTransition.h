// An animated change from one view's look to another's: both looks are captured as
// images, and a delegate view redraws itself from the first to the second over half a
// second through one of ten effects (the seven transition filters, a flip and a cube turn
// made of perspective transforms, and a zoom blur dissolving into the final look).
//
// The animation runs on an event-loop timer that exists only while it plays: it is
// installed by `start` and removes itself at the last frame, so the program stays
// responsive (and scripted waits do not hang) while a transition plays.
#pragma once

#include "platform/coreimage/CoreImage.h"
#include "platform/toolbox/CarbonEvents.h"

#include <cstdint>
#include <memory>

namespace lv {

// Anything whose look can be captured: it draws itself, top-down, into 32-bit words
// (0xAARRGGBB premultiplied) of its frame's size.
class TransitionView {
public:
    virtual ~TransitionView() = default;
    virtual CIRect frame() const = 0;
    virtual void cacheDisplay(std::uint32_t* words, int width, int height, std::size_t rowBytes) const = 0;
};

// The view the transition draws in.
class TransitionDelegate {
public:
    virtual ~TransitionDelegate() = default;
    virtual CIRect bounds() const = 0;
    // Paints what lies behind a captured view into the capture buffer.
    virtual void drawBackground(const CIRect& frame, std::uint32_t* words, int width, int height,
        std::size_t rowBytes) = 0;
    // Redraws now; a delegate that is transitioning calls the transition's `draw`.
    virtual void display() = 0;
    // Draws one frame's picture over `into` of the delegate's bounds.
    virtual void drawImage(const CIImageRef& image, const CIRect& into) = 0;
};

class Transition;

// The timed progress of one run: a value that eases in and out from 0 to 1 over the
// duration; every change of progress has the delegate redraw.
class TransitionAnimation {
public:
    TransitionAnimation(Transition& owner, TransitionDelegate* delegate, double duration);
    ~TransitionAnimation();
    TransitionAnimation(const TransitionAnimation&) = delete;
    TransitionAnimation& operator=(const TransitionAnimation&) = delete;

    // Installs the frame timer; the last frame ends the run.
    void startAnimation();
    // Moves the animation to `progress` (0…1 of its time) and redraws the delegate.
    void setCurrentProgress(double progress);
    double currentProgress() const { return m_progress; }
    // The eased value at the current progress.
    double currentValue() const;
    double duration() const { return m_duration; }
    bool timerRunning() const { return m_timer != nullptr; }

private:
    static void tick(EventLoopTimerRef, void* self);
    void stopTimer();

    Transition& m_owner;
    TransitionDelegate* m_delegate;
    double m_duration;
    double m_progress = 0;
    double m_startTime = 0;
    EventLoopTimerRef m_timer = nullptr;
};

// The ease-in-out curve of the animation: slow at both ends, symmetric about ½.
double TransitionEaseInOut(double progress);

class Transition {
public:
    // The effects, by `style`.
    enum Style {
        kCopyMachine = 0,
        kDissolve,
        kFlash,
        kMod,
        kPageCurl,
        kRipple,
        kSwipe,
        kFlip,
        kCube,
        kZoomDissolve,
        kStyleCount
    };
    static const char* styleName(int style);

    // `delegate` is borrowed; the shading picture (page curl, ripple) is kept.
    Transition(TransitionDelegate* delegate, CIImageRef shadingImage);
    ~Transition();
    Transition(const Transition&) = delete;
    Transition& operator=(const Transition&) = delete;

    void setStyle(int style, float direction);
    int style() const { return m_style; }
    float direction() const { return m_direction; }
    void setInitialView(const TransitionView& view);
    void setFinalView(const TransitionView& view);
    const CIImageRef& initialImage() const { return m_initialImage; }
    const CIImageRef& finalImage() const { return m_finalImage; }

    // Builds the style's filters and starts the animation; false (nothing started) for a
    // style without filters or without both pictures.
    bool start();
    // One frame into the delegate at the animation's current value.
    void draw(const CIRect& rect);
    // The picture of one frame at eased time t (0…1), for a delegate to draw.
    CIImageRef frameImage(double t, const CIRect& rect);
    bool isAnimating() const { return m_animation != nullptr; }
    TransitionAnimation* animation() { return m_animation.get(); }
    // Forgets the pictures, the filters and the animation.
    void reset();
    // Frames drawn by the current or the last run.
    std::uint32_t frames() const { return m_frames; }
    bool chaining() const { return m_chaining; }
    const CIFilter* transitionFilter() const { return m_transitionFilter.get(); }
    const CIFilter* transitionFilter2() const { return m_transitionFilter2.get(); }

    // The duration of one run; 0.5 seconds unless slowed down (a demonstration's slow motion).
    void setDuration(double seconds) { m_duration = seconds; }
    // Called after the last frame, once the transition has reset itself.
    void (*finished)(void* context) = nullptr;
    void* finishedContext = nullptr;

    // The four corners of a perspective transform for two points (x1, z1) and (x2, z2) of a
    // face seen from distance d, in a view of half-size w × h (y grows downwards).
    static void updatePerspectiveFilter(CIFilter& filter, double x1, double z1, double x2, double z2, double d,
        double w, double h);
    // The look of a view over the delegate's background.
    CIImageRef createCoreImage(const TransitionView& view);

private:
    friend class TransitionAnimation;
    void buildFilters();
    void animationEnded();

    int m_style = 0;
    float m_direction = 1;
    CIImageRef m_finalImage;
    CIImageRef m_initialImage;
    std::unique_ptr<CIFilter> m_transitionFilter;
    std::unique_ptr<CIFilter> m_transitionFilter2;
    bool m_chaining = false;
    std::unique_ptr<TransitionAnimation> m_animation;
    TransitionDelegate* m_delegate = nullptr;
    CIImageRef m_inputShadingImage;
    std::uint32_t m_frames = 0;
    double m_duration = 0.5;
};

}
