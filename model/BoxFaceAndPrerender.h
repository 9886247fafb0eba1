// Document-wide services of the exports and the page view: the "Box Face Image" panel
// placed behind the artwork, rendering every object once before an export slices the
// page, and the refresh of the document's overlay window.
#pragma once

#include "model/ObjectKinds.h"

// A page-sized, half-transparent stroked panel named "Box Face Image" at the back of the
// list, selected and marked.
void NewBoxFaceImageObject();
// Renders every object, alternate states included, so all render caches exist.
void PrerenderAllObjects();
void RefreshDocumentOverlay();
// Bytes that rendering the document needs: every visible, undeleted object without the
// full flag plus the largest full estimate of any one of them; 0 for an empty list.
UInt32 EstimateRenderMemory();
// True when zooming to `percent` leaves enough free memory for the renders it needs.
Boolean IsEnoughMemoryForZoom(SInt32 percent);
