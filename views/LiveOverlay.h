// The live overlay of the workshop's drags: while a rotation dial, the cast-shadow
// controls or an object list row's opacity is dragged, the current document's page is
// drawn again into its window's overlay layer after each step, so the change shows on the
// page at once while the window's content view stops drawing. Only one overlay drag runs
// at a time: it shares gOverlayTrackingActive and gTrackingOverlayContext with the canvas
// tools' tracking.
#pragma once

#include "platform/core/MacTypes.h"

struct WindowControlBlock;

// Opens the overlay over the current document and draws the page into it once. False,
// with nothing opened, while another overlay drag runs or without a current document
// that shows its page view.
Boolean BeginLiveOverlay();
// Clears the overlay and draws the page into it again; nothing while none is open.
void RedrawLiveOverlay();
// Closes the overlay: the content view draws again and the arrow cursor comes back.
void EndLiveOverlay();
// Whether a live overlay is open.
Boolean LiveOverlayOpen();

namespace lv {
// Page draws into live overlays since the last reset (tests).
unsigned live_overlay_draw_count();
void reset_live_overlay();
}
