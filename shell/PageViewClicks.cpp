/*
 * Routes a content click to a new guide drag when it lands in a ruler, or else to the guide under
 * it.
 */
#include "shell/PageViewClicks.h"

#include "shell/DocumentWindowViews.h"
#include "shell/PageViewLayout.h"
#include "shell/Rulers.h"
#include "shell/WindowTable.h"

OSStatus HandlePageViewContentClick(Point where, EventRef event, WindowControlBlock* block)
{
    WindowRef window = WindowOfBlock(block);
    // Refreshed first because the last hit test below reads this rectangle.
    GetDocumentContentRect(block->wWindow, &gDocumentContentRect);
    Point page = where;
    ConvertViewPointToPage(block, &page);
    const CGPoint at { CGFloat(page.h), CGFloat(page.v) };
    // Rulers are tested with the window point, while the drags get the page point.
    if (gRulerThicknessInEffect && PtInRect(where, &gHorizRulerRect))
        return BeginNewHorizGuideDrag(window, event, at);
    if (gRulerThicknessInEffect && PtInRect(where, &gVertRulerRect))
        return BeginNewVertGuideDrag(window, event, at);
    if (PtInRect(where, &gDocumentContentRect) && HandleGuideClick(window, event, page))
        return noErr;
    return eventNotHandledErr;
}
