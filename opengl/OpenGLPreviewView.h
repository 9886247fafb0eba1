// The live GL preview of the fill-type popup's tiling pane: 128 × 128 points of the
// current element's fill picture drawn through the distort-image mapping with the current
// tile settings, rendered in a context that shares the texture-range view's slots. A drag
// across it turns the preview with the virtual trackball; with the Option key held the
// drag carries its colour away instead, as a swatch's does.
#pragma once

#include "opengl/TextureRangeView.h"

class HIOpenGLView : public ColorSwatch {
public:
    static OSStatus Construct(HIViewRef view, TView** outInstance);
    void Draw(RgnHandle limitRegion, CGContextRef context) override;
    OSStatus ControlHit(ControlPartCode part, UInt32 modifiers) override;
    OSStatus Track(TCarbonEvent& event, ControlPartCode* outPart) override;
    // The fill-type popup's tab switching: the drawable placed (128 × 128) or shrunk to
    // nothing while the pane is away.
    static void UpdateContext(Boolean hidden);

protected:
    explicit HIOpenGLView(HIViewRef view)
        : ColorSwatch(view)
    {
    }
    ResType ColorTag() const override;
    ColorDragCache& DragCache() override;
};

struct GLPreviewState {
    WindowRef window = nullptr; // the popup window the preview's context belongs to
    HIViewRef view = nullptr;
    bool registered = false;
    // The first placement after start-up sits 12 points higher (y 313 rather than 301).
    bool bufferRectRaised = true;
    ColorDragCache dragCache;
    // Which picture the last Draw put into slot 0: the library number and selector, or
    // -1 for the rendered fill (tests look).
    SInt32 lastPicture = 0;
    SInt32 lastSelector = 0;
    SInt32 renders = 0;
};
extern GLPreviewState gGLPreview;
inline WindowRef& gGLPreviewWindow = gGLPreview.window;

constexpr SInt16 kGLPreviewSide = 128;

OSStatus CreateGLPreviewView(WindowRef window, const HIRect* frame, RGBColor color, HIViewRef* outView);
// The library picture the preview shows for a fill setting and image number: its number
// and library selector (0 the fill library, 1 the image library); false for a setting
// that shows the rendered fill instead.
bool GLPreviewPictureFor(SInt16 setting, SInt32 imageValue, SInt32* number, SInt32* selector);
// Turns the preview by a trackball drag from `from` to `to` (points in the view).
void TurnGLPreview(Point from, Point to);
