// Switching the document's render scale for output: the page view is zoomed to the scale
// and the object caches are rendered again there (and, by the same call with the screen's
// percentage, back again afterwards).
#pragma once

#include "platform/core/MacTypes.h"

// Copies the zoom into gCacheRenderPercent. Nothing to do (true) when the zoom already is
// the percent and no re-render is asked for. Otherwise the caches of all (or only the
// selected) objects are marked for remaking (with selectedOnly the others are left as
// they are), the view is zoomed to the percent and, with `rerender`, every marked cache is
// rebuilt over the progress range: false when the rebuild was cancelled or failed.
Boolean SetDocumentRenderScale(SInt32 percent, SInt16 progressStart, SInt16 progressEnd, Boolean selectedOnly,
    Boolean rerender, Boolean mainPart, Boolean shadowPart);
