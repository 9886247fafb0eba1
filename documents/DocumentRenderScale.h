// Switching the document's render scale: the page view is zoomed to the scale and the
// object caches are rendered again there.
//
// LV_STANDIN("documents") FIXME: the least the document renderers need; the document code completes
// it with its own bookkeeping of the scale.
#pragma once

#include "platform/core/MacTypes.h"

// Copies the zoom into gCacheRenderPercent. Nothing to do (true) when the zoom is the
// percent and nothing needs re-rendering; else the caches of all (or the selected) objects
// are marked for remaking, the view is zoomed to the percent and, with `rerender`, every
// cache is rebuilt over the progress range (the rebuild's result); else true.
Boolean SetDocumentRenderScale(SInt32 percent, SInt16 progressStart, SInt16 progressEnd, Boolean selectedOnly,
    Boolean rerender, Boolean mainPart, Boolean shadowPart);
