// The zoom of the current document: the view geometry of the objects regenerated from
// their document geometry when the zoom changes. The zoom steps and the page at the zoom
// are render/page/ZoomedPage.h's.
#pragma once

#include "platform/core/MacTypes.h"
#include "model/PageViewState.h"
#include "render/page/ZoomedPage.h"

// Rescales the page globals for gZoomPercent, regenerates the objects' view geometry from
// their document geometry, refreshes the window title and the view. The document's change
// state is left as it was: looking is not editing.
void RecalcPageZoom();
// Zooms the current document (object-cache and undo handling included); the centre
// arguments do not change what it does.
void ApplyZoomToDocument(SInt32 newPercent, Boolean mapCentre, Point centre, Point offset, Boolean selectedOnly,
    Boolean forceDraft);
// Regenerates every object's view geometry (rectangles, envelopes, bounds) from its
// document geometry for the current zoom.
void RegenerateObjectViewGeometry(Boolean selectedOnly);
