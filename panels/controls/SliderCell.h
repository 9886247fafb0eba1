// A slider that reports whether the user is dragging it and, during the drag, keeps the
// current document's live preview overlay open, so a palette's change shows on the page
// at every step.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/toolbox/ToolboxTypes.h"

class ZQNSSliderCell {
public:
    // The start of a drag: opens the overlay when there is a current document. Always
    // answers true (the drag goes on).
    bool startTracking();
    // The end of a drag: closes what startTracking opened.
    void stopTracking();
    bool isUserDraggingSlider() const { return m_dragging; }

    // Makes an existing slider control track through a cell: each drag of its indicator
    // runs between startTracking and stopTracking. The cell lives as long as the control.
    static ZQNSSliderCell* attach(ControlRef slider);

private:
    bool m_dragging = false;
    bool m_overlay = false;
};
