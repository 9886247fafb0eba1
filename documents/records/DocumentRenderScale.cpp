/*
 * Marks the objects taking part as changed, moves the page view to the requested percentage and,
 * if asked, rebuilds the object caches at that scale.
 */
#include "documents/records/DocumentRenderScale.h"

#include "model/DrawObjects.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "render/ObjectRendering.h"
#include "render/page/OutputRenderState.h"
#include "render/page/ZoomedPage.h"
#include "model/PageViewState.h"

Boolean SetDocumentRenderScale(SInt32 percent, SInt16 progressStart, SInt16 progressEnd, Boolean selectedOnly,
    Boolean rerender, Boolean mainPart, Boolean shadowPart)
{
    const SInt32 savedZoom = gZoomPercent;
    // Set before the early return, so it holds the zoom the call started from even when nothing
    // else is done.
    gCacheRenderPercent = savedZoom;
    if (savedZoom == percent && !rerender)
        return true;
    // Objects left out of the output keep their caches (and whatever remaking they
    // already needed for the screen).
    for (ObjectRecHandle h = GetLastObject(); h; h = lv::prev_of(h))
        if (!selectedOnly || (*h)->active())
            MarkObjectChanged(h, false);
    ScrollToShowRect(percent, selectedOnly);
    if (!rerender)
        return true;
    // A result of zero is passed on as false.
    return RebuildAllObjectCaches(progressStart, progressEnd, mainPart, shadowPart) != 0;
}
