// The view behind the editor's text view: the current document's page and objects at the
// page's zoom and scroll position, everything but the selection dimmed, and the text area
// framed with handles. A click outside the text area ends editing with the text written
// back; a press on the frame around it resizes a free text's editing box.
#pragma once

#include "views/framework/TView.h"

class ZQTextView;

class LayoutCanvasView : public TView {
public:
    // Makes the canvas at the back of the window's content view (registering the class
    // once); it draws around `textView`.
    static OSStatus Create(WindowRef window, ZQTextView* textView, LayoutCanvasView** outView);

    ControlKind GetKind() override;
    void Draw(RgnHandle limitRegion, CGContextRef context) override;
    ControlPartCode HitTest(const HIPoint& where) override;
    OSStatus Track(TCarbonEvent& event, ControlPartCode* outPart) override;

    // The canvas covers the window's whole content area.
    void fitToWindow();

private:
    explicit LayoutCanvasView(HIViewRef view);
    static OSStatus Construct(HIViewRef view, TView** outInstance);
    // The text view's frame grown by the frame strokes' width: where a press resizes.
    HIRect resize_band() const;
    void track_resize(HIPoint start, int directionH, int directionV);

    ZQTextView* m_textView = nullptr;
};
