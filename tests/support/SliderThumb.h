// Where a slider's thumb stands at a value: the point a scripted press or a pointer in a
// slider popup aims at.
#pragma once

#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/HIView.h"

namespace lv::test {

// The centre of the thumb with the slider at `value`, in the slider's port; the slider's
// value is left as it was.
inline Point slider_thumb_centre(ControlRef slider, SInt32 value)
{
    const SInt32 saved = GetControl32BitValue(slider);
    SetControl32BitValue(slider, value);
    RgnHandle rgn = NewRgn();
    GetControlRegion(slider, kControlIndicatorPart, rgn);
    Rect r {};
    GetRegionBounds(rgn, &r);
    DisposeRgn(rgn);
    SetControl32BitValue(slider, saved);
    return { SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2) };
}

}
