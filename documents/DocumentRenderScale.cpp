/*
 * Brings the page view to a requested zoom and, on demand, has the object caches rendered again;
 * the caches are marked before the view moves and rebuilt after it.
 */
#include "documents/DocumentRenderScale.h"

#include "model/DrawObjects.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "render/ObjectRendering.h"
#include "render/OutputRenderState.h"
#include "shell/DocumentCommands.h"
#include "shell/PageViewState.h"

Boolean SetDocumentRenderScale(SInt32 percent, SInt16 progressStart, SInt16 progressEnd, Boolean selectedOnly,
    Boolean rerender, Boolean mainPart, Boolean shadowPart)
{
    gCacheRenderPercent = gZoomPercent;
    // At zoom 100, a request for 100 ends here unless `rerender` is set.
    if (gZoomPercent == percent && !rerender)
        return true;
    for (ObjectRecHandle h = GetLastObject(); h; h = lv::prev_of(h))
        if (!selectedOnly || (*h)->active())
            MarkObjectChanged(h, false);
    ScrollToShowRect(percent, selectedOnly);
    if (!rerender)
        return true;
    return RebuildAllObjectCaches(progressStart, progressEnd, mainPart, shadowPart) != 0;
}
