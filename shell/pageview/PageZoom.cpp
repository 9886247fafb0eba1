/*
 * Brings the objects' view geometry, the selection rectangle and the guides into line with the
 * zoom of the current document. Both entry points recompute the zoomed page rectangles first and
 * then map every wanted object from page to view. They put the document's change flag back
 * afterwards, since the mapping marks objects as changed.
 */
#include "shell/pageview/PageZoom.h"

#include "foundation/SmallStateRoutines.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/FixedGeometry.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/ObjectRegions.h"
#include "model/Undo.h"
#include "platform/quickdraw/Quickdraw.h"
#include "render/RenderServices.h"
#include "shell/window/DocumentWindowViews.h"
#include "model/PageViewState.h"
#include "shell/pageview/Rulers.h"
#include "model/WindowTable.h"
#include "shell/pageview/PageViewEvents.h"

#include <algorithm>

namespace {

void map_object(ObjectRecHandle h, const Rect& imageSrc)
{
    // The view geometry follows from the document geometry; recomputing the bounds from
    // the view would write rounded values back into the document.
    MapObjectGeometry(h, &gPageRect, &gPageViewRect, &imageSrc);
    MarkObjectChanged(h, false);
}

}

// gPageViewRect must already hold the new zoom. With selectedOnly, unselected objects keep their
// old view geometry, but the guides are rescaled in either case.
void RegenerateObjectViewGeometry(Boolean selectedOnly)
{
    const Rect imageSrc = gPageViewRect;
    for (ObjectRecHandle h = GetLastObject(); h && *h; h = (*h)->PrevObjectRecH) {
        if (selectedOnly && !(*h)->active())
            continue;
        // An object's alternate states carry geometry of their own, so they are mapped along with
        // it.
        if ((*h)->alternateStatesH)
            lv::for_each_state(h, [&](ObjectRecHandle s) { map_object(s, imageSrc); });
        map_object(h, imageSrc);
    }
    if (gCurObjectHandle && *gCurObjectHandle)
        gSelectionRect = (*gCurObjectHandle)->totalImageRect;
    ComputeAllObjectsBounds(selectedOnly, false);
    ScaleGuidesToZoom();
}

void RecalcPageZoom()
{
    WindowRef window = WindowOfBlock(gCurDocControlBlock);
    if (!window)
        return;
    const UInt8 dirty = gFileIsDirty;
    const Rect oldScaled = gPageViewRect;
    Rect page;
    lv::set_page_size_from_setup(&page);
    RecomputeZoomedPageRects();
    // The objects are mapped again only if the zoomed page really changed; ApplyZoomToDocument
    // does so regardless.
    if (!EqualRect(&oldScaled, &gPageViewRect))
        RegenerateObjectViewGeometry(false);
    // Must come before the state is saved, or the control block could receive a flag set merely by
    // the regeneration.
    gFileIsDirty = dirty;
    SaveDocStateToControlBlock(gCurDocControlBlock);
    SetWindowTitleWithZoom(gCurDocControlBlock);
    Rect content;
    GetDocumentContentRect(gCurDocControlBlock->wWindow, &content);
    InvalidateWindowContent(window);
    gPageSetupRect = page;
}

void ApplyZoomToDocument(SInt32 newPercent, Boolean, Point, Point, Boolean selectedOnly, Boolean)
{
    if (!gCurDocControlBlock)
        return;
    ResetUndo();
    const UInt8 dirty = gFileIsDirty;
    // Zero and negative percentages become 1, so the page never collapses to nothing or flips
    // over.
    gZoomPercent = std::max<SInt32>(newPercent, 1);
    RecomputeZoomedPageRects();
    RegenerateObjectViewGeometry(selectedOnly);
    gFileIsDirty = dirty;
    InvalidateWindowContent(gCurDocControlBlock->wWindow);
}
