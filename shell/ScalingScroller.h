// The page view's zoom and scroll record of a document window.
//
// LV_STANDIN("shell") FIXME: the least the object model needs; the page view code completes it.
#pragma once

#include "shell/WindowControlBlock.h"

struct ScalingScrollerData {
    SInt32 zoomPercent;
    double zoomFactor; // zoomPercent / 100
    UInt8 rulersShown;
    Rect pageViewBounds;
    Point scrollOrigin;
    // The video template picture drawn over the page, loaded once (owned; null when none).
    struct CGImage* templateImage;
};

// The record a window block refers to, or null when it has none.
ScalingScrollerData* ResolveScalingScrollerData(Ref32<ScalingScrollerData> ref);

namespace lv {
// Registers a record and returns the reference a window block keeps.
Ref32<ScalingScrollerData> register_scaling_scroller(ScalingScrollerData* data);
void unregister_scaling_scroller(Ref32<ScalingScrollerData> ref);
}

// The current horizontal and vertical scroll values (the scroll origin of the page view).
void ReadScrollerControlValues(const ScalingScrollerData* data, SInt32* horizontal, SInt32* vertical);
