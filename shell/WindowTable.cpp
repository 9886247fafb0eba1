#include "shell/WindowTable.h"
#include "model/CurrentObject.h"

WindowControlBlock* gCurrentWindow;
Ref32<OpaqueWindowPtr> gFrontDocumentWindow;

void BumpDocumentChangeCount()
{
    if (gCurDocControlBlock)
        gCurDocControlBlock->wChangeCount += 1;
}

void DiscardCachedSelectionRegions() { }

void InvalidateWindowContent(Ref32<OpaqueWindowPtr>) { }

#include "foundation/FixedPoint.h"

void FixedScaleRect(const Rect* shapeBounds, MyFixedRect* bounds) { RectToFixedRect(shapeBounds, bounds); }
