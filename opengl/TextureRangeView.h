// The texture-range view: a colour swatch (click for the colour picker, drag its colour
// out, drop one on it) whose drawing also shows the distort-image preview rendered by GL.
// Its factory sets up what the texture-range renderer works with: the first GL context,
// which every later GL view shares, the three texture slots (with their start images
// where the bundle has them) and a refresh timer. It lives in the texture-range window.
#pragma once

#include "opengl/DistortPreview.h"
#include "views/ColorSwatch.h"

class HITextureRange_2_View : public ColorSwatch {
public:
    static OSStatus Construct(HIViewRef view, TView** outInstance);
    void Draw(RgnHandle limitRegion, CGContextRef context) override;

protected:
    explicit HITextureRange_2_View(HIViewRef view)
        : ColorSwatch(view)
    {
    }
    ResType ColorTag() const override;
    EventParamName ColorParam() const override;
    ColorDragCache& DragCache() override;
};

// The GL frame the window's record last swapped, painted over `bounds` of the view.
void PaintGLViewFrame(const GLViewWindowRec* record, CGContextRef context, const HIRect& bounds);

struct TextureRangeViewState {
    WindowRef glWindow = nullptr; // the window whose record Draw and the timer use
    HIViewRef view = nullptr;
    EventLoopTimerRef timer = nullptr;
    bool registered = false;
    ColorDragCache dragCache;
    // Renders made by Draw and by the timer (tests count).
    SInt32 renders = 0;
};
extern TextureRangeViewState gTextureRangeView;
inline WindowRef& gTextureRangeGLWindow = gTextureRangeView.glWindow;

// The view in the window at `frame` with the initial colour; with a window, its GL
// context (shared by every later GL view) and the slots.
OSStatus CreateTextureRangeView(WindowRef window, const HIRect* frame, RGBColor color, HIViewRef* outView);
// The refresh timer, started when the window is first shown rather than when the hidden
// window is built at start-up: a timer that never stops keeps every wait for the next
// event (a modal dialog's among them) from ever running out.
void StartTextureRangeTimer();
// Every 1.04 s: the preview redrawn while the window is visible.
void TextureRangeTimerProc(EventLoopTimerRef timer, void* userData);
// Builds a context for a GL view in the window: the record's context sharing with
// gSharedAGLContext, drawing into memory of the frame's size, with the bitmap font lists;
// "No context" in the record's info when none can be had.
GLViewWindowRec* SetUpGLViewContext(WindowRef window, const HIRect& frame, const float clearColor[3]);
