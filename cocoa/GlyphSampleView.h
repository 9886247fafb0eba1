// A sample of the ways the program draws text: one line, the name of the way, drawn in one
// of five modes (4: one glyph's outline by its glyph name; 5: each character's glyph by its
// name, as one outline; 6: the string as it is; 7: the string centred; 8: through a layout
// manager). Shown from Help > Glyph Drawing Modes; a click shows the next mode.
#pragma once

#include "platform/quartz/CGGeometry.h"
#include "views/framework/TView.h"

#include <string>

class CGlyphView : public TView {
public:
    static OSStatus Create(WindowRef window, CGlyphView** outView);
    ControlKind GetKind() override;
    void Draw(RgnHandle limitRegion, CGContextRef context) override;
    ControlPartCode HitTest(const HIPoint& where) override;
    OSStatus Track(TCarbonEvent& event, ControlPartCode* outPart) override;

    SInt32 mode() const { return m_mode; }
    // The mode a control chose (4 to 8; any other draws nothing).
    void selectDrawingMode(SInt32 mode);
    // The text a mode draws; empty for a mode that draws nothing.
    static std::string modeName(SInt32 mode);
    // Draws the current mode into a context with y growing down.
    void drawMode(CGContextRef context, const CGRect& bounds);

private:
    explicit CGlyphView(HIViewRef view) : TView(view) { }
    static OSStatus Construct(HIViewRef view, TView** outInstance);
    SInt32 m_mode = 8;
};

// Help > Glyph Drawing Modes (the editor's command handler runs it): the sample window,
// made on first use, brought to the front.
void ShowGlyphSampleWindow();
// Draws a fresh sample view (the layout manager mode) into a context (y down), 500 points
// square. noErr, or the error of making the view.
OSStatus DrawCGlyphSampleView(CGContextRef context);
