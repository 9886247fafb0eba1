// The document commands the windows need: New, Close and Fit in Window.
//
// FIXME: New does not ask for the document setup yet.
#pragma once

#include "platform/core/MacTypes.h"

struct WindowControlBlock;

// 1 when the current document was closed, 0 otherwise (nothing closed, nothing lost). A
// changed document is closed only after the user saved it or chose not to.
SInt16 CloseFrontDocument();
void NewDocument(Boolean askSetup);
// Zooms the current document to the largest step (at most 500 %) at which the page, or the
// rectangle, fits the window; true when the zoom changed. The document's change state is
// left as it was.
Boolean ZoomToFitWindow(Boolean centreOnly, SInt32 maxPercent, const Rect* r, SInt32 unused);
// Zooms the current document to the percentage (the output and export code draw at a
// fixed zoom); with selectedOnly only the selected objects are regenerated.
void ScrollToShowRect(SInt32 percent, Boolean selectedOnly);
// The step of ZoomToFitWindow for a fitting percentage.
SInt32 FitZoomStep(SInt32 percent);
// The current document after a close: the front document window's record, or none.
WindowControlBlock* GetFrontDocControlBlock();
